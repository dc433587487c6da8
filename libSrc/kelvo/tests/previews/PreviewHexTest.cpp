/*
 * Tests a hex dump from its parts up to the shown window. MemMapModel divides memory into lines of
 * 16 bytes, LinePainter turns one line into address, hex and character columns, and PreviewHex
 * fills the model from a file or from memory and shows it in a scroll pane. The first tests use
 * model and painter without a window; the later ones go through Shown and check notes, log lines,
 * pixels and scroll positions. The model points into the memory it is given, so that memory has to
 * outlive its use.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "ShownPreview.h"
#include "TestDir.h"

#include <orv/PreviewHex.h>
#include <orv/XMemFile.h>
#include <orv/XMenu.h>
#include <orv/XPanel.h>
#include <orv/XScrollPane.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::PreviewHex;
using orv::hexViewer::LinePainter;
using orv::hexViewer::MemMapModel;

namespace {

// Lines of a model that claims a size without memory behind it.
class HugeModel : public orv::hexViewer::NodeModel<QByteArray>
{
public:
    explicit HugeModel(uint64_t lines)
        : lines(lines)
    { }
    uint64_t size() const override { return lines; }
    // The same 16 bytes for any line, so a test can ask for one far beyond what could be held in
    // memory; the painter takes the address from the line number.
    QByteArray getAt(unsigned) const override { return QByteArray(16, 'a'); }
    bool isEmpty() const override { return false; }
    uint64_t lines;
};

// Paints one line without a window. The model merely points at the bytes, which is enough here
// because they outlive the call. The null arguments are results the caller can do without.
QString textOf(const QByteArray &bytes, unsigned line)
{
    MemMapModel model;
    model.setMemory(bytes.constData(), uint64_t(bytes.size()));
    LinePainter painter;
    painter.model = &model;
    return painter.lineText(line, nullptr, nullptr, nullptr);
}

struct Shown : orvtest::ShownPreview<PreviewHex>
{
    Shown()
        : ShownPreview(QSize(700, 300))
    { }
};

} // namespace

TEST(PreviewHex, LinesOfTheModel)
{
    MemMapModel model;
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.size(), 0u);
    const QByteArray bytes17(17, 'x');
    model.setMemory(bytes17.constData(), 17);
    EXPECT_EQ(model.size(), 2u);
    EXPECT_EQ(model.getAt(1), QByteArray(1, 'x'));
    // Points at the last byte itself, offset 16 of 17, and not one past it.
    EXPECT_EQ(model.pLast, bytes17.constData() + 16);
    const QByteArray bytes16(16, 'y');
    model.setMemory(bytes16.constData(), 16);
    EXPECT_EQ(model.size(), 1u);
    model.clear();
    EXPECT_EQ(model.pLast, nullptr);
    EXPECT_EQ(model.bytesPerLine, 16u);

    orvtest::LogCapture capture;
    // The model has been cleared, so there is no memory to read. This and the index past the end
    // both answer with an empty array and a log line instead of failing.
    EXPECT_TRUE(model.getAt(0).isEmpty());
    model.setMemory(bytes16.constData(), 16);
    // 16 bytes make one line, so index 1 is the first one out of range.
    EXPECT_TRUE(model.getAt(1).isEmpty());
    EXPECT_EQ(capture.stop(QStringLiteral("MemMapModel")),
              (std::vector<std::string> {"MemMapModel::getAt, pMem == null",
                                         "MemMapModel::index problem, index:1, size():1"}));
}

TEST(PreviewHex, LineTexts)
{
    QByteArray bytes("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(textOf(bytes, 0),
              QStringLiteral("0000.0000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  "
                             "ABCDEFGHIJKLMNOP"));
    // One byte, fifteen empty groups, one character.
    EXPECT_EQ(textOf(bytes, 1),
              QStringLiteral("0000.0010  51 ") + QString(45, QLatin1Char(' '))
                  + QStringLiteral(" Q"));

    // 0x20 to 0x7E stand as themselves, every other byte as a dot: 0x7F (DEL) is a control
    // character, which a font draws as a box.
    QByteArray edges;
    for (int b : {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF})
        edges.append(char(b));
    EXPECT_TRUE(textOf(edges, 0).endsWith(QStringLiteral(" .. ~...")))
        << textOf(edges, 0).toStdString();

    // From 100,000,000 lines on the address has nine digits; the line at 1,999,999,984 marks the
    // end of a mapping cut at 2,000,000,000 bytes.
    LinePainter painter;
    HugeModel eight(99999999);
    painter.model = &eight;
    EXPECT_TRUE(
        painter.lineText(1, nullptr, nullptr, nullptr).startsWith(QStringLiteral("0000.0010  ")));
    HugeModel nine(125000000);
    painter.model = &nine;
    EXPECT_TRUE(
        painter.lineText(1, nullptr, nullptr, nullptr).startsWith(QStringLiteral("0000.00010  ")));
    bool limit = false;
    // 124,999,999 * 16 = 1,999,999,984, in hexadecimal 773593F0, filled up to nine digits with a
    // zero in front. The message takes the place of the line's bytes, and the flag tells the
    // caller so.
    EXPECT_EQ(painter.lineText(124999999, nullptr, nullptr, &limit),
              QStringLiteral("0773.593F0  LIMIT OF HEXVIEWER - 2GB reached"));
    EXPECT_TRUE(limit);
}

TEST(PreviewHex, OpeningAnswersWhatTheOpeningGave)
{
    orvtest::TestDir dir;
    const QString folder = dir.createDir(QStringLiteral("folder"));
    const QString empty = dir.createFile(QStringLiteral("empty.bin"));
    const QString small =
        dir.createFile(QStringLiteral("small.bin"), QByteArray("ABCDEFGHIJKLMNOPQ"));
    Shown s;
    EXPECT_EQ(s.preview.name(), QStringLiteral("Hex"));
    EXPECT_EQ(s.preview.type(), QStringLiteral("PreviewHex"));
    EXPECT_EQ(s.preview.toString(), QStringLiteral("Hex: can handle *"));
    EXPECT_EQ(s.preview.get_category(), 2u);
    EXPECT_EQ(s.preview.author().size(), 3);
    EXPECT_TRUE(s.preview.can_handle_file(QFileInfo(QStringLiteral("README"))));
    EXPECT_EQ(s.preview.file_extentions_as_string(), QStringLiteral("*,"));
    EXPECT_EQ(s.preview.widget_preview()->objectName(), QStringLiteral("PreviewHex"));

    orvtest::LogCapture capture;
    // Read before the openings because the counter is static. Refused openings are counted as
    // well, hence the three more expected below.
    const int before = orv::Preview::open_counter();
    // The page says why it shows nothing.
    const struct
    {
        QString path;
        const char *why;
    } refused[] = {
        {folder, "Is a directory"},
        {empty, "the file is empty"},
        {dir.file(QStringLiteral("missing.bin")), "No such file or directory"},
    };
    for (const auto &r : refused) {
        // A refusal leaves a note made of the path and the reason. The log gives the same "sz ==
        // 0" for the empty and the missing file; the note is what tells them apart.
        EXPECT_FALSE(s.preview.open_file(QFileInfo(r.path)));
        EXPECT_EQ(s.preview.note_text(), "'" + r.path + "': " + QLatin1String(r.why));
    }
    EXPECT_EQ(orv::Preview::open_counter(), before + 3);
    // After three refusals the model must hold no bytes.
    EXPECT_TRUE(s.preview.line_component()->model->isEmpty());
    EXPECT_TRUE(s.preview.open_file(QFileInfo(small)));
    // The note about the refused file must go as soon as another one is open.
    EXPECT_EQ(s.preview.note_text(), QString());
    EXPECT_EQ(s.preview.line_component()->model->size(), 2u);
    EXPECT_EQ(s.preview.file_info(), QFileInfo(small));
    s.preview.close_preview();
    // Closing twice is allowed: the second call finds nothing open, and the log says so.
    s.preview.close_preview();
    EXPECT_TRUE(s.preview.line_component()->model->isEmpty());
    const std::vector<std::string> lines = capture.stop(QStringLiteral("PreviewHex::Impl"));
    const std::vector<std::string> expected {
        "PreviewHex::Impl::open_file, directory ! [" + folder.toStdString() + "]",
        "PreviewHex::Impl, file '" + empty.toStdString() + "' sz == 0",
        "PreviewHex::Impl, file '" + dir.file(QStringLiteral("missing.bin")).toStdString()
            + "' sz == 0",
        "PreviewHex::Impl::close_file",
        "PreviewHex::Impl::close_file",
        "PreviewHex::Impl::close_file, already closed",
    };
    EXPECT_EQ(lines, expected);
    // More closes than there are openings left; the counter has to stop at 0 and not go below.
    for (int i = 0; i < 10; ++i)
        s.preview.close_preview();
    EXPECT_EQ(orv::Preview::open_counter(), 0);
}

TEST(PreviewHex, RendersTheFirstLine)
{
    orvtest::TestDir dir;
    const QString small =
        dir.createFile(QStringLiteral("small.bin"), QByteArray("ABCDEFGHIJKLMNOPQ"));
    Shown s;
    // Taken before a file is open, as the picture the dump has to differ from.
    const QImage emptyView = s.preview.line_component()->grab().toImage();
    ASSERT_TRUE(s.preview.open_file(QFileInfo(small)));
    orv::hexViewer::LineComponent *c = s.preview.line_component();
    // The mouse away from the rows, so that none is painted hovered.
    QCursor::setPos(c->mapToGlobal(QPoint(10, 250)));
    const QImage image = c->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image, emptyView);
    QString address;
    // Asks the painter for the address on its own, whose width then bounds the column searched for
    // pixels.
    c->linePainter.lineText(0, &address, nullptr, nullptr);
    EXPECT_EQ(address, QStringLiteral("0000.0000"));
    // The address column of row 0 holds its grey fill and dark glyphs.
    const int addressWidth = QFontMetrics(c->font()).horizontalAdvance(address);
    const int rowHeight = c->linePainter.rowHeight;
    EXPECT_EQ(rowHeight, QFontMetrics(c->font()).height() + 2);
    int dark = 0;
    bool grey = false;
    // Leaves out the outermost pixels of the cell, so that an edge or a neighbouring cell does not
    // count.
    for (int y = 1; y < rowHeight - 1; ++y) {
        for (int x = 1; x < addressWidth - 1; ++x) {
            const QColor px(image.pixel(x, y));
            // Adds 1 for each dark pixel. More than 10 are asked for below, so a few stray ones do
            // not pass for glyphs.
            dark += px.lightness() < 100;
            grey |= px == QColor(230, 230, 230);
        }
    }
    EXPECT_TRUE(grey);
    EXPECT_GT(dark, 10);
}

// Opens a file 100 bytes over the limit and follows the cut through log, line count, last line and
// note.
TEST(PreviewHex, FilesFromTwoBillionBytesAreCut)
{
    orvtest::TestDir dir;
    const QString path = dir.file(QStringLiteral("huge.bin"));
    {
        // The block closes the file before the preview opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing a file this way writes no data, so it takes little room where sparse files are
        // supported. Where it cannot be done the test is skipped, not failed.
        if (!f.resize(2000000100))
            GTEST_SKIP() << "no room for a sparse file of 2 GB";
    }
    Shown s;
    orvtest::LogCapture capture;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    EXPECT_EQ(capture.stop(QStringLiteral("HexViewer Limit")).size(), 1u);
    orv::hexViewer::LineComponent *c = s.preview.line_component();
    // 2,000,000,000 / 16 lines: the 100 bytes beyond the limit add none.
    EXPECT_EQ(c->model->size(), 125000000u);
    EXPECT_EQ(c->linePainter.lineText(124999999, nullptr, nullptr, nullptr),
              QStringLiteral("0773.593F0  LIMIT OF HEXVIEWER - 2GB reached"));
    // Ten lines before the end, so that the picture is painted from the far end of the cut range.
    s.preview.scroll_pane()->scrollToPosV(124999990);
    EXPECT_FALSE(c->grab().toImage().isNull());
    // The page says so above the dump, at once.
    EXPECT_EQ(
        s.preview.note_text(),
        QStringLiteral("Shown are the first 2.000.000.000 of the file's 2.000.000.100 bytes"));
    // A small file is shown whole, so the note about the cut must not stay behind.
    const QString small = dir.createFile(QStringLiteral("small.bin"), QByteArray("ABC"));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(small)));
    EXPECT_EQ(s.preview.note_text(), QString());
}

TEST(PreviewHex, FileShortenedWhileShownReadsZeros)
{
    orvtest::TestDir dir;
    // 65536 / 16 = 4096 lines, the last of which is 4095.
    const QString path = dir.createFile(QStringLiteral("shrinks.bin"), QByteArray(65536, 'z'));
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    // Cuts the file while the preview still shows it; the model keeps its 4096 lines. On POSIX
    // systems, touching a mapped page wholly past the end of the file raises SIGBUS, so painting
    // and reading have to get by without the file's data.
    ASSERT_TRUE(QFile::resize(path, 0));
    orv::hexViewer::LineComponent *c = s.preview.line_component();
    s.preview.scroll_pane()->scrollToPosV(4000);
    EXPECT_FALSE(c->grab().toImage().isNull());
    // Still a full line, of zero bytes: not an empty answer, and no "z" from before.
    EXPECT_EQ(c->model->getAt(4095), QByteArray(16, '\0'));
}

// A row holds the font's whole height at every size, so the descenders of g, p and y are drawn
// whole; zooming keeps it so.
TEST(PreviewHex, RowsAsHighAsTheFont)
{
    Shown s;
    orv::hexViewer::LineComponent *c = s.preview.line_component();
    // 8 and 64 are the smallest and the largest size that is accepted.
    for (int size : {8, 14, 16, 33, 64}) {
        SCOPED_TRACE(size);
        s.preview.set_font_size(size);
        const QFontMetrics metrics(c->font());
        EXPECT_EQ(c->font().pixelSize(), size);
        EXPECT_GE(c->linePainter.rowHeight, metrics.height());
        EXPECT_GT(c->linePainter.rowHeight, metrics.ascent() + metrics.descent());
    }
    // Zooming is a second way to change the size, and the row height must follow it too.
    s.preview.zoom_out();
    EXPECT_GE(c->linePainter.rowHeight, QFontMetrics(c->font()).height());
}

TEST(PreviewHex, FontSizesAndZoom)
{
    Shown s;
    EXPECT_EQ(s.preview.font_size(), 16);
    // 7 and 65 lie just outside the range of 8 to 64. Such a size is ignored and not moved to the
    // nearest limit, so 16 stays.
    s.preview.set_font_size(7);
    s.preview.set_font_size(65);
    EXPECT_EQ(s.preview.font_size(), 16);
    s.preview.set_font_size(64);
    EXPECT_EQ(s.preview.font_size(), 64);
    EXPECT_EQ(s.preview.line_component()->linePainter.rowHeight,
              QFontMetrics(s.preview.line_component()->font()).height() + 2);
    // At either end of the range a zoom step changes nothing; a step back from there works at
    // once.
    s.preview.zoom_in();
    EXPECT_EQ(s.preview.font_size(), 64);
    s.preview.zoom_out();
    EXPECT_EQ(s.preview.font_size(), 63);
    s.preview.set_font_size(8);
    s.preview.zoom_out();
    EXPECT_EQ(s.preview.font_size(), 8);
    s.preview.zoom_in();
    EXPECT_EQ(s.preview.font_size(), 9);
}

TEST(PreviewHex, WheelScrollsOneLine)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile(QStringLiteral("lines.bin"), QByteArray(16 * 1000, 'w'));
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    s.preview.scroll_pane()->scrollToPosV(10);
    QWidget *panel = s.preview.widget_preview();
    // 120 is one notch of a common wheel in Qt's eighths of a degree. A positive value means
    // turned away from the user, which scrolls up, from 10 to 9.
    QWheelEvent forward(QPointF(10, 10), QPointF(panel->mapToGlobal(QPoint(10, 10))), QPoint(),
                        QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent returns after the event has been handled, so the position can be read right away.
    QCoreApplication::sendEvent(panel, &forward);
    EXPECT_EQ(s.preview.scroll_pane()->getPosV(), 9);
    QWheelEvent backward(QPointF(10, 10), QPointF(panel->mapToGlobal(QPoint(10, 10))), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panel, &backward);
    EXPECT_EQ(s.preview.scroll_pane()->getPosV(), 10);
}

TEST(PreviewHex, MenuMemoryFileColoursAndCopy)
{
    Shown s;
    orv::XMenu *menu = s.preview.create_context_menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList {"Zoom+", "Zoom-", "-", "Copy Line"}));
    delete menu;

    // 40 bytes make two full lines and one of 8 bytes, 3 in all.
    EXPECT_TRUE(s.preview.set_mem_file(orv::XMemFile(QByteArray(40, 'm'))));
    EXPECT_EQ(s.preview.line_component()->model->size(), 3u);

    // copy_line takes the text of the hovered line. Setting it here stands in for moving the
    // mouse.
    s.preview.line_component()->linePainter.textHovered = QStringLiteral("0000.0000  6D");
    s.preview.copy_line();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0000.0000  6D"));

    const orv::HexViewColors dark = orv::HexViewColors::dark();
    EXPECT_EQ(dark.background, QColor(QStringLiteral("#232629")));
    EXPECT_EQ(dark.hoverBackground, QColor(QStringLiteral("#1e729c")));
    EXPECT_EQ(dark.asciiBackground, QColor(QStringLiteral("#2d3339")));
    s.preview.set_colors(dark);
    EXPECT_EQ(s.preview.colors().text, QColor(Qt::white));
    // A default-made set keeps its own hover colour, which differs from the dark one checked
    // above.
    EXPECT_EQ(orv::HexViewColors().hoverBackground, QColor(QStringLiteral("#288dcd")));

    orvtest::LogCapture capture;
    // An image that cannot be loaded leaves the component without one and logs a single line.
    s.preview.set_svg_default_image(QStringLiteral("/nonexistent.svg"));
    EXPECT_FALSE(s.preview.line_component()->has_svg_image());
    EXPECT_EQ(capture.stop(QStringLiteral("LineComponent")).size(), 1u);
}

TEST(PreviewHex, DoubleClickFiresThePreviewList)
{
    Shown s;
    int fired = 0;
    const orv::Preview *seen = nullptr;
    s.preview.listenerDoubleClick += [&](const orv::Preview *p) {
        ++fired;
        seen = p;
    };
    QWidget *panel = s.preview.widget_preview();
    // Sent straight to the panel, as a double click there is to reach listeners of the preview
    // once, with the preview itself as the argument.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &click);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(seen, &s.preview);
}
