#include <orv/RendererText.h>
#include <orv/XLineInfo.h>
#include <orv/XLinesMetric.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>

#include "MarkPixels.h"
#include "StyleScope.h"
#include "TestDir.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using orv::XLineInfo;
using orv::XTools;
using orv::find::XRam;
using orv::find::XRamLayer;
using orv::viewText::XLinesMetric;
using orv::viewText::XTextView;
using orvtest::columnsOn;
using orvtest::columnsOnInBoth;

namespace {

// The renderer's row painting opened for the tests.
class Renderer : public orv::viewText::RendererText
{
public:
    using RendererText::draw_row_layers;
};

constexpr QRgb kMark = 0xFFFF0000;

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(14);
    return font;
}

XLineInfo piece(quint64 pos, quint32 length)
{
    XLineInfo li;
    li.posMemory = pos;
    li.length = length;
    li.lengthTotal = length;
    return li;
}

QImage blank()
{
    QImage image(600, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The first and one past the last column of the mark colour in the image's line y.
std::pair<int, int> markedColumns(const QImage &image, int y)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == kMark) {
            if (first < 0)
                first = x;
            last = x + 1;
        }
    }
    return {first, last};
}

// Paints the layer over one row and answers the first and one past the last marked column.
std::pair<int, int> paintedSpan(const QString &text, const XLineInfo &li, const XRamLayer &layer,
                                int offset, int *expectWidthOf = nullptr)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setFont(fixedFont());
    Renderer renderer;
    renderer.draw_row_layers(&painter, QRect(0, 0, image.width(), 20), text, li, offset, layer);
    if (expectWidthOf)
        *expectWidthOf = 0;
    painter.end();
    return markedColumns(image, 10);
}

int widthOf(const QString &text, int chars)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setFont(fixedFont());
    return XTools::width_str_pixel(painter.fontMetrics(), text, chars);
}

} // namespace

TEST(RendererText, MarkSpansInPixels)
{
    const QString ascii = QStringLiteral("abcdefgh");
    const QString twoByte = QStringLiteral("a\u00e9b");
    const QString cjk = QStringLiteral("a\u4e2db");
    struct Case
    {
        const char *name;
        QString text;
        quint64 pos;
        XRam mark;
        int offset;
        int from; // characters
        int to;
    };
    const Case cases[] = {
        {"inside an ASCII row", ascii, 0, XRam(3, 6), 0, 3, 6},
        {"a two-byte character", twoByte, 0, XRam(1, 3), 0, 1, 2},
        {"a three-byte character", cjk, 0, XRam(1, 4), 0, 1, 2},
        {"from the previous row", ascii, 100, XRam(90, 103), 0, 0, 3},
        {"over the whole row", ascii, 100, XRam(90, 120), 0, 0, 8},
        {"into the next row", ascii, 100, XRam(105, 120), 0, 5, 8},
        {"scrolled to the right", ascii, 0, XRam(3, 6), 7, 3, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XRamLayer layer;
        XRam mark = c.mark;
        mark.color = kMark;
        layer.add_mark(mark);
        const auto bytes = quint32(c.text.toUtf8().size());
        const auto span = paintedSpan(c.text, piece(c.pos, bytes), layer, c.offset);
        EXPECT_EQ(span.first, std::max(0, widthOf(c.text, c.from) - c.offset));
        EXPECT_EQ(span.second, widthOf(c.text, c.to) - c.offset);
    }
}

TEST(RendererText, SkipsLineMarksInvalidMarksAndOtherRows)
{
    const QString text = QStringLiteral("abcdefgh");
    for (XRam mark : {XRam(0, 8, 40), XRam(-1, -1), XRam(20, 30), XRam(0, 0)}) {
        SCOPED_TRACE(mark.toString().toStdString());
        XRamLayer layer;
        mark.color = kMark;
        layer.add_mark(mark);
        EXPECT_EQ(paintedSpan(text, piece(0, 8), layer, 0).first, -1);
    }
}

// A big layer goes through its index; the pixels are those of walking every mark in order.
TEST(RendererText, ManyMarksPaintAsTheWalkOverEveryMark)
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QChar(i % 3 ? 'a' + i % 26 : 0x4e00 + i);
    const int bytes = text.toUtf8().size();
    std::mt19937 random(7);
    XRamLayer big;
    for (int i = 0; i < 100000; ++i) {
        const int start = int(random() % 20000);
        XRam mark(start, start + 1 + int(random() % 40));
        mark.color = 0xFF000000 | (random() & 0xFFFFFF);
        big.add_mark(mark);
    }
    Renderer renderer;
    for (quint64 pos : {0ull, 5000ull, 12345ull, 19990ull}) {
        SCOPED_TRACE(pos);
        const XLineInfo li = piece(pos, quint32(bytes));
        QImage indexed = blank();
        QImage walked = blank();
        {
            QPainter painter(&indexed);
            painter.setFont(fixedFont());
            renderer.beginPaint();
            renderer.draw_row_layers(&painter, QRect(0, 0, 600, 20), text, li, 0, big);
        }
        {
            QPainter painter(&walked);
            painter.setFont(fixedFont());
            for (size_t k = 0; k < big.arMarkRam.size(); k += 50) {
                XRamLayer small;
                for (size_t j = k; j < std::min(k + 50, big.arMarkRam.size()); ++j)
                    small.add_mark(big.arMarkRam[j]);
                renderer.draw_row_layers(&painter, QRect(0, 0, 600, 20), text, li, 0, small);
            }
        }
        EXPECT_EQ(indexed, walked);
    }
    // A changed mark is seen at the next paint.
    big.arMarkRam[0] = XRam(0, int(bytes), 10);
    big.arMarkRam[0].color = kMark;
    for (size_t i = 1; i < big.arMarkRam.size(); ++i)
        big.arMarkRam[i] = XRam(50000, 50001);
    renderer.beginPaint();
    QImage image = blank();
    {
        QPainter painter(&image);
        painter.setFont(fixedFont());
        renderer.draw_row_layers(&painter, QRect(0, 0, 600, 20), text, piece(0, quint32(bytes)), 0,
                                 big);
    }
    EXPECT_EQ(image.pixel(1, 10), kMark);
}

// Misc, search layers, mouse-over, then the selection: the selection covers a search hit.
TEST(RendererText, RowsWithManyMarksPaintAsEachMarkAlone)
{
    // Past a few prefixes a row is measured from one layout of its text: the same pixels as
    // measuring each mark's prefixes on their own.
    const QString texts[] = {
        QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 lorem ipsum dolor sit amet"),
        QStringLiteral(
            "a\u00e9b\u00e7d\u00fc\u00f6 caf\u00e9 na\u00efve r\u00e9sum\u00e9 \u00e0 la"),
        QStringLiteral("a\u4e2db\u6587c\u5b57\u7b26 \u4e2d\u6587\u6587\u672c x"),
        QStringLiteral("e\u0301 mixed \u4e2d and \u00e9 and \U0001F600 end"),
    };
    for (const QString &base : texts) {
        const QString text = base + QLatin1Char(' ') + base;
        SCOPED_TRACE(text.toStdString());
        const QByteArray utf8 = text.toUtf8();
        const XLineInfo li = piece(0, quint32(utf8.size()));
        XRamLayer all;
        std::vector<XRam> marks;
        // A mark on every other character, so that no two marks meet.
        int chars = 0;
        for (int byte = 0; byte < utf8.size();) {
            int length = 1;
            while (byte + length < utf8.size() && (uchar(utf8.at(byte + length)) & 0xC0) == 0x80)
                ++length;
            if (chars++ % 2 == 0) {
                XRam mark(byte, byte + length);
                mark.color = kMark;
                marks.push_back(mark);
                all.add_mark(mark);
            }
            byte += length;
        }
        ASSERT_GT(marks.size(), 12u);
        QImage together = blank();
        {
            QPainter painter(&together);
            painter.setFont(fixedFont());
            Renderer renderer;
            renderer.draw_row_layers(&painter, QRect(0, 0, together.width(), 20), text, li, 0, all);
        }
        QImage alone = blank();
        {
            QPainter painter(&alone);
            painter.setFont(fixedFont());
            Renderer renderer;
            for (const XRam &mark : marks) {
                XRamLayer one;
                one.add_mark(mark);
                renderer.draw_row_layers(&painter, QRect(0, 0, alone.width(), 20), text, li, 0,
                                         one);
            }
        }
        EXPECT_EQ(together, alone);
    }
}

TEST(RendererText, LayersPaintInTheirOrder)
{
    orv::viewText::XTextView view;
    view.setFont(fixedFont());
    view.resize(400, 100);
    view.setText(QStringLiteral("abcdefghijklmnop\nsecond row"), true);
    auto &r = view.renderer;
    XRam misc(0, 16);
    misc.color = 0xFF0000FF;
    r.layerMisc.add_mark(misc);
    XRam hit(2, 10);
    hit.color = 0xFF00FF00;
    r.layerGroupSearch.add_layer(1, false).add_mark(hit);
    XRam over(4, 8, 30);
    over.color = 0xFFFFFF00;
    r.layerMouseOver.add_mark(over);
    XRam selection(6, 12, 70);
    selection.color = kMark;
    r.layerSelection.add_mark(selection);
    view.show();
    const QImage image = view.viewport()->grab().toImage();
    const QRect row = view.visualRect(view.model()->index(0, 0));
    const int y = row.y() + 1;
    auto at = [&](int chars) {
        return image.pixel(row.x() + widthOf(QStringLiteral("abcdefghijklmnop"), chars) + 1, y);
    };
    EXPECT_EQ(at(0), 0xFF0000FF);
    EXPECT_EQ(at(2), 0xFF00FF00);
    EXPECT_EQ(at(4), 0xFFFFFF00);
    EXPECT_EQ(at(6), kMark);
    EXPECT_EQ(at(10), kMark);
    EXPECT_EQ(at(12), 0xFF0000FF);
    EXPECT_EQ(at(16), r.backgroundColor().rgba());
}

// A hit is a range of the file's bytes; its mark covers its word in the row as the view decodes
// the row, each byte that is not UTF-8 one replacement character.
TEST(RendererText, MarksCoverTheirWordsAfterBytesThatAreNotUtf8)
{
    const struct
    {
        const char *what;
        QByteArray row;
        QByteArray word;
    } rows[] = {
        {"a Latin-1 letter",
         "M\xFCnchen, 3. M\xE4rz. Gr\xFC\xDF"
         "e, Herr Dr. Wei\xDF",
         "Dr."},
        // CC B8 of Windows-1251 is also a well-formed UTF-8 pair.
        {"a Windows-1251 letter", "\xEE\xF2\xF7\xB8\xF2 \xEE \xCC\xB8\xE4\xE5: report.txt",
         "report.txt"},
    };
    orvtest::TestDir dir;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = dir.createFile(QStringLiteral("letter.txt"), r.row + "\n");
        orv::viewText::XTextView view;
        view.setFont(fixedFont());
        view.resize(600, 100);
        ASSERT_TRUE(view.loadFile(path, false));
        const int at = r.row.indexOf(r.word);
        XRam hit(at, at + r.word.size());
        hit.color = kMark;
        view.renderer.layerGroupSearch.add_layer(1, false).add_mark(hit);
        view.show();
        const QImage image = view.viewport()->grab().toImage();
        const QRect rect = view.visualRect(view.model()->index(0, 0));
        const auto [first, last] = markedColumns(image, rect.y() + 1);
        const QString shown = QString::fromUtf8(r.row);
        const int column = shown.indexOf(QString::fromUtf8(r.word));
        ASSERT_GT(column, 0);
        EXPECT_EQ(first, rect.x() + widthOf(shown, column));
        EXPECT_EQ(last, rect.x() + widthOf(shown, column + r.word.size()));
    }
}

// Long rows are measured in pieces; their spans are those of the whole prefixes, within a pixel.
TEST(RendererText, LongRowSpansMatchTheWholeText)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += i % 13 == 4 ? QChar(0x4e2d) : QChar('a' + i % 26);
    const QByteArray utf8 = text.toUtf8();
    const int bytes = utf8.size();
    for (int chars : {10, 300, 1300}) {
        SCOPED_TRACE(chars);
        const int from = text.left(chars).toUtf8().size();
        const int to = text.left(chars + 7).toUtf8().size();
        XRamLayer layer;
        XRam mark(from, to);
        mark.color = kMark;
        layer.add_mark(mark);
        // Scrolled so that the mark lies in the image.
        const int offset = std::max(0, widthOf(text, chars) - 100);
        const auto span = paintedSpan(text, piece(0, quint32(bytes)), layer, offset);
        EXPECT_LE(std::abs(span.first - (widthOf(text, chars) - offset)), 1);
        EXPECT_LE(std::abs(span.second - (widthOf(text, chars + 7) - offset)), 1);
    }
}

// A tab moves the text to the next stop of the row's drawing (one tab character wide); the marks
// and the mouse follow the text there.
TEST(RendererText, TabsPlaceMarksWhereTheTextIsDrawn)
{
    const QString text = QStringLiteral("abc\tde");
    QImage image = blank();
    QPainter painter(&image);
    painter.setFont(fixedFont());
    const QFontMetricsF metrics(painter.font());
    const qreal stop = XTools::width_str_pixel(painter.fontMetrics(), QLatin1Char('\t'));
    painter.end();
    const qreal abc = metrics.horizontalAdvance(QStringLiteral("abc"));
    const int d = int(std::lround((std::floor(abc / stop) + 1) * stop));
    XRamLayer layer;
    XRam mark(4, 6);
    mark.color = kMark;
    layer.add_mark(mark);
    const auto span = paintedSpan(text, piece(0, 6), layer, 0);
    EXPECT_EQ(span.first, d);
    EXPECT_EQ(XLinesMetric::indexFromString(text, fixedFont(), d + 1), 4);
}

// Marks in rows of right-to-left text: a hit's mark lies over its word's own pixels, whichever
// order the row shows its words in, and the mouse and the scroll to a hit find the same places.
namespace {

struct Row
{
    const char *name;
    const char *text;
    const char *word;
    int hits;
    // Separate places the marks show in.
    int spans;
};

// Every place of the word in the text, in characters.
std::vector<std::pair<int, int>> placesOf(const QString &text, const QString &word)
{
    std::vector<std::pair<int, int>> places;
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.length()))
        places.emplace_back(at, at + word.length());
    return places;
}

// The byte range of characters from..to, as the search engine reports a hit.
XRam hitOf(const QString &text, const std::pair<int, int> &chars)
{
    const int start = text.left(chars.first).toUtf8().size();
    const int end = text.left(chars.second).toUtf8().size();
    XRam hit(start, end);
    hit.color = kMark;
    return hit;
}

// A shown view of one row, its hits in a search layer.
struct RowView
{
    RowView(const QString &row, const std::vector<XRam> &hits, int width = 1200)
    {
        view.setFont(fixedFont());
        view.resize(width, 100);
        view.setText(row, true);
        auto &layer = view.renderer.layerGroupSearch.add_layer(1, false);
        for (const XRam &hit : hits)
            layer.add_mark(hit);
        view.show();
    }
    QRect rowRect() const { return view.visualRect(view.model()->index(0, 0)); }
    QImage picture() const { return view.viewport()->grab().toImage(); }
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
               Qt::MouseButton cause)
    {
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), cause, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    XTextView view;
};

const Row kRows[] = {
    {"an Arabic row", "قرأت كتاب بالعالم وفيه كتاب آخر", "كتاب", 2, 2},
    {"a Hebrew row", "קראתי ספר טוב ועוד ספר ארוך", "ספר", 2, 2},
    {"an Arabic word in a Latin row", "The word كتاب means book, and كتاب again", "كتاب", 2, 2},
    {"a Latin word in a Hebrew row", "קראתי על Qt היום ועל Qt מחר", "Qt", 2, 2},
    {"a Hebrew word in a row of Arabic and Latin", "كتاب and ספר with كتاب", "ספר", 1, 1},
    // Logically one range; the row shows "جديد" between its two parts.
    {"a hit across a change of direction", "see كتاب جديد now", "see كتاب", 1, 2},
    // Past the first 64 characters, which a Latin start lets the check pass over at once.
    {"right-to-left words after a long Latin start",
     "Latin words first, more than one block of them before the first word: كتاب جديد, then more "
     "Latin words until the row is long: كتاب جديد",
     "كتاب", 2, 2},
};

} // namespace

TEST(RtlMarks, MarksCoverTheirWordsAndNothingElse)
{
    for (const Row &r : kRows) {
        SCOPED_TRACE(r.name);
        const QString text = QString::fromUtf8(r.text);
        const auto places = placesOf(text, QString::fromUtf8(r.word));
        ASSERT_EQ(int(places.size()), r.hits);
        std::vector<XRam> hits;
        for (const auto &p : places)
            hits.push_back(hitOf(text, p));
        RowView shown(text, hits);
        const QRect row = shown.rowRect();
        const std::vector<bool> marked = orvtest::columnsWith(shown.picture(), row, kMark);
        const int width = int(marked.size());
        const std::vector<bool> word =
            orvtest::inkColumns(text, fixedFont(), places, width, row.x());
        const std::vector<bool> others = orvtest::inkColumns(
            text, fixedFont(), orvtest::otherRanges(text, places), width, row.x());
        ASSERT_GT(columnsOn(word), 5);
        ASSERT_GT(columnsOn(others), 20);
        EXPECT_EQ(columnsOnInBoth(word, marked), columnsOn(word))
            << "the word's pixels are not all marked";
        EXPECT_EQ(int(orvtest::runsOf(marked).size()), r.spans);
        EXPECT_EQ(columnsOnInBoth(others, marked), 0) << "marks lie over other words";
    }
}

// The character under the mouse is the one painted there, and a drag over a word in its reading
// direction selects that word.
TEST(RtlMarks, TheMouseSelectsTheWordItIsOver)
{
    for (const Row &r : kRows) {
        const QString text = QString::fromUtf8(r.text);
        const QString word = QString::fromUtf8(r.word);
        const auto places = placesOf(text, word);
        if (places.size() != 2)
            continue;
        SCOPED_TRACE(r.name);
        RowView shown(text, {});
        shown.view.set_standard_selection_behaviour(70);
        const QRect row = shown.rowRect();
        const auto runs = orvtest::runsOf(orvtest::inkColumns(
            text, fixedFont(), {places[1]}, shown.view.viewport()->width(), row.x()));
        ASSERT_FALSE(runs.empty());
        const int left = runs.front().first + 1;
        const int right = runs.back().second - 2;
        const int middle = (left + right) / 2;
        const int index = XLinesMetric::indexFromString(text, fixedFont(), middle - row.x());
        EXPECT_GE(index, places[1].first);
        EXPECT_LT(index, places[1].second);
        const bool rtl = word.isRightToLeft();
        const QPoint from(rtl ? right : left, row.center().y());
        const QPoint to(rtl ? left : right, row.center().y());
        shown.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        shown.mouse(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        shown.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(shown.view.getSelectedText(0), word);
    }
}

// A hit that the row shows far right, although it is the row's first word, is scrolled into view;
// a row too long to be measured at once is laid out whole all the same.
TEST(RtlMarks, ScrollingToAHitShowsItsMark)
{
    QString text = QString::fromUtf8("كتاب");
    for (int i = 0; i < 100; ++i)
        text += QString::fromUtf8(" بالعالم وفيه");
    ASSERT_GT(text.length(), 1024);
    const std::pair<int, int> first(0, 4);
    RowView shown(text, {hitOf(text, first)}, 300);
    const int portWidth = shown.view.viewport()->width();
    const auto all = orvtest::runsOf(
        orvtest::inkColumns(text, fixedFont(), {first}, 20000, shown.rowRect().x()));
    ASSERT_FALSE(all.empty());
    ASSERT_GT(all.front().first, portWidth) << "the first word is not painted off the view";
    shown.view.scrollToRam(hitOf(text, first));
    const int scrolled = shown.view.horizontalScrollBar()->value();
    const QRect row = shown.rowRect();
    const std::vector<bool> marked = orvtest::columnsWith(shown.picture(), row, kMark);
    const std::vector<bool> word =
        orvtest::inkColumns(text, fixedFont(), {first}, portWidth, row.x());
    EXPECT_GT(scrolled, 0);
    ASSERT_GT(columnsOn(word), 5) << "the word is not in the view after the scroll";
    EXPECT_EQ(columnsOnInBoth(word, marked), columnsOn(word));
}

// Text over a mark stays readable in both styles: the letters painted over a mark stand apart
// from the mark's colour by at least 4.5 : 1, and the frame of the current hit shows against the
// row's background and against the mark.
namespace {

struct MarkColour
{
    const char *style;
    const char *what;
    QColor mark;
};

// The search layers' colours of the text preview and the view's own selection colours.
const MarkColour kColours[] = {
    {"standard", "green", QColor(Qt::green)},
    {"standard", "yellow", QColor(Qt::yellow)},
    {"standard", "cyan", QColor(Qt::cyan)},
    {"dark", "green", QColor(Qt::green)},
    {"dark", "yellow", QColor(Qt::yellow)},
    {"dark", "dark red", QColor(142, 0, 0)},
    {"dark", "the dark word mark", QColor(Qt::green).darker(200)},
    {"dark", "grey", QColor(100, 100, 100)},
};

const char kRow[] = "find the needle within the haystack";
constexpr int kFrom = 9;
constexpr int kTo = 15;

struct MarkedRow
{
    MarkedRow(const MarkColour &c, bool active)
    {
        orvtest::StyleScope style(c.style);
        view = std::make_unique<XTextView>();
        view->setFont(fixedFont());
        view->resize(500, 100);
        view->setText(QString::fromLatin1(kRow), true);
        XRam hit(kFrom, kTo);
        hit.color = c.mark.rgba();
        hit.active = active;
        view->renderer.layerGroupSearch.add_layer(1, false).add_mark(hit);
        view->show();
        picture = view->viewport()->grab().toImage();
        row = view->visualRect(view->model()->index(0, 0));
        runs = orvtest::runsOf(orvtest::columnsWith(picture, row, c.mark.rgba()));
    }
    std::unique_ptr<XTextView> view;
    QImage picture;
    QRect row;
    std::vector<std::pair<int, int>> runs;
};

} // namespace

TEST(MarkContrast, TextOverAMarkStandsApartFromIt)
{
    for (const MarkColour &c : kColours) {
        SCOPED_TRACE(std::string(c.style) + ", " + c.what);
        MarkedRow marked(c, false);
        ASSERT_EQ(marked.runs.size(), 1u);
        const auto [first, last] = marked.runs.front();
        const QRect inside(first, marked.row.top(), last - first, marked.row.height());
        EXPECT_GE(orvtest::strongestContrast(marked.picture, inside, c.mark.rgba()), 4.5);
        // The letters beside the mark keep the style's text colour.
        const QRect before(marked.row.left(), marked.row.top(), first - marked.row.left(),
                           marked.row.height());
        const QRgb background = marked.view->renderer.backgroundColor().rgba();
        EXPECT_GE(orvtest::strongestContrast(marked.picture, before, background), 7.0);
    }
}

TEST(MarkContrast, TheCurrentHitsFrameShowsOnBothSides)
{
    for (const MarkColour &c : kColours) {
        SCOPED_TRACE(std::string(c.style) + ", " + c.what);
        MarkedRow marked(c, true);
        ASSERT_FALSE(marked.runs.empty());
        const QRgb background = marked.view->renderer.backgroundColor().rgba();
        const QRgb mark = c.mark.rgba();
        // Down the middle of the mark from the row's top edge: the frame's lines, then the mark.
        const int x = (marked.runs.front().first + marked.runs.back().second) / 2;
        std::vector<QRgb> frame;
        for (int y = marked.row.top(); y < marked.row.center().y(); ++y) {
            const QRgb pixel = marked.picture.pixel(x, y);
            if (orvtest::sameColour(pixel, mark))
                break;
            frame.push_back(pixel);
        }
        ASSERT_FALSE(frame.empty()) << "no frame";
        ASSERT_LE(frame.size(), 3u) << "no mark below the frame";
        EXPECT_GE(orvtest::contrastRatio(frame.front(), background), 3.0)
            << "the frame does not show against the background";
        EXPECT_GE(orvtest::contrastRatio(frame.back(), mark), 3.0)
            << "the frame does not show against the mark";
    }
}
