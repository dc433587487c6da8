#pragma once

// One fuzz input for the header parsers: the bytes as header text. Both parsers must leave a
// header whose text has no line break inside a line; for printable ASCII, a header that
// fromString accepts must read back from its own text to the same first line and fields.
// Returns false on a violation.

#include <orv/HttpHeader.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace orvtest {

inline bool headerTextIsClean(const QString &text)
{
    if (!text.endsWith(QLatin1String("\r\n")))
        return false;
    const QStringList lines = text.left(text.size() - 2).split(QLatin1String("\r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines.at(i);
        if (l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n')) || l.contains(QChar(0)))
            return false;
        // Only the closing line is empty (the text of an empty header is that line alone).
        if (l.isEmpty() && i != lines.size() - 1)
            return false;
    }
    return true;
}

inline bool runHttpFuzzInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    orv::HttpHeader whole;
    const bool accepted = whole.fromString(text);
    orv::HttpHeader fields;
    fields.fromStringWithoutFirstLine(text);
    if (!headerTextIsClean(whole.toStringCRLF()) || !headerTextIsClean(fields.toStringCRLF()))
        return false;
    if (!accepted)
        return true;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        if ((c < 0x20 || c > 0x7E) && c != '\r' && c != '\n')
            return true;
    }
    orv::HttpHeader again;
    return again.fromString(whole.toStringCRLF())
        && again.firstLine.strLine == whole.firstLine.strLine
        && again.getAttributes() == whole.getAttributes() && again.isRequest() == whole.isRequest();
}

} // namespace orvtest
