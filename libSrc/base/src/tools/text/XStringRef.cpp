/*
 * A light view of a stretch of a QString, held as a pointer, a position and a length. Characters
 * are copied only when toString asks for them, so the viewed string must outlive the view and must
 * not shrink under it.
 */
#include <orv/XStringRef.h>

#include <orv/Logger.h>

namespace orv {

XStringRef::XStringRef(const QString &s)
    : string(&s)
    , pos(0)
    , len(static_cast<unsigned int>(s.size()))
{ }

XStringRef::XStringRef(const QString &s, unsigned int position, unsigned int length)
    : string(&s)
    , pos(position)
    , len(length)
{
    // A length of 0 stands for the rest of the string: size 10 and position 4 give 6. A stretch
    // that does not fit is reported and emptied.
    const auto total = static_cast<unsigned long long>(s.size());
    if (len == 0 && pos <= total)
        len = static_cast<unsigned int>(total - pos);
    // Summed in 64 bits, so a huge pos or len cannot wrap into a fitting stretch.
    if (pos > total || static_cast<unsigned long long>(pos) + len > total) {
        Logger::logFormatted<ERROR>("XStringRef::XStringRef, ((pos + len) > s.length(), $+$ > $",
                                    position, length, s.size());
        len = 0;
    }
}

XStringRef XStringRef::createInvalidStringRef()
{
    // Static, because the returned view keeps pointing at this string.
    static const QString empty;
    return XStringRef(empty, 0, 0);
}

QChar XStringRef::charAt(unsigned int index) const
{
    if (index >= len) {
        Logger::logFormatted<ERROR>(
            "XStringRef::charAt, pos+index >= size(), $+$ >= $, return QChar()", pos, index, len);
        return QChar();
    }
    return string->at(static_cast<int>(pos + index));
}

QString XStringRef::toString() const
{
    if (!isValid())
        return QString();
    return string->mid(static_cast<int>(pos), static_cast<int>(len));
}

QString XStringRef::toStringInfo() const
{
    return xprintF("pos:$, size:$, <<<$>>> original <<<$>>>, size:$", pos, len, toString(), *string,
                   string->size());
}

} // namespace orv
