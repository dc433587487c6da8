/*
 * Holds a width and a height and converts them from and to text such as "640x480".
 */
#include <orv/Res.h>

#include <orv/Logger.h>

#include <orv/Tokenizer.h>

namespace orv {

Res::Res(unsigned width, unsigned height)
    : width(width)
    , height(height)
{ }

Res::Res(const QString &text)
{
    Tokenizer pieces(text, QStringLiteral("xX"), false);
    // Without exactly two pieces neither member is assigned.
    if (pieces.size() != 2) {
        Logger::logFormatted<WARNING>("Res::Res, s: '$', so w=0,h=0", text);
        return;
    }
    bool ok = false;
    const unsigned w = pieces.tokenAt(0).toUInt(&ok, 10);
    // Each side is taken over on its own, so "640xabc" sets the width and leaves the height at its
    // initial value.
    if (ok)
        width = w;
    else
        Logger::logFormatted<WARNING>("Res::Res, w: '$'", pieces.tokenAt(0));
    const unsigned h = pieces.tokenAt(1).toUInt(&ok, 10);
    if (ok)
        height = h;
    else
        Logger::logFormatted<WARNING>("Res::Res, h: '$'", pieces.tokenAt(1));
}

bool Res::operator==(const Res &other) const
{
    return width == other.width && height == other.height;
}

bool Res::equals(const Res &other) const
{
    return *this == other;
}

// One zero side is enough to make the size invalid.
bool Res::isValid() const
{
    return width > 0 && height > 0;
}

QString Res::toString() const
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

} // namespace orv
