#pragma once

#include <orv/Color4.h>
#include <orv/NameAble.h>
#include <orv/kelvo_export.h>

#include <QString>

#include <map>

namespace orv {

// A surface for fixed-function lighting: four colours and a specular exponent, under a name,
// and the process-wide registry of named materials.
class ORV_KELVO_EXPORT Material : public NameAble
{
public:
    // Named "INVALID", not valid; never registered.
    static const Material INVALID;

    // The registered presets ("black-plastic" is black_plastic).
    static Material emerald;
    static Material jade;
    static Material obsidian;
    static Material pearl;
    static Material ruby;
    static Material turquoise;
    static Material brass;
    static Material bronze;
    static Material chrome;
    static Material copper;
    static Material gold;
    static Material silver;
    static Material black_plastic;
    static Material cyan_plastic;
    static Material green_plastic;
    static Material red_plastic;
    static Material white_plastic;
    static Material yellow_plastic;
    static Material black_rubber;
    static Material cyan_rubber;
    static Material green_rubber;
    static Material red_rubber;
    static Material white_rubber;
    static Material yellow_rubber;

    // No name, four black opaque colours, shininess 0, valid.
    Material();
    Material(const Material &other);
    Material &operator=(const Material &other);
    ~Material() override;

    // Registers a material from ten numbers split at blanks, tabs or semicolons: ambient,
    // diffuse and specular red, green, blue, then shininess as a fraction of 128. A missing or
    // unreadable number reads as 1; a colour outside 0-1 becomes 1, a shininess outside 0-128
    // becomes 80, each with an ERROR line. A registered name gives that material, text unread.
    // Safe from any thread.
    static Material createMat(const char *name, const char *text);
    // A material from the values as given (shininess not scaled); the registry is not touched.
    static Material createMat(const char *name, float ar, float ag, float ab, float dr, float dg,
                              float db, float sr, float sg, float sb, float shininess);
    static bool hasMaterial(const QString &name);
    static Material getMaterialByName(const QString &name);
    // Entries are never removed, so the reference stays valid.
    static const Material &getMaterialRefByName(const QString &name);
    // Read it only while no other thread registers materials.
    static const std::map<QString, Material> &getMaterialMap();
    static void showMaterailMap(int, int, int) { }

    // Colours, shininess and names equal; valid is not compared.
    bool isSame(const Material &other) const;
    bool isValid() const { return valid; }
    void setValid(bool on) { valid = on; }
    void showValues(int indent) const;
    QString toString() override;

    Color4 ambient;
    Color4 diffuse;
    Color4 specular;
    Color4 emission;
    float shininess = 0.0f;
    bool valid = true;
};

// Hands the material to the current OpenGL context for face: the four colours, then shininess.
ORV_KELVO_EXPORT void glMaterial(const Material &material, unsigned int face);

} // namespace orv
