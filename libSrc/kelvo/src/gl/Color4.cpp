/*
 * RGBA colours held as four floats, with a program-wide registry of named ones. createColor checks
 * the components, stores the colour under its name and returns a copy; the lookups by name or by
 * value read that same registry. A marker colour stands for a failed creation or an unknown name.
 * The presets go through createColor while statics are initialised, so the registry is already
 * filled by this file's own constants when they are done.
 */
#include <orv/Color4.h>

#include "NamedRegistry_p.h"

#include <orv/FailureChecks.h>
#include <orv/GLTools.h>
#include <orv/GMath.h>
#include <orv/Logger.h>

#include <QColor>

namespace orv {

namespace {

// Built on first use, so a colour registered from any static initialiser finds it.
NamedRegistry<Color4> &registry()
{
    static NamedRegistry<Color4> colours;
    return colours;
}

// Masks out the byte at shift and scales it by 255: word 0x00FF8040 at shift 8 gives 0x80, so 128
// / 255 or about 0.502.
float byteF(unsigned int word, int shift)
{
    return float((word >> shift) & 0xFFu) / 255.0f;
}

// Nothing is clamped: 300 becomes about 1.18. The range is checked in createColor, not here or in
// the constructors.
float fromInt(int v)
{
    return float(v) / 255.0f;
}

// Builds a new marker on each call instead of copying INVALID, so createColor can report failure
// even from a static initialiser that runs before INVALID is constructed.
Color4 invalidColor()
{
    Color4 c;
    c.setInValid();
    return c;
}

Color4 preset(const char *name, int r, int g, int b)
{
    return Color4::createColor(QString::fromLatin1(name), fromInt(r), fromInt(g), fromInt(b), 0.0f);
}

} // namespace

// The registry itself is made by the first of these registrations.
const Color4 Color4::INVALID = invalidColor();
const Color4 Color4::white = preset("white", 255, 255, 255);
const Color4 Color4::black = preset("black", 0, 0, 0);
const Color4 Color4::yellow = preset("yellow", 255, 255, 0);
const Color4 Color4::red = preset("red", 255, 0, 0);
const Color4 Color4::green = preset("green", 0, 255, 0);
const Color4 Color4::blue = preset("blue", 0, 0, 255);
const Color4 Color4::magenta = preset("magenta", 255, 0, 255);
const Color4 Color4::orange = preset("orange", 255, 200, 0);
const Color4 Color4::cyan = preset("cyan", 0, 255, 25);
const Color4 Color4::gray = preset("gray", 128, 128, 128);
const Color4 Color4::brown = preset("brown", 165, 42, 42);
const Color4 Color4::gold = preset("gold", 255, 215, 0);
const Color4 Color4::tomato = preset("tomato", 255, 99, 71);
const Color4 Color4::pink = preset("pink", 255, 192, 203);
const Color4 Color4::coral = preset("coral", 255, 127, 80);
const Color4 Color4::darkGreen = preset("darkGreen", 0, 102, 51);
const Color4 Color4::dark_gray = preset("dark_gray", 64, 64, 64);
const Color4 Color4::light_gray = preset("light_gray", 192, 192, 192);
const Color4 Color4::swing_gray = preset("swing_gray", 212, 212, 212);
const Color4 Color4::cornflowerBlue = preset("cornflowerBlue", 100, 149, 237);
const Color4 Color4::darkBlue = preset("darkBlue", 0, 0, 139);
const Color4 Color4::lightBlue = preset("lightBlue", 173, 216, 230);
const Color4 Color4::mediumBlue = preset("mediumBlue", 0, 0, 205);
const Color4 Color4::darkOrange = preset("darkOrange", 255, 140, 0);
const Color4 Color4::darkRed = preset("darkRed", 139, 0, 0);
const Color4 Color4::darkMagenta = preset("darkMagenta", 139, 0, 139);
const Color4 Color4::darkGoldenrod1 = preset("darkGoldenrod1", 255, 185, 15);
const Color4 Color4::mistyRose = preset("mistyRose", 255, 228, 225);

// Opaque black. Constructors do not touch the registry; a colour becomes findable by name through
// createColor.
Color4::Color4()
    : m_rgba {0.0f, 0.0f, 0.0f, 1.0f}
{ }

Color4::Color4(const Color4 &other)
    : NameAble(other)
    , m_rgba {other.m_rgba[0], other.m_rgba[1], other.m_rgba[2], other.m_rgba[3]}
{ }

// The NameAble part is copied too, so a variant with another alpha still goes by the source
// colour's name.
Color4::Color4(const Color4 &other, float alpha)
    : NameAble(other)
    , m_rgba {other.m_rgba[0], other.m_rgba[1], other.m_rgba[2], alpha}
{ }

// The top byte of word is ignored and alpha is fixed at 1, unlike createColor(name, word), which
// takes alpha from that byte.
Color4::Color4(const unsigned int &word)
    : m_rgba {byteF(word, 0), byteF(word, 8), byteF(word, 16), 1.0f}
{ }

Color4::Color4(const QString &name, int r, int g, int b, int a)
    : NameAble(name)
    , m_rgba {fromInt(r), fromInt(g), fromInt(b), fromInt(a)}
{ }

Color4::Color4(const QString &name, float r, float g, float b, float a)
    : NameAble(name)
    , m_rgba {r, g, b, a}
{ }

Color4::Color4(int r, int g, int b, int a)
    : m_rgba {fromInt(r), fromInt(g), fromInt(b), fromInt(a)}
{ }

Color4::Color4(float r, float g, float b, float a)
    : m_rgba {r, g, b, a}
{ }

Color4::~Color4() = default;

Color4 &Color4::operator=(const unsigned int &word)
{
    // Replaces the components only; the NameAble part keeps what it had.
    setValues(byteF(word, 0), byteF(word, 8), byteF(word, 16), 1.0f);
    return *this;
}

Color4 &Color4::operator=(const Color4 &other)
{
    // A hand-written assignment does not assign the base by itself; without this call the target
    // would keep its old name beside the new values.
    NameAble::operator=(other);
    setValues(other.m_rgba[0], other.m_rgba[1], other.m_rgba[2], other.m_rgba[3]);
    return *this;
}

float Color4::getRGBAverage() const
{
    return (m_rgba[0] + m_rgba[1] + m_rgba[2]) / 3.0f;
}

void Color4::setValues(float r, float g, float b, float a)
{
    m_rgba[0] = r;
    m_rgba[1] = g;
    m_rgba[2] = b;
    m_rgba[3] = a;
}

void Color4::setInValid()
{
    // Writes the marker to all four components, though isValid looks at red alone. Storing any
    // other red value later makes the colour count as valid again.
    setValues(GMath::MIN_FLOAT, GMath::MIN_FLOAT, GMath::MIN_FLOAT, GMath::MIN_FLOAT);
}

bool Color4::isValid() const
{
    // Exact comparison works because the marker is assigned as it is and never computed.
    return m_rgba[0] != GMath::MIN_FLOAT;
}

bool Color4::isSame(const Color4 &other) const
{
    // Exact float equality without tolerance, and names are not compared. Alpha counts, so the
    // same RGB with another alpha is a different colour.
    return m_rgba[0] == other.m_rgba[0] && m_rgba[1] == other.m_rgba[1]
        && m_rgba[2] == other.m_rgba[2] && m_rgba[3] == other.m_rgba[3];
}

QString Color4::toString()
{
    return QString::asprintf("[%.2f, %.2f, %.2f, %.2f]", double(m_rgba[0]), double(m_rgba[1]),
                             double(m_rgba[2]), double(m_rgba[3]));
}

void Color4::showValues(const char *name, int indent) const
{
    if (!name)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("name == NULL"));
    Logger::logFormatted<DEBUG>(indent, "'$' $ $ $ $", name, m_rgba[0], m_rgba[1], m_rgba[2],
                                m_rgba[3]);
}

Color4 Color4::createColor(const QString &name, float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    static const char *const messages[4] = {
        "Color4::createMat, r:$ out of 0->1 range", "Color4::createMat, g:$ out of 0->1 range",
        "Color4::createMat, b:$ out of 0->1 range", "Color4::createMat, a:$ out of 0->1 range"};
    for (int i = 0; i < 4; ++i) {
        // The first bad component in r, g, b, a order is logged and ends the call before the
        // registry is touched. NaN counts as out of range.
        if (isOutOf_0_1_Range(values[i])) {
            Logger::logFormatted<ERROR>(messages[i], values[i]);
            return invalidColor();
        }
    }
    // When the name is taken, the clash is logged and the entry reported by insert is returned,
    // which need not hold the values passed in.
    const auto [entry, made] = registry().insert(name, Color4(name, r, g, b, a));
    if (!made)
        Logger::logFormatted<ERROR>("Color4::createMat, '$' already in map", name);
    return *entry;
}

Color4 Color4::createColor(const QString &name, unsigned int word)
{
    // Here the top byte is alpha: 0x800000FF gives red 1 and alpha about 0.502. Each byte scales
    // into 0 to 1, so the range check cannot reject a word.
    return createColor(name, byteF(word, 0), byteF(word, 8), byteF(word, 16), byteF(word, 24));
}

bool Color4::hasColor(const QString &name)
{
    return registry().find(name) != nullptr;
}

Color4 Color4::getColorByName(const QString &name)
{
    return getColorRefByName(name);
}

const Color4 &Color4::getColorRefByName(const QString &name)
{
    const Color4 *entry = registry().find(name);
    // The fallback is a static object, not a temporary, so the reference stays usable after the
    // call.
    return entry ? *entry : INVALID;
}

const std::map<QString, Color4> &Color4::getColorMap()
{
    return registry().map();
}

unsigned int Color4::getKeyArray(std::vector<QString> &keys)
{
    const std::vector<QString> names = registry().keys();
    // Appends without clearing. With 2 strings already in keys and 5 registered names, keys ends
    // with 7 and the result is 5.
    keys.insert(keys.end(), names.begin(), names.end());
    return unsigned(names.size());
}

QString Color4::getNameFromColor(const Color4 &colour)
{
    // Several names may share the same values; only the first match is reported. No match gives a
    // null QString.
    const Color4 *entry =
        registry().findFirst([&colour](const Color4 &c) { return c.isSame(colour); });
    return entry ? entry->getName() : QString();
}

Color4 Color4::from_QColor(const QColor &c)
{
    return Color4(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

QColor Color4::from_Color4(const Color4 &c)
{
    return QColor::fromRgbF(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

unsigned int fromRGB(unsigned int red, unsigned int green, unsigned int blue)
{
    return 0xFF000000u | ((red & 0xFFu) << 16) | ((green & 0xFFu) << 8) | (blue & 0xFFu);
}

// Raw bytes from 0 to 255, in the order the word constructor reads: red lowest, then green, blue
// and alpha. 0x80402010 gives 16, 32, 64 and 128 through the four getters.
unsigned int getRed(unsigned int word)
{
    return word & 0xFFu;
}

unsigned int getGreen(unsigned int word)
{
    return (word >> 8) & 0xFFu;
}

unsigned int getBlue(unsigned int word)
{
    return (word >> 16) & 0xFFu;
}

unsigned int getAlpha(unsigned int word)
{
    return (word >> 24) & 0xFFu;
}

// The F getters read the same bytes scaled to 0 to 1, so a red byte of 51 gives 0.2.
float getRedF(unsigned int word)
{
    return byteF(word, 0);
}

float getGreenF(unsigned int word)
{
    return byteF(word, 8);
}

float getBlueF(unsigned int word)
{
    return byteF(word, 16);
}

float getAlphaF(unsigned int word)
{
    return byteF(word, 24);
}

} // namespace orv
