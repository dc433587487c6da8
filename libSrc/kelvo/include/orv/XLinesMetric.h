#pragma once

#include <orv/XStringRef.h>
#include <orv/kelvo_export.h>

#include <QFont>
#include <QString>

namespace orv::viewText {

// Pixel positions to characters, and the words and sentences around a character of a row.
class ORV_KELVO_EXPORT XLinesMetric
{
public:
    XLinesMetric() = delete;

    // The character under pixel x, -1 for none.
    static int indexFromString(const QString &text, const QFont &font, int x);
    // The word around the character; invalid on a delimiter or outside the text.
    static XStringRef getWordAt(const QString &text, int index);
    static XStringRef getSentenceAt(const QString &text, int index);
    // The word by the delimiters " ;:.{}"; empty where getWordAt is invalid.
    static QString wordUnderIndex(const QString &text, int index);
};

} // namespace orv::viewText
