/*
 * Turns characters that have a meaning in XML into references, and references back into
 * characters. Writing goes through escapeValue, on which escapeText builds for the inner part of a
 * text. decodeEntities is the way back: it moves from one ampersand to the next and copies what
 * lies between. The functions share no state and do not report errors; input that is no valid
 * reference is kept as text.
 */
#include "XmlEscape.h"

namespace orv::xml {

namespace {

void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case '&':
        out += QLatin1String("&amp;");
        break;
    case '<':
        out += QLatin1String("&lt;");
        break;
    case '>':
        out += QLatin1String("&gt;");
        break;
    case '"':
        out += QLatin1String("&quot;");
        break;
    case '\'':
        out += QLatin1String("&apos;");
        break;
    case '\r':
        // XML readers turn a raw carriage return into a line feed, so it survives only as a
        // reference.
        out += QLatin1String("&#13;");
        break;
    default:
        out += c;
    }
}

// Must name the same characters as appendEscaped. One missing here would stay unescaped in a value
// that has no other special character.
bool needsEscape(QChar c)
{
    const ushort u = c.unicode();
    return u == '&' || u == '<' || u == '>' || u == '"' || u == '\'' || u == '\r';
}

// The code point of a reference body ("#65", "#x41"), or 0 when it is none.
uint referenceCode(const QStringRef &body)
{
    if (body.size() < 2 || body.at(0) != QLatin1Char('#'))
        return 0;
    bool ok = false;
    uint code = 0;
    if (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X')) {
        const QStringRef digits = body.mid(2);
        if (digits.isEmpty())
            return 0;
        code = digits.toUInt(&ok, 16);
    } else {
        code = body.mid(1).toUInt(&ok, 10);
    }
    // Signs and blanks that toUInt would accept do not make a reference.
    for (int i = 1; i < body.size(); ++i) {
        if (!body.at(i).isLetterOrNumber())
            return 0;
    }
    // Zero is already the answer for "no reference", 0x10FFFF is the last Unicode code point, and
    // D800 to DFFF are surrogate halves, which are no characters by themselves.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return code;
}

} // namespace

QString escapeValue(const QString &value)
{
    int i = 0;
    while (i < value.size() && !needsEscape(value.at(i)))
        ++i;
    // The usual value needs no change and is returned without building a new string.
    if (i == value.size())
        return value;
    // The part before the first hit is taken over whole: for "a<b" i is 1, so out starts as "a"
    // and the loop adds "&lt;" and "b".
    QString out = value.left(i);
    out.reserve(value.size() + 16);
    for (; i < value.size(); ++i)
        appendEscaped(out, value.at(i));
    return out;
}

QString escapeText(const QString &text)
{
    int first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    int last = text.size();
    // Stopping at first keeps a text of blanks from being counted twice: for two blanks first and
    // last are both 2, so each is written once by the first loop.
    while (last > first && text.at(last - 1).isSpace())
        --last;
    if (first == 0 && last == text.size())
        return escapeValue(text);
    QString out;
    // With one blank at either end, " a " becomes "&#32;a&#32;".
    for (int i = 0; i < first; ++i)
        out += QStringLiteral("&#%1;").arg(text.at(i).unicode());
    out += escapeValue(text.mid(first, last - first));
    for (int i = last; i < text.size(); ++i)
        out += QStringLiteral("&#%1;").arg(text.at(i).unicode());
    return out;
}

QString decodeEntities(const QString &text)
{
    int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int from = 0;
    while (amp >= 0) {
        // Entity names and references are short; a far ";" belongs to something else. The search
        // stays within that reach, so a text of many "&" is read in linear time.
        int semi = -1;
        // The semicolon may be at most 12 places after the ampersand, which leaves up to 11
        // characters for the body.
        for (int i = amp + 1, last = qMin(text.size(), amp + 13); i < last; ++i) {
            if (text.at(i) == QLatin1Char(';')) {
                semi = i;
                break;
            }
        }
        if (semi < 0) {
            out += text.midRef(from, amp + 1 - from);
            from = amp + 1;
            amp = text.indexOf(QLatin1Char('&'), from);
            continue;
        }
        const QStringRef body = text.midRef(amp + 1, semi - amp - 1);
        QString replacement;
        if (body == QLatin1String("amp"))
            replacement = QStringLiteral("&");
        else if (body == QLatin1String("lt"))
            replacement = QStringLiteral("<");
        else if (body == QLatin1String("gt"))
            replacement = QStringLiteral(">");
        else if (body == QLatin1String("quot"))
            replacement = QStringLiteral("\"");
        else if (body == QLatin1String("apos"))
            replacement = QStringLiteral("'");
        else if (const uint code = referenceCode(body))
            replacement = QString::fromUcs4(&code, 1);
        // A null replacement means nothing matched. Only the ampersand is then passed over, so a
        // reference starting inside the rejected body is still found: "&&lt;" becomes "&<".
        if (replacement.isNull()) {
            out += text.midRef(from, amp + 1 - from);
            from = amp + 1;
        } else {
            out += text.midRef(from, amp - from);
            out += replacement;
            // Continuing behind the semicolon means a result is never decoded again: "&amp;lt;"
            // becomes "&lt;" and not "<".
            from = semi + 1;
        }
        amp = text.indexOf(QLatin1Char('&'), from);
    }
    out += text.midRef(from);
    return out;
}

} // namespace orv::xml
