/*
 * Builds named materials from text, keeps them in one shared registry and passes them to OpenGL.
 * The presets go through the same text parser as other registered materials, while static objects
 * are initialised, so they can be found by name afterwards. Parsing replaces unusable numbers by
 * defaults and logs those out of range, so a bad text still yields a material. Lookups return
 * either the registered entry or INVALID, and glMaterial loads a material's values into the
 * current context.
 */
#include <orv/Material.h>

#include "GLContext_p.h"
#include "NamedRegistry_p.h"

#include <orv/FailureChecks.h>
#include <orv/GLTools.h>
#include <orv/Logger.h>
#include <orv/Tokenizer.h>

#include <qopengl.h>

#include <cfloat>
#include <cmath>

namespace orv {

namespace {

// Built on first use, so a material registered from any static initialiser finds it.
NamedRegistry<Material> &registry()
{
    static NamedRegistry<Material> materials;
    return materials;
}

// Sets the name and the cleared valid flag directly instead of going through createMat, so INVALID
// never enters the registry and hasMaterial does not report it on its account.
Material invalidMaterial()
{
    Material m;
    m.setName(QStringLiteral("INVALID"));
    m.valid = false;
    return m;
}

// The next number of the text, or 1 when there is none or the token is no number. Values beyond
// the float range become infinite, so that the range tests catch them.
float nextNumber(Tokenizer &tokens)
{
    if (!tokens.hasMoreToken())
        return 1.0f;
    bool ok = false;
    const double d = tokens.nextToken().toDouble(&ok);
    if (!ok)
        return 1.0f;
    // Converting a finite double beyond the float range is undefined in C++, so 1e39 is turned
    // into infinity by hand here.
    if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
        return d > 0 ? INFINITY : -INFINITY;
    return float(d);
}

// Red, green and blue of one colour; a value outside 0-1 becomes 1.
Color4 nextColour(Tokenizer &tokens)
{
    static const char *const messages[3] = {
        "Material::createMat, r:$ outta range, must be between 0.0 and 1.0",
        "Material::createMat, g:$ outta range, must be between 0.0 and 1.0",
        "Material::createMat, b:$ outta range, must be between 0.0 and 1.0"};
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        // A number is consumed even when it is then rejected, so one bad value does not shift
        // those after it.
        rgb[i] = nextNumber(tokens);
        if (isOutOf_0_1_Range(rgb[i])) {
            Logger::logFormatted<ERROR>(messages[i], rgb[i]);
            rgb[i] = 1.0f;
        }
    }
    return Color4(rgb[0], rgb[1], rgb[2], 1.0f);
}

// The text holds ten numbers: ambient, diffuse and specular as red, green and blue, then shininess
// as a fraction of 128. Emerald's 0.6 becomes 76.8.
Material preset(const char *name, const char *text)
{
    return Material::createMat(name, text);
}

} // namespace

const Material Material::INVALID = invalidMaterial();
// The registry itself is made by the first of these registrations.
Material Material::emerald =
    preset("emerald", "0.0215 0.1745 0.0215 0.07568 0.61424 0.07568 0.633 0.727811 0.633 0.6");
Material Material::jade =
    preset("jade", "0.135 0.2225 0.1575 0.54 0.89 0.63 0.316228 0.316228 0.316228 0.1");
Material Material::obsidian =
    preset("obsidian", "0.05375 0.05 0.06625 0.18275 0.17 0.22525 0.332741 0.328634 0.346435 0.3");
Material Material::pearl =
    preset("pearl", "0.25 0.20725 0.20725 1 0.829 0.829 0.296648 0.296648 0.296648 0.088");
Material Material::ruby =
    preset("ruby", "0.1745 0.01175 0.01175 0.61424 0.04136 0.04136 0.727811 0.626959 0.626959 0.6");
Material Material::turquoise =
    preset("turquoise", "0.1 0.18725 0.1745 0.396 0.74151 0.69102 0.297254 0.30829 0.306678 0.1");
Material Material::brass = preset("brass",
                                  "0.329412 0.223529 0.027451 0.780392 0.568627 0.113725 0.992157 "
                                  "0.941176 0.807843 0.21794872");
Material Material::bronze =
    preset("bronze", "0.2125 0.1275 0.054 0.714 0.4284 0.18144 0.393548 0.271906 0.166721 0.2");
Material Material::chrome =
    preset("chrome", "0.25 0.25 0.25 0.4 0.4 0.4 0.774597 0.774597 0.774597 0.6");
Material Material::copper =
    preset("copper", "0.19125 0.0735 0.0225 0.7038 0.27048 0.0828 0.256777 0.137622 0.086014 0.1");
Material Material::gold =
    preset("gold", "0.24725 0.1995 0.0745 0.75164 0.60648 0.22648 0.628281 0.555802 0.366065 0.4");
Material Material::silver = preset("silver",
                                   "0.19225 0.19225 0.19225 0.50754 0.50754 0.50754 0.508273 "
                                   "0.508273 0.508273 0.4");
// From here on the registered names use a hyphen where the members have an underscore:
// getMaterialByName finds "black-plastic", not "black_plastic". The shininess .25 gives 32, and
// .078125 for the rubbers gives 10.
Material Material::black_plastic =
    preset("black-plastic", "0.0 0.0 0.0 0.01 0.01 0.01 0.50 0.50 0.50 .25");
Material Material::cyan_plastic = preset(
    "cyan-plastic", "0.0 0.1 0.06 0.0 0.50980392 0.50980392 0.50196078 0.50196078 0.50196078 .25");
Material Material::green_plastic =
    preset("green-plastic", "0.0 0.0 0.0 0.1 0.35 0.1 0.45 0.55 0.45 .25");
Material Material::red_plastic = preset("red-plastic", "0.0 0.0 0.0 0.5 0.0 0.0 0.7 0.6 0.6 .25");
Material Material::white_plastic =
    preset("white-plastic", "0.0 0.0 0.0 0.55 0.55 0.55 0.70 0.70 0.70 .25");
Material Material::yellow_plastic =
    preset("yellow-plastic", "0.0 0.0 0.0 0.5 0.5 0.0 0.60 0.60 0.50 .25");
Material Material::black_rubber =
    preset("black-rubber", "0.02 0.02 0.02 0.01 0.01 0.01 0.4 0.4 0.4 .078125");
Material Material::cyan_rubber =
    preset("cyan-rubber", "0.0 0.05 0.05 0.4 0.5 0.5 0.04 0.7 0.7 .078125");
Material Material::green_rubber =
    preset("green-rubber", "0.0 0.05 0.0 0.4 0.5 0.4 0.04 0.7 0.04 .078125");
Material Material::red_rubber =
    preset("red-rubber", "0.05 0.0 0.0 0.5 0.4 0.4 0.7 0.04 0.04 .078125");
Material Material::white_rubber =
    preset("white-rubber", "0.05 0.05 0.05 0.5 0.5 0.5 0.7 0.7 0.7 .078125");
Material Material::yellow_rubber =
    preset("yellow-rubber", "0.05 0.05 0.0 0.5 0.5 0.4 0.7 0.7 0.04 .078125");

Material::Material() = default;

Material::Material(const Material &other) = default;

Material &Material::operator=(const Material &other) = default;

Material::~Material() = default;

// The first registration of a name is final: a later call with the same name returns the existing
// material and does not even parse its text. The result is a copy, so changing it leaves the
// registered entry as it was.
Material Material::createMat(const char *name, const char *text)
{
    if (!name)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pName == NULL"));
    if (!text)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pString == NULL"));
    const QString key = QString::fromUtf8(name);
    if (const Material *known = registry().find(key))
        return *known;

    Tokenizer tokens(QString::fromUtf8(text), QStringLiteral(" \t;"), false);
    Material m;
    m.ambient = nextColour(tokens);
    m.diffuse = nextColour(tokens);
    m.specular = nextColour(tokens);
    m.emission = Color4(0.0f, 0.0f, 0.0f, 1.0f);
    // GL_SHININESS takes 0-128; anything else would be refused by OpenGL.
    m.shininess = nextNumber(tokens) * 128.0f;
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too. A
    // text value of 2 gives 256 and falls back to 80; a missing number counts as 1 and gives 128,
    // which passes.
    if (!(m.shininess >= 0.0f && m.shininess <= 128.0f)) {
        Logger::logFormatted<ERROR>("Material::createMat, shininess '$' outta range 0-128",
                                    m.shininess);
        m.shininess = 80.0f;
    }
    // The name must be set before the insertion, as the registry stores a copy that is not changed
    // later.
    m.setName(key);
    // A rival registration of the same name may have come first: its material wins.
    return *registry().insert(key, m).first;
}

// Unlike the text form, this one neither registers the material nor checks its ranges. Shininess
// is taken as it is on OpenGL's scale of 0-128, not as a fraction, and the emission stays as the
// default constructor leaves it.
Material Material::createMat(const char *name, float ar, float ag, float ab, float dr, float dg,
                             float db, float sr, float sg, float sb, float shininess)
{
    if (!name)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pName == NULL"));
    Material m;
    m.setName(QString::fromUtf8(name));
    m.ambient = Color4(ar, ag, ab, 1.0f);
    m.diffuse = Color4(dr, dg, db, 1.0f);
    m.specular = Color4(sr, sg, sb, 1.0f);
    m.shininess = shininess;
    return m;
}

bool Material::hasMaterial(const QString &name)
{
    return registry().find(name) != nullptr;
}

Material Material::getMaterialByName(const QString &name)
{
    return getMaterialRefByName(name);
}

// The reference stays usable after the call because registry entries are never removed or
// replaced. An unknown name yields INVALID, so callers test the material rather than a pointer.
const Material &Material::getMaterialRefByName(const QString &name)
{
    const Material *entry = registry().find(name);
    return entry ? *entry : INVALID;
}

const std::map<QString, Material> &Material::getMaterialMap()
{
    return registry().map();
}

// The name counts as well: two materials of equal colours but different names are not the same.
// Shininess is compared exactly, without a tolerance, and the valid flag is not compared.
bool Material::isSame(const Material &other) const
{
    return ambient.isSame(other.ambient) && diffuse.isSame(other.diffuse)
        && specular.isSame(other.specular) && emission.isSame(other.emission)
        && shininess == other.shininess && getName() == other.getName();
}

void Material::showValues(int indent) const
{
    Logger::logFormatted<DEBUG>(indent, "Material '$' - shininess:$", getName(), shininess);
    ambient.showValues("ambient", indent + 4);
    diffuse.showValues("diffuse", indent + 4);
    specular.showValues("specular", indent + 4);
    emission.showValues("emission", indent + 4);
}

QString Material::toString()
{
    return xprintF("$ - $ - $ - $ - $", ambient.toString(), diffuse.toString(), specular.toString(),
                   emission.toString(), shininess);
}

// Changes the material state of the current context, which holds for what is drawn afterwards
// until it is set again. Without a context nothing is set. The face is passed on unchanged, so it
// must be one that glMaterial accepts, such as GL_FRONT_AND_BACK.
void glMaterial(const Material &material, unsigned int face)
{
    if (!gl::hasCurrentContext("glMaterial"))
        return;
    ::glMaterialfv(face, GL_AMBIENT, material.ambient.getAsArray());
    ::glMaterialfv(face, GL_DIFFUSE, material.diffuse.getAsArray());
    ::glMaterialfv(face, GL_SPECULAR, material.specular.getAsArray());
    ::glMaterialfv(face, GL_EMISSION, material.emission.getAsArray());
    ::glMaterialf(face, GL_SHININESS, material.shininess);
}

} // namespace orv
