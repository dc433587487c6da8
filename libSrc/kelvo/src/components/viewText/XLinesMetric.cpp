/*
 * Answers two questions about a row's text: which character lies under a pixel, and which stretch
 * of characters surrounds an index. indexFromString picks one of three ways to measure, so that
 * its answer fits how the row is drawn: the right-to-left layout, the piecewise advances, or a
 * search over prefix widths. The other functions differ in the delimiters they hand to stretchAt,
 * and find nothing when the index is outside the text or on a delimiter.
 */
#include <orv/XLinesMetric.h>

#include "BidiRow_p.h"
#include "TextAdvance_p.h"

#include <orv/Logger.h>
#include <orv/XTokenizer.h>
#include <orv/XTools.h>

#include <QFontMetrics>
#include <QFontMetricsF>

namespace orv::viewText {

namespace {

// The stretch around index up to the delimiters on either side; invalid on a delimiter.
XStringRef stretchAt(const QString &text, int index, const QString &delimiters, const QString &more)
{
    auto isDelimiter = [&](QChar c) {
        return delimiters.contains(c) || more.contains(c);
    };
    if (index < 0 || index >= text.length() || isDelimiter(text.at(index)))
        return XStringRef::createInvalidStringRef();
    int start = index;
    while (start > 0 && !isDelimiter(text.at(start - 1)))
        --start;
    int end = index + 1;
    while (end < text.length() && !isDelimiter(text.at(end)))
        ++end;
    return XStringRef(text, unsigned(start), unsigned(end - start));
}

} // namespace

int XLinesMetric::indexFromString(const QString &text, const QFont &font, int x)
{
    const int length = text.length();
    if (length == 0)
        return -1;
    const QFontMetrics fm(font);
    if (BidiRow::needed(text)) {
        // Where the row's drawing puts each character, right-to-left words and all.
        const BidiRow row(text, font, nullptr, XTools::width_str_pixel(fm, QLatin1Char('\t')));
        if (x < 0)
            return -1;
        const int width = row.width();
        if (x <= width)
            return row.charAt(x);
        // Up to one X width past the row's end still counts as a hit; the pixel is then pulled
        // back to just inside the layout, which names the character at its right edge.
        return x <= width + XTools::width_str_pixel(fm, QStringLiteral("X"), -1)
            ? row.charAt(width - 0.5)
            : -1;
    }
    if (TextAdvance::measuresHere(text)) {
        // Measured as the renderer measures long rows: by the characters' advances.
        const QFontMetricsF fmF(font);
        TextAdvance::Pieces pieces;
        TextAdvance advance(text, fmF, XTools::width_str_pixel(fm, QLatin1Char('\t')), pieces);
        const int i = x < 0 ? length : advance.charAtX(x);
        if (i < length - 1)
            return i;
        return x <= advance.x(length) + XTools::width_str_pixel(fm, QStringLiteral("X"), -1)
            ? length - 1
            : -1;
    }
    auto width = [&](int i) {
        return XTools::width_str_pixel(fm, text, i);
    };
    // The last character is not matched here; a pixel on it falls to the test after the loop. With
    // three characters of 10 pixels and an X of 10, pixel 25 finds no match and gives 2, as does
    // pixel 40, while 41 gives -1.
    auto matches = [&](int i) {
        return i >= 0 && i < length - 1 && width(i) <= x && x <= width(i + 1);
    };
    int found = -1;
    int low = 0;
    int high = length;
    for (;;) {
        const int middle = (high - low) / 2 + low;
        if (matches(middle)) {
            found = middle;
            break;
        }
        // middle equals low here and has just failed, so one candidate is left.
        if (high - low == 1) {
            found = matches(middle + 1) ? middle + 1 : -1;
            break;
        }
        if (middle < 0 || middle >= length) {
            Logger::logFormatted<ERROR>("::isSmaller, index problem");
            low = middle;
        } else if (x >= width(middle)) {
            low = middle;
        } else {
            high = middle;
        }
        if (high == low) {
            found = matches(middle) ? middle : -1;
            break;
        }
    }
    if (found < 0 && x <= width(length) + XTools::width_str_pixel(fm, QStringLiteral("X"), -1))
        return length - 1;
    return found;
}

XStringRef XLinesMetric::getWordAt(const QString &text, int index)
{
    return stretchAt(text, index, XDelimiter::sDelimAscii, XDelimiter::sDelimChinese);
}

XStringRef XLinesMetric::getSentenceAt(const QString &text, int index)
{
    return stretchAt(text, index, XDelimiter::sDelimAscii_Sentence, XDelimiter::sDelimChinese);
}

QString XLinesMetric::wordUnderIndex(const QString &text, int index)
{
    // Round brackets do not split: in "foo.bar(1)" index 1 gives "foo" and index 4 gives "bar(1)".
    const XStringRef word = stretchAt(text, index, QStringLiteral(" ;:.{}"), QString());
    return word.isValid() ? word.toString() : QString();
}

} // namespace orv::viewText
