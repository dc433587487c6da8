/*
 * Drives a text preview in a shown window and checks what a user gets from it: rows, ruler
 * numbers, painted pixels, notes and clipboard text. A typical test writes a file to a temporary
 * folder, opens it through Shown, which waits until the view reports the load, and then sends keys
 * or clicks or grabs the viewport. Search hits are offset ranges added as marks to a layer of the
 * view's search group; the arrow keys step through the layer handed to set_XRamLayer. The open
 * counter and the size limits are static and outlive a test, so tests compare with the value
 * before or put it back.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "MarkPixels.h"
#include "NumberedLines.h"
#include "QtPrinters.h"
#include "ScriptRows.h"
#include "ShownPreview.h"
#include "TestDir.h"
#include "Unprivileged.h"

#include <orv/PreviewAscii.h>
#include <orv/XMenu.h>
#include <orv/XRamLayer.h>
#include <orv/XRuler.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using orv::PreviewAscii;
using orv::find::XRam;

namespace {

struct Shown : orvtest::ShownPreview<PreviewAscii>
{
    Shown()
        : ShownPreview(QSize(500, 300))
    { }

    orv::viewText::XTextView &view() { return preview.get_XTextView(); }
    // Looked up by type in the widget tree, so it is null when the tree holds no ruler.
    orv::XRuler *ruler() { return preview.widget_preview()->findChild<orv::XRuler *>(); }
    // Opens a file and returns once the view has reported its load. The result is false when
    // open_file refuses, in which case nothing is waited for, or when the wait ends without a
    // report.
    bool openAndWait(const QString &path)
    {
        int loaded = 0;
        // Registered before the opening, because a load may already be finished when open_file
        // returns; a listener added afterwards would miss it.
        const unsigned id = view().listenerFileLoaded += [&loaded](orv::viewText::XTextView *) {
            ++loaded;
        };
        const bool begun = preview.open_file(QFileInfo(path));
        const bool done = begun && orvtest::processUntil([&] { return loaded > 0; });
        // The listener refers to the local counter, so it has to go before this function returns;
        // a later load would otherwise write to a dead variable.
        view().listenerFileLoaded -= id;
        // Handles what is still queued after the load, so that the caller looks at a settled view.
        QCoreApplication::processEvents();
        return done;
    }
    // Collects the display texts of the first rows, which is what the ruler has to paint beside
    // them; a row that continues a wrapped line has an empty text.
    QStringList rulerTexts(int rows)
    {
        QStringList texts;
        orv::XRuler *r = ruler();
        for (int i = 0; i < rows; ++i)
            texts << r->model()->index(i, 0).data(Qt::DisplayRole).toString();
        return texts;
    }
};

} // namespace

TEST(PreviewAscii, NamesSuffixesAndIni)
{
    PreviewAscii preview;
    EXPECT_EQ(preview.name(), QStringLiteral("Text"));
    EXPECT_EQ(preview.type(), QStringLiteral("PreviewAscii"));
    EXPECT_EQ(preview.get_category(), 6u);
    EXPECT_EQ(PreviewAscii::get_text_file_extensions().size(), 73u);
    // The decision rests on the name alone, as neither file is created here. The suffix is matched
    // without regard to case, and a name without a suffix is refused.
    EXPECT_TRUE(preview.can_handle_file(QFileInfo(QStringLiteral("notes.TXT"))));
    EXPECT_FALSE(preview.can_handle_file(QFileInfo(QStringLiteral("README"))));
    EXPECT_TRUE(preview.toString().startsWith(QStringLiteral("Text: can handle '")));

    orvtest::LogCapture capture;
    preview.set_debug(true);
    preview.ini();
    // The second call must leave the widget as it is and do no more than log; the first one logs
    // nothing under this filter.
    preview.ini();
    const std::vector<std::string> lines = capture.stop(QStringLiteral("PreviewAscii"));
    EXPECT_EQ(lines,
              (std::vector<std::string> {"PreviewAscii::set_debug, true",
                                         "PreviewAscii::Impl::ini - already initialized"}));
    EXPECT_EQ(preview.widget_preview()->objectName(), QStringLiteral("PreviewAsc"));
    EXPECT_FALSE(preview.is_ruler());
    // Here no window takes over the widget, so the test deletes it itself.
    delete preview.widget_preview();
}

// A file that is gone says so in place of the text before, which would read as its own.
TEST(PreviewAscii, AMissingFileSaysSoInPlaceOfTheTextBefore)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("a.txt"), QByteArray("alpha\nbeta\n"));
    Shown s;
    ASSERT_TRUE(s.openAndWait(file));
    EXPECT_GE(s.view().model()->rowCount(), 2);
    // The counter is static and may already hold openings from elsewhere, so it is compared with
    // its value before.
    const int before = orv::Preview::open_counter();
    orvtest::LogCapture capture;
    const QString missing = dir.file(QStringLiteral("missing.txt"));
    const QString said =
        QLatin1Char('\'') + missing + QStringLiteral("': No such file or directory");
    // A refused opening still counts as one, and the path still becomes the preview's current
    // file, as the checks below expect.
    EXPECT_FALSE(s.preview.open_file(QFileInfo(missing)));
    EXPECT_EQ(orv::Preview::open_counter(), before + 1);
    EXPECT_EQ(capture.stop(QStringLiteral("PreviewAscii::Impl::open_file")),
              std::vector<std::string> {"PreviewAscii::Impl::open_file, problems loading <<<"
                                        + missing.toStdString() + ">>>, " + said.toStdString()});
    // The message replaces the old text as its one row; neither "alpha" nor "beta" may be left.
    ASSERT_EQ(s.view().model()->rowCount(), 1);
    EXPECT_EQ(s.view().getTextViewModel()->stringAtRow(0), said);
    EXPECT_EQ(s.preview.file_info().absoluteFilePath(), missing);

    // Closes more often than was opened, to show that the counter stops at 0. Had it stood at 1
    // before, it would now be 2, and four closes must end at 0, not at -2.
    for (int i = 0; i < before + 3; ++i)
        s.preview.close_preview();
    EXPECT_EQ(orv::Preview::open_counter(), 0);
    // A closed view may have no model at all or an empty one; both count as no rows.
    EXPECT_EQ(s.view().model() ? s.view().model()->rowCount() : 0, 0);
    EXPECT_EQ(s.ruler()->rowCount(), 0);
}

// It gives up root, so that a file can be closed to it. What the view shows of a file that is
// there but cannot be read, and of an empty one: each says what it is, with no error but the
// refusal's.
TEST(PreviewAscii, AFileThatCannotBeReadSaysSoAndAnEmptyOneIsEmpty)
{
    // The user folders of the run lie side by side in one temporary folder.
    ASSERT_TRUE(orvtest::dropRootRightsKeeping(
        QFileInfo(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))).absolutePath()));
    // Created after root is given up, so that its files belong to the user who now runs the test.
    // An ordinary user may change the permissions of own files only.
    orvtest::TestDir dir;
    const QString before = dir.createFile(QStringLiteral("before.txt"), QByteArray("before\n"));
    const QString closed = dir.createFile(QStringLiteral("closed.txt"), QByteArray("secret\n"));
    // Leaves the owner the right to write but not to read. Root would read the file regardless of
    // these bits, which is why its rights had to go first.
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::WriteOwner));
    const QString link = dir.file(QStringLiteral("link.txt"));
    // Opening the link follows it to the closed file, so it fails for the same reason, but under
    // another path.
    ASSERT_TRUE(QFile::link(closed, link));
    const QString empty = dir.createFile(QStringLiteral("empty.txt"), QByteArray());
    // This message stands without the path, unlike the one for a missing file.
    const QString said = QStringLiteral("cannot be read: Permission denied");
    const struct
    {
        const char *name;
        QString path;
        // What open_file is expected to return. An empty file counts as opened although it has no
        // rows to show.
        bool opened;
        QStringList rows;
        std::vector<std::string> errors;
    } rows[] = {
        {"write-only file", closed, false, {said},
         {"PreviewAscii::Impl::open_file, problems loading <<<" + closed.toStdString()
          + ">>>, " + said.toStdString()}},
        // The link's own name is the one shown.
        {"link to it", link, false, {said},
         {"PreviewAscii::Impl::open_file, problems loading <<<" + link.toStdString() + ">>>, "
          + said.toStdString()}},
        {"empty file", empty, true, {}, {}},
    };
    Shown s;
    // The language table is read at the first translation, before the recording.
    orv::xt(QStringLiteral("cannot be read"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each case starts from a text that is shown, so rows left over from it would be noticed.
        ASSERT_TRUE(s.openAndWait(before));
        // Begins after the good file is loaded, so that it holds the messages of the refused or
        // empty one alone.
        orvtest::LogCapture capture;
        EXPECT_EQ(s.preview.open_file(QFileInfo(row.path)), row.opened);
        QCoreApplication::processEvents();
        capture.stop();
        std::vector<std::string> errors;
        // Picks out the error level; messages of other levels may come and do not matter here.
        for (const auto &line : capture.recorder->atLevel(orv::ERROR))
            errors.push_back(line.text.toStdString());
        EXPECT_EQ(errors, row.errors);
        QStringList shown;
        for (int r = 0; r < s.view().model()->rowCount(); ++r)
            shown << s.view().getTextViewModel()->stringAtRow(r);
        EXPECT_EQ(shown, row.rows);
        // The preview names the file it was asked for even when it could not read it.
        EXPECT_EQ(s.preview.file_info().absoluteFilePath(), row.path);
    }
}

TEST(PreviewAscii, InvalidUtf8AndBinaryFilesOpen)
{
    orvtest::TestDir dir;
    QByteArray binary;
    // As 37 is odd, the products run through all 256 byte values before they repeat. The 4096
    // bytes thus hold each value 16 times, zero bytes and line ends among them.
    for (int i = 0; i < 4096; ++i)
        binary.append(char(i * 37 % 256));
    // 0xC3 announces a two-byte character, but 0x28 cannot continue one, and 0xFF and 0xFE occur
    // nowhere in valid UTF-8. The text around them is plain ASCII.
    const QString invalid = dir.createFile(QStringLiteral("bad.txt"),
                                           QByteArray("ok \xC3\x28 \xFF\xFE end\nline two\n"));
    const QString bin = dir.createFile(QStringLiteral("data.log"), binary);
    Shown s;
    for (const QString &path : {invalid, bin}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(s.openAndWait(path));
        // How the broken bytes are shown is left open: it is enough that there are rows, a picture
        // and some text.
        EXPECT_GE(s.view().model()->rowCount(), 1);
        EXPECT_FALSE(s.view().viewport()->grab().toImage().isNull());
        EXPECT_FALSE(s.view().getText(1000).isEmpty());
    }
}

// A file longer than the rows reach says on the page up to which line it is shown; the note goes
// with the text it belongs to.
TEST(PreviewAscii, AFileShownOnlyInPartSaysWhereItStops)
{
    orvtest::TestDir dir;
    // Each line is 60 letters and a line end, 61 bytes. The long file holds this pair twice, 4 *
    // 61 = 244 bytes.
    const QByteArray lines = QByteArray(60, 'a') + "\n" + QByteArray(60, 'b') + "\n";
    const QString longer = dir.createFile(QStringLiteral("long.txt"), lines + lines);
    const QString shorter = dir.createFile(QStringLiteral("short.txt"), "one\ntwo\n");
    // A file without a line end leaves no place to cut back to, so it stops at the limit itself,
    // after 100 of its 250 bytes.
    const QString noLineEnd = dir.createFile(QStringLiteral("one.txt"), QByteArray(250, 'c'));
    const QString note61 =
        QStringLiteral("Shown up to line 1: the first 61 of the file's 244 bytes");
    // The limit is static and would reach into later tests, so its value is kept and put back at
    // the end.
    const quint64 shownBefore = orv::viewText::XTextViewModel_File::maxShownBytes();
    orv::viewText::XTextViewModel_File::setMaxShownBytes(100);
    Shown s;
    orvtest::LogCapture quiet;
    struct Row
    {
        const char *what;
        quint64 syncLimit; // 0: the rows are cut on a worker
        // An ASSERT that fails in a step leaves just that lambda, so the loop goes on and the
        // limits are still put back below.
        std::function<void()> step;
        QString note;
    };
    const Row rows[] = {
        {"cut", 1000, [&] { ASSERT_TRUE(s.openAndWait(longer)); }, note61},
        {"whole", 1000, [&] { ASSERT_TRUE(s.openAndWait(shorter)); }, QString()},
        {"cut on a worker", 0, [&] { ASSERT_TRUE(s.openAndWait(longer)); }, note61},
        // A missing file says so in place of the text before, and the note goes with that text.
        {"missing", 1000, [&] { s.preview.open_file(QFileInfo(dir.file("gone.txt"))); }, QString()},
        {"text", 1000, [&] { s.preview.set_string(QStringLiteral("typed")); }, QString()},
        {"no line end", 1000, [&] { ASSERT_TRUE(s.openAndWait(noLineEnd)); },
         QStringLiteral("Shown up to line 1: the first 100 of the file's 250 bytes")},
        {"closed", 1000, [&] { s.preview.close_preview(); }, QString()},
    };
    // The steps share one preview and depend on their order: "whole", "missing" and "closed" each
    // follow a step that left a note, so a note that outlived its text would show up.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        orv::viewText::XTextView::setSyncLoadLimit(row.syncLimit);
        row.step();
        EXPECT_EQ(s.preview.shown_note(), row.note);
    }
    // Static like the byte limit, so a value is set again for the tests that follow: 4 MiB.
    orv::viewText::XTextView::setSyncLoadLimit(4 * 1024 * 1024);
    orv::viewText::XTextViewModel_File::setMaxShownBytes(shownBefore);
}

TEST(PreviewAscii, RulerNumbersLinesNotContinuations)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("wrap.txt"),
                                        QByteArray("one\ntwo\nthree\n") + QByteArray(400, 'x')
                                            + QByteArray("\nlast\n"));
    Shown s;
    // Switched on before the file is opened, so that the first rows are already cut to the view's
    // width.
    s.preview.set_wrap(true);
    ASSERT_TRUE(s.openAndWait(file));
    const int rows = s.view().model()->rowCount();
    // The loop below leaves out the first four rows and the last two. With 7 rows it still checks
    // row 4; with 6 it would check nothing.
    ASSERT_GT(rows, 6) << "the long line wraps";
    const QStringList texts = s.rulerTexts(rows);
    EXPECT_EQ(texts.mid(0, 4), (QStringList {"1", "2", "3", "4"}));
    for (int i = 4; i < rows - 2; ++i)
        EXPECT_EQ(texts[i], QString()) << i;
    EXPECT_TRUE(texts.contains(QStringLiteral("5")));
}

// Thirty lines of each script, an empty line after each: every row stands beside its number at
// the ruler's height and paints within it, at the top and at the end of the text, in both styles,
// in a font whose Hebrew and Arabic letters come from a font of another height.
TEST(PreviewAscii, RowsOfEveryScriptStandBesideTheirNumbers)
{
    // The preview is made anew for each font and script, so nothing of one text's rows can
    // influence the next.
    orvtest::forEachScriptInBothStyles([](const QFont &font, const QString &path) {
        Shown s;
        s.preview.set_ruler(true);
        s.preview.set_font(font);
        ASSERT_TRUE(s.openAndWait(path));
        orv::XRuler &ruler = *s.ruler();
        // The ruler may get its rows later than the view. Comparing the two row by row makes sense
        // only once both have the same number.
        ASSERT_TRUE(orvtest::processUntil(
            [&] { return ruler.model()->rowCount() == s.view().model()->rowCount(); }));
        // Faults come back as texts, so a failure prints them instead of a bare false.
        EXPECT_EQ(orvtest::rowFaultsAtTopAndEnd(s.view(), ruler), std::vector<std::string>());
    });
}

TEST(PreviewAscii, RulerVisibilityFiresOnChange)
{
    Shown s;
    std::vector<bool> fired;
    // Should be told of changes alone: setting the ruler on a second time must not fire.
    s.preview.listenerRuler += [&fired](bool on) {
        fired.push_back(on);
    };
    s.preview.set_ruler(true);
    s.preview.set_ruler(true);
    EXPECT_TRUE(s.preview.is_ruler());
    s.preview.set_ruler(false);
    EXPECT_EQ(fired, (std::vector<bool> {true, false}));
}

TEST(PreviewAscii, RendersTheMarkInItsColour)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("m.txt"), QByteArray("one\ntwo\nthree\n"));
    Shown s;
    ASSERT_TRUE(s.openAndWait(file));
    // "one" and its line end take offsets 0 to 3, so "two" lies at 4 to 6, with both ends
    // included.
    XRam hit(4, 6); // "two"
    // The top byte is the opacity. With 0xFF the colour covers the background unmixed, so the
    // pixel can be compared exactly.
    hit.color = 0xFF00FF00;
    s.view().renderer.layerGroupSearch.add_layer(1000, false).add_mark(hit);
    const QImage image = s.view().viewport()->grab().toImage();
    const QRect row = s.view().visualRect(s.view().model()->index(1, 0));
    const QFontMetrics metrics(s.view().font());
    // Close to the top of the row, where the fill of the mark is expected and not the stroke of a
    // letter.
    const int y = row.y() + 1;
    // Three probes fix the mark's extent: one behind the "t", inside it; one three pixels past the
    // end of "two"; and one in the row above.
    EXPECT_EQ(image.pixel(row.x() + metrics.horizontalAdvance(QStringLiteral("t")), y),
              0xFF00FF00u);
    EXPECT_NE(image.pixel(row.x() + metrics.horizontalAdvance(QStringLiteral("two")) + 3, y),
              0xFF00FF00u);
    const QRect first = s.view().visualRect(s.view().model()->index(0, 0));
    EXPECT_NE(image.pixel(first.x() + 2, first.y() + 1), 0xFF00FF00u);
}

TEST(PreviewAscii, ArrowKeysStepThroughTheLayer)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("k.txt"), QByteArray("aa bb cc\n"));
    Shown s;
    ASSERT_TRUE(s.openAndWait(file));
    // Before a layer is set the keys are taken and nothing moves.
    QTest::keyClick(&s.view(), Qt::Key_Right);

    orv::find::XRamLayer &layer = s.view().renderer.layerGroupSearch.add_layer(7, false);
    layer.add_mark(XRam(0, 1));
    layer.add_mark(XRam(3, 4));
    layer.add_mark(XRam(6, 7));
    // Makes index 0 the active mark, from which the steps below are counted.
    layer.set_active_mark_first();
    s.preview.set_XRamLayer(&layer);
    std::vector<int> actives;
    s.view().listenerActiveMark += [&actives](const orv::viewText::XActiveMark &m) {
        EXPECT_EQ(m.layer, 7);
        actives.push_back(m.index);
    };
    QTest::keyClick(&s.view(), Qt::Key_Right);
    QTest::keyClick(&s.view(), Qt::Key_Right);
    QTest::keyClick(&s.view(), Qt::Key_Right);
    QTest::keyClick(&s.view(), Qt::Key_Left);
    // From mark 0 the Right keys reach 1 and 2; the third finds no further mark, stays at 2 and
    // reports it again instead of starting over. Left goes back to 1.
    EXPECT_EQ(actives, (std::vector<int> {1, 2, 2, 1}));
    EXPECT_EQ(layer.active_mark_index(), 1);
}

// Keys in the preview: the cursor is the row the keys move and starts at the hit in sight;
// Shift with a key that moves it selects whole lines from where the keys began, drawn as
// selected, and Ctrl+C copies exactly what is drawn, without a selection the cursor's line.
namespace {

struct Press
{
    // Has no default, unlike the modifiers, so a plain key is written as {Qt::Key_Down} in the
    // table.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeysCase
{
    const char *what;
    // Hit 1 on line 67 in sight, as a search's preview shows it.
    bool hitShown;
    std::vector<Press> keys;
    // The cursor's line afterwards: line, plus pages times the rows a page holds.
    int line;
    int pages;
    // What is selected and Ctrl+C puts on the clipboard then: null for nothing (Ctrl+C copies the
    // cursor's line), kWholeText for all of it.
    const char *selected;
};

// Recognised by its address, not its text: a case has to name this constant, as an equal literal
// elsewhere would be taken for the expected text.
const char kWholeText[] = "the whole text";

constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

const KeysCase kKeysCases[] = {
    {"Down from the hit", true, {{Qt::Key_Down}}, 68, 0, nullptr},
    {"Up from the hit", true, {{Qt::Key_Up}}, 66, 0, nullptr},
    {"Page Down from the hit", true, {{Qt::Key_PageDown}}, 67, 1, nullptr},
    {"Right to hit 2, then Down", true, {{Qt::Key_Right}, {Qt::Key_Down}}, 121, 0, nullptr},
    {"Down twice from the top, no selection",
     false,
     {{Qt::Key_Down}, {Qt::Key_Down}},
     3,
     0,
     nullptr},
    {"Shift+Down twice from the top",
     false,
     {{Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}},
     3,
     0,
     "line 1\nline 2\n"},
    {"Shift+Down twice and Shift+Up",
     false,
     {{Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}, {Qt::Key_Up, kShift}},
     2,
     0,
     "line 1\n"},
    {"Shift+Up above the start",
     false,
     {{Qt::Key_Down}, {Qt::Key_Up, kShift}, {Qt::Key_Up, kShift}},
     1,
     0,
     "line 1\n"},
    {"Shift+Down twice from the hit",
     true,
     {{Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}},
     69,
     0,
     "line 67 hit\nline 68\n"},
    {"Shift+Page Down and Shift+End to the text's end",
     false,
     {{Qt::Key_PageDown, kShift}, {Qt::Key_End, kShift}},
     200,
     0,
     kWholeText},
};

} // namespace

// Runs the table in a fresh window per case, so that cursor, selection and active hit do not carry
// over. After the keys it checks the cursor, then what Ctrl+C copies, and last that the painted
// selection agrees with the copy.
TEST(PreviewAscii, KeysMoveTheCursorFromTheHitInSightAndShiftSelectsLines)
{
    orvtest::TestDir dir;
    const QByteArray text = orvtest::numberedLines(200, {67, 120});
    const QString file = dir.createFile(QStringLiteral("keys.txt"), text);
    for (const KeysCase &c : kKeysCases) {
        SCOPED_TRACE(c.what);
        Shown s;
        orv::viewText::XTextView &view = s.view();
        ASSERT_TRUE(s.openAndWait(file));
        // Gives the selection a colour that the picture can be searched for further down.
        view.set_selection_color(Qt::cyan);
        if (c.hitShown) {
            orv::find::XRamLayer &layer = view.renderer.layerGroupSearch.add_layer(1000, false);
            // The search finds the blank before the word, so the mark begins one offset later, on
            // the "h".
            for (const int at : {text.indexOf(" hit"), text.lastIndexOf(" hit")})
                layer.add_mark(XRam(at + 1, at + 4));
            layer.set_active_mark_first();
            s.preview.set_XRamLayer(&layer);
            // As a search's preview and the file window show their first hit.
            view.scrollToRam(*layer.active_mark());
            ASSERT_GT(view.verticalScrollBar()->value(), 0);
        }
        for (const Press &p : c.keys)
            QTest::keyClick(&view, p.key, p.modifiers);
        const QModelIndex cursor = view.currentIndex();
        ASSERT_TRUE(cursor.isValid());
        // The division drops a row that is cut off: a viewport 290 high with rows of 19 counts as
        // 15 rows.
        const int page = view.viewport()->height() / view.visualRect(cursor).height();
        // Asks the ruler and not the row index, so it also checks that the number beside the
        // cursor is right.
        EXPECT_EQ(s.ruler()->model()->index(cursor.row(), 0).data().toString(),
                  QString::number(c.line + c.pages * page));
        EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(cursor)))
            << "the cursor's line is out of sight";

        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        // The expected copy when nothing is selected.
        const QString cursorLine = view.getTextViewModel()->stringAtRow(cursor.row());
        // Comparing pointers is intended here: null stands for no selection, the address of
        // kWholeText for the entire text, and anything else is the expected text itself.
        if (!c.selected)
            EXPECT_EQ(copied, cursorLine);
        else if (c.selected == kWholeText)
            EXPECT_EQ(copied, QString::fromUtf8(text).trimmed());
        else
            EXPECT_EQ(copied, QString::fromUtf8(c.selected));
        // The rows in sight drawn as selected are the lines copied.
        const QStringList lines = copied.split(QLatin1Char('\n'));
        const QImage picture = view.viewport()->grab().toImage();
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QRect r = view.visualRect(view.model()->index(row, 0));
            // Rows scrolled out of sight have no pixels in the picture, so nothing can be said
            // about them.
            if (!picture.rect().contains(r.center()))
                continue;
            const QString shown = view.getTextViewModel()->stringAtRow(row);
            // One column holding the selection colour is enough for the row to count as selected.
            const bool drawn =
                orvtest::columnsOn(orvtest::columnsWith(picture, r, QColor(Qt::cyan).rgb())) > 0;
            // Without a selection the copy still holds the cursor's line, so the first half of the
            // condition is needed: no row may then be drawn as selected. Matching by text works
            // because the numbered lines differ from each other.
            EXPECT_EQ(drawn, c.selected && lines.contains(shown)) << shown.toStdString();
        }
    }
}

// Wrapping cuts the rows anew: the cursor stays on the line it was on.
TEST(PreviewAscii, TheCursorKeepsItsLineWhenTheRowsAreCutAnew)
{
    orvtest::TestDir dir;
    const QByteArray text = orvtest::numberedLines(200, {67});
    Shown s;
    ASSERT_TRUE(s.openAndWait(dir.createFile(QStringLiteral("wrap.txt"), text)));
    orv::viewText::XTextView &view = s.view();
    const int hit = text.indexOf(" hit") + 1;
    view.scrollToRam(XRam(hit, hit + 3));
    s.preview.set_wrap(true);
    // The rows may be cut anew in the background, and a key pressed before that is done would meet
    // the old ones.
    ASSERT_TRUE(orvtest::processUntil([&] { return !view.isBusy(); }));
    QTest::keyClick(&view, Qt::Key_Down);
    // Compared by text, since wrapping may change the row index at which a line stands.
    EXPECT_EQ(view.getTextViewModel()->stringAtRow(view.currentIndex().row()),
              QStringLiteral("line 68"));
}

TEST(PreviewAscii, CtrlClickActivatesTheFirstLayersHit)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("c.txt"), QByteArray("abcdefghij\n"));
    Shown s;
    ASSERT_TRUE(s.openAndWait(file));
    auto &group = s.view().renderer.layerGroupSearch;
    // This mark covers characters 2 to 5 and the next one 4 to 8, so "e" at 4 and "f" at 5 lie in
    // both.
    group.add_layer(1, false).add_mark(XRam(2, 5));
    group.add_layer(2, false).add_mark(XRam(4, 8));
    std::vector<int> layers;
    s.preview.listenerActiveLayer += [&layers](int id) {
        layers.push_back(id);
    };
    const QRect row = s.view().visualRect(s.view().model()->index(0, 0));
    const QFontMetrics metrics(s.view().font());
    // Character 4 lies in both marks: the first layer of the group wins.
    const QPoint onE(row.x() + metrics.horizontalAdvance(QStringLiteral("abcd")) + 2,
                     row.center().y());
    QTest::mouseClick(s.view().viewport(), Qt::LeftButton, Qt::ControlModifier, onE);
    ASSERT_EQ(layers, std::vector<int> {1});
    EXPECT_EQ(group.layer_by_ID(1).active_mark_index(), 0);
    // -1 means that no mark is active: the second layer stays untouched although the click was
    // inside its mark too.
    EXPECT_EQ(group.layer_by_ID(2).active_mark_index(), -1);
    // Outside every hit nothing changes.
    const QPoint onJ(row.x() + metrics.horizontalAdvance(QStringLiteral("abcdefghi")) + 2,
                     row.center().y());
    QTest::mouseClick(s.view().viewport(), Qt::LeftButton, Qt::ControlModifier, onJ);
    // "j" is character 9, just behind the last mark, which ends at 8. The count stays at the one
    // call of the first click.
    EXPECT_EQ(layers.size(), 1u);
}

TEST(PreviewAscii, ContextMenuEntries)
{
    Shown s;
    s.preview.set_string(QStringLiteral("some text"));
    // Starts with a text no selection would give, so that an empty selection passed in can be told
    // from a callback that was not run.
    QString seen = QStringLiteral("unset");
    // The callback adds its entry to the menu being built and is given the selected text. Its
    // entry comes last, behind a separator.
    s.preview.add_extra_context_menu_web_search([&seen](orv::XMenu &menu, const QString &sel) {
        seen = sel;
        menu.createAction(QStringLiteral("Search"));
    });
    orv::XMenu *menu = s.preview.create_context_menu();
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // No selection: the menu starts with "Copy all".
    EXPECT_EQ(texts, (QStringList {"Copy all", "-", "Wrap Lines", "-", "Search"}));
    // Separators count as actions too, so index 2 is "Wrap Lines".
    EXPECT_TRUE(menu->actions()[2]->isCheckable());
    EXPECT_EQ(seen, QString());
    // create_context_menu leaves the menu to its caller, who has to delete it.
    delete menu;
}
