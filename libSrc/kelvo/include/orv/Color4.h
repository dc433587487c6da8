#pragma once

#include <orv/NameAble.h>
#include <orv/kelvo_export.h>

#include <QString>

#include <map>
#include <vector>

class QColor;

namespace orv {

// A colour of four floats (red, green, blue, alpha, nominally 0 to 1) with a name, and the
// process-wide registry of named colours. A colour is valid while its red differs from
// GMath::MIN_FLOAT.
class ORV_KELVO_EXPORT Color4 : public NameAble
{
public:
    // Empty name, every component MIN_FLOAT; never registered.
    static const Color4 INVALID;

    // The registered colours, each equal to its registry entry.
    static const Color4 white;
    static const Color4 black;
    static const Color4 yellow;
    static const Color4 red;
    static const Color4 green;
    static const Color4 blue;
    static const Color4 magenta;
    static const Color4 orange;
    static const Color4 cyan;
    static const Color4 gray;
    static const Color4 brown;
    static const Color4 gold;
    static const Color4 tomato;
    static const Color4 pink;
    static const Color4 coral;
    static const Color4 darkGreen;
    static const Color4 dark_gray;
    static const Color4 light_gray;
    static const Color4 swing_gray;
    static const Color4 cornflowerBlue;
    static const Color4 darkBlue;
    static const Color4 lightBlue;
    static const Color4 mediumBlue;
    static const Color4 darkOrange;
    static const Color4 darkRed;
    static const Color4 darkMagenta;
    static const Color4 darkGoldenrod1;
    static const Color4 mistyRose;

    // Black, alpha 1.
    Color4();
    Color4(const Color4 &other);
    Color4(const Color4 &other, float alpha);
    // Bytes 0, 1, 2 of the word are red, green, blue (each / 255); alpha is 1, byte 3 unused.
    explicit Color4(const unsigned int &word);
    // Integer components are divided by 255: Color4(1, 0, 0, 1) is nearly black.
    Color4(const QString &name, int r, int g, int b, int a);
    Color4(const QString &name, float r, float g, float b, float a);
    Color4(int r, int g, int b, int a);
    Color4(float r, float g, float b, float a);
    ~Color4() override;

    // The name stays; alpha becomes 1.
    Color4 &operator=(const unsigned int &word);
    Color4 &operator=(const Color4 &other);

    float getRed() const { return m_rgba[0]; }
    float getGreen() const { return m_rgba[1]; }
    float getBlue() const { return m_rgba[2]; }
    float getAlpha() const { return m_rgba[3]; }
    float getRGBAverage() const;
    void setAlpha(float a) { m_rgba[3] = a; }
    void setValues(float r, float g, float b, float a);
    void setInValid();
    bool isValid() const;
    // Red, green, blue, alpha: four contiguous floats.
    float *getAsArray() { return m_rgba; }
    const float *getAsArray() const { return m_rgba; }

    // The four components compare equal as floats; names are not compared.
    bool operator==(const Color4 &other) const { return isSame(other); }
    bool isSame(const Color4 &other) const;

    QString toString() override;
    void showValues(const char *name, int indent) const;

    // Registers a colour; an out-of-range or NaN component gives INVALID, a registered name the
    // colour already registered. Safe from any thread.
    static Color4 createColor(const QString &name, float r, float g, float b, float a);
    // Bytes 0 to 3 of the word are red, green, blue and alpha.
    static Color4 createColor(const QString &name, unsigned int word);
    static bool hasColor(const QString &name);
    static Color4 getColorByName(const QString &name);
    // Entries are never removed, so the reference stays valid.
    static const Color4 &getColorRefByName(const QString &name);
    // Read it only while no other thread registers colours.
    static const std::map<QString, Color4> &getColorMap();
    // Appends every registered name in key order; gives the number of entries.
    static unsigned int getKeyArray(std::vector<QString> &keys);
    // The first name in key order whose colour has the same four components; empty when none.
    static QString getNameFromColor(const Color4 &colour);
    static Color4 from_QColor(const QColor &c);
    static QColor from_Color4(const Color4 &c);
    static void showColorMap(int, int, int) { }

private:
    float m_rgba[4];
};

// Packed colour words: bits 0-7 red, 8-15 green, 16-23 blue, 24-31 alpha.
// fromRGB builds the other order: alpha 255 on top, then red, green, and blue in bits 0-7.
ORV_KELVO_EXPORT unsigned int fromRGB(unsigned int red, unsigned int green, unsigned int blue);
ORV_KELVO_EXPORT unsigned int getRed(unsigned int word);
ORV_KELVO_EXPORT unsigned int getGreen(unsigned int word);
ORV_KELVO_EXPORT unsigned int getBlue(unsigned int word);
ORV_KELVO_EXPORT unsigned int getAlpha(unsigned int word);
ORV_KELVO_EXPORT float getRedF(unsigned int word);
ORV_KELVO_EXPORT float getGreenF(unsigned int word);
ORV_KELVO_EXPORT float getBlueF(unsigned int word);
ORV_KELVO_EXPORT float getAlphaF(unsigned int word);

} // namespace orv
