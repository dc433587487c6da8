#pragma once

// Rows of one script in a text view with its line numbers beside it: whether every row stands
// beside its number, as high as the number's row, and paints its letters within that row. The
// text holds a line of the script and an empty line in turn, so that ink beside the number of an
// empty line is ink of a row that left its own.

#include "GuiTestSupport.h"
#include "StyleScope.h"
#include "TestDir.h"

#include <orv/XRuler.h>
#include <orv/XTextView.h>

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvtest {

struct ScriptLine
{
    const char *name;
    const char *line;
};

// Hebrew, with and without its vowel points, Arabic with its short vowels, the scripts mixed with
// Latin words, and Latin alone.
inline const ScriptLine kScriptLines[] = {
    {"Hebrew", "קראתי ספר טוב ועוד ספר ארוך"},
    {"Hebrew with niqqud", "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם"},
    {"Arabic with harakat", "مَرْحَبًا بِالْعَالَمِ، قَرَأْتُ كِتَابًا جَدِيدًا"},
    {"mixed", "The word كتاب and the word ספר, gypsy Jq"},
    {"Latin", "The quick brown fox jumps over the lazy dog, gypsy Jq"},
};

// count lines of the text, each followed by an empty line.
inline QByteArray linesWithGaps(const char *line, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray(line) + "\n\n";
    return text;
}

// The height of one line of the text laid out in the font.
inline qreal lineHeight(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.height();
}

// An installed font whose Hebrew or Arabic letters come from another font of another height, so
// that a row of them is laid out higher or lower than a row of the font's own letters; the fixed
// font when no font is like that.
inline QFont fontOfOtherHeightForRightToLeft(int pixelSize = 16)
{
    const QStringList samples = {QString::fromUtf8(kScriptLines[0].line),
                                 QString::fromUtf8(kScriptLines[2].line)};
    for (const QString &family : QFontDatabase().families()) {
        QFont font(family);
        font.setPixelSize(pixelSize);
        const qreal own = lineHeight(QStringLiteral("0"), font);
        for (const QString &sample : samples)
            if (std::abs(lineHeight(sample, font) - own) >= 1)
                return font;
    }
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(pixelSize);
    return fixed;
}

// What is wrong with the rows in sight: rows that do not stand beside their numbers or are not
// as high, ink beside the number of an empty line, lines without ink beside their numbers. The
// view holds the text of linesWithGaps.
inline std::vector<std::string> rowFaults(orv::viewText::XTextView &view, orv::XRuler &ruler)
{
    std::vector<std::string> faults;
    QWidget *port = view.viewport();
    QWidget *labels = ruler.viewport();
    QWidget *top = port->window();
    auto say = [&faults](const QString &text) {
        faults.push_back(text.toStdString());
    };
    // Ruler rows by the y of the text's viewport.
    auto numberAt = [&](int y) {
        const QPoint at = labels->mapFrom(top, port->mapTo(top, QPoint(0, y)));
        return ruler.indexAt(QPoint(labels->width() / 2, at.y())).row();
    };
    const int rows = view.model()->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QRect row = view.visualRect(view.model()->index(r, 0));
        if (row.bottom() < 0 || row.top() >= port->height())
            continue;
        const QRect number = ruler.visualRect(ruler.model()->index(r, 0));
        const int rowTop = port->mapTo(top, row.topLeft()).y();
        const int numberTop = labels->mapTo(top, number.topLeft()).y();
        if (rowTop != numberTop || row.height() != number.height())
            say(QStringLiteral("line %1 stands at y %2, %3 px high, its number at y %4, %5 px high")
                    .arg(r + 1)
                    .arg(rowTop)
                    .arg(row.height())
                    .arg(numberTop)
                    .arg(number.height()));
    }
    const QImage picture = port->grab().toImage();
    const QRgb background = view.renderer.backgroundColor().rgb();
    // The numbers with ink beside them; lines 1, 3, 5 ... hold the text.
    std::vector<bool> inked(size_t(rows), false);
    for (int y = 0; y < picture.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < picture.width() && !ink; ++x)
            ink = (picture.pixel(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu);
        if (!ink)
            continue;
        const int r = numberAt(y);
        if (r < 0)
            say(QStringLiteral("ink at y %1 beside no number").arg(y));
        else if (r % 2 == 1)
            say(QStringLiteral("ink at y %1 beside the number %2 of an empty line")
                    .arg(y)
                    .arg(r + 1));
        else
            inked[size_t(r)] = true;
    }
    for (int r = 0; r < rows; r += 2) {
        const QRect row = view.visualRect(view.model()->index(r, 0));
        if (row.top() >= 0 && row.bottom() < port->height() && !inked[size_t(r)])
            say(QStringLiteral("no ink beside the number %1").arg(r + 1));
    }
    return faults;
}

// The faults of rowFaults at the top of the text and once scrolled to its end.
inline std::vector<std::string> rowFaultsAtTopAndEnd(orv::viewText::XTextView &view,
                                                     orv::XRuler &ruler)
{
    std::vector<std::string> faults = rowFaults(view, ruler);
    view.scrollToRow(view.model()->rowCount() - 1);
    if (!processUntil([&] {
            return ruler.verticalScrollBar()->value() == view.verticalScrollBar()->value();
        }))
        faults.push_back("the numbers stay behind when the text is scrolled to its end");
    for (const std::string &fault : rowFaults(view, ruler))
        faults.push_back("at the end, " + fault);
    return faults;
}

// Runs show(font, path) for thirty lines of each script with their gaps in a file at path, in
// both styles, in a font whose Hebrew and Arabic letters come from a font of another height.
template<typename Show>
void forEachScriptInBothStyles(Show show)
{
    const QFont font = fontOfOtherHeightForRightToLeft();
    TestDir dir;
    for (const char *style : {"standard", "dark"}) {
        const StyleScope scope(style);
        for (const ScriptLine &script : kScriptLines) {
            SCOPED_TRACE(std::string(style) + ", " + script.name);
            show(font, dir.createFile(QStringLiteral("rows.txt"), linesWithGaps(script.line, 30)));
        }
    }
}

} // namespace orvtest
