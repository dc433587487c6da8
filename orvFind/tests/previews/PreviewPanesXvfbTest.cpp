// The main window's preview panes on a virtual display, with mouse events through the window: a
// result's hit marks appear only over its own text, a folder that cannot be read says so in the
// listing and in its summary, a program's output shows in the pane its menu came from, and a
// program that fails says how there and in the default preview's test.
#include "LogRecorder.h"
#include "MenuPath.h"
#include "NumberedLines.h"
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"
#include "UnprivilegedHome.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/PanPreview.h"
#include "gui/details/PanPreviewAsc.h"
#include "gui/details/PanStats.h"
#include "gui/details/PanelSearch.h"
#include "gui/details/WinDetails.h"
#include "prog/MapOpenWith.h"
#include "prog/OutputCache.h"

#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"
#include "dir/impl/PreviewDirImpl.h"
#include "gui/previews/LimitedPreviewContainer.h"
#include "gui/previews/PreviewDefault.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/properties/WinProperties.h"
#include "gui/results/PanThumb.h"
#include "gui/results/PanelResults.h"
#include "gui/results/PanelThumbs.h"
#include "gui/win/WinFinder.h"

#include <orv/HexViewer.h>
#include <orv/NumberFormat.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XPanelStacked.h>
#include <orv/XSlider.h>
#include <orv/XTabWidget.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTableWidget.h>
#include <orv/XTextEdit.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTreeViewFiles.h>

#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

class PreviewPanesXvfb : public orvtest::SearchWindowXvfb
{
protected:
    void TearDown() override
    {
        SearchWindowXvfb::TearDown();
        EXPECT_TRUE(win.isNull()) << "the window is gone after the test";
    }

    // The window on folder, shown and active, with no filter switched on.
    void open(const QString &folder) { SearchWindowXvfb::open(folder, QSize(1200, 700)); }

    // A press and release at `at` of the widget, through the window system.
    void click(QWidget *widget, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(win->windowHandle(), button, Qt::NoModifier, widget->mapTo(win, at));
    }
};

// Pixels of the hit colour in the text view as it paints now.
int greenPixels(orv::viewText::XTextView &view)
{
    const QImage shot = view.viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == QColor(Qt::green).rgb() ? 1 : 0;
    return count;
}

// Every row the view holds, as it shows them.
QStringList shownRows(orv::viewText::XTextView &view)
{
    QStringList rows;
    orv::viewText::XTextViewModel *model = view.getTextViewModel();
    for (int r = 0; model && r < model->rowCount(); ++r)
        rows << model->stringAtRow(r);
    return rows;
}

QString firstRows(orv::viewText::XTextView &view)
{
    orv::viewText::XTextViewModel *model = view.getTextViewModel();
    return model && model->rowCount() > 2 ? model->stringAtRow(1) : QString();
}

// Text of more than the few MiB a view loads at once, so that it loads on a worker.
QByteArray largeText(const QByteArray &head, char fill)
{
    QByteArray text = head;
    const QByteArray line = QByteArray(70, fill) + '\n';
    while (text.size() < 6 * 1024 * 1024)
        text += line;
    return text;
}

} // namespace

TEST_F(PreviewPanesXvfb, MarksOfTheNextResultWaitForItsText)
{
    // The hit of a.txt is on its first line; those of b.txt fall on a.txt's second row when laid
    // over a.txt's text.
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), largeText("apple\n", 'a'));
    tree.createFile(QStringLiteral("b.txt"),
                    largeText("one\n" + QByteArray(20, 'b') + " apple apple apple\n", 'b'));
    open(tree.path());
    showContentField();
    type(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
    clickFind();
    ASSERT_TRUE(orvtest::waitFor([&] {
        return win->search_state == 4 && win->stack_top()->isCurrentWidget(win->pageContentResult);
    }));
    orv::XTableViewClassic *table = win->results()->table();
    ASSERT_EQ(table->model()->rowCount(), 2);
    auto rowAt = [&](const QString &name) {
        return table->visualRect(table->model()->index(rowOf(name), 0)).center();
    };
    orv::PreviewAscii *text = textPreview();
    ASSERT_NE(text, nullptr);
    orv::viewText::XTextView &view = text->get_XTextView();

    click(table->viewport(), rowAt(QStringLiteral("a.txt")));
    ASSERT_TRUE(orvtest::waitFor([&] { return !view.isTextPending() && greenPixels(view) > 0; }));
    const QString rowOfA = firstRows(view);
    ASSERT_EQ(rowOfA, QString(70, QLatin1Char('a')));

    // The event reaches the table at once: the load of b.txt can end only in a later turn.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      rowAt(QStringLiteral("b.txt")));
    ASSERT_TRUE(view.isTextPending());
    EXPECT_EQ(firstRows(view), rowOfA) << "the text before stays while b.txt loads";
    EXPECT_EQ(greenPixels(view), 0) << "no mark of b.txt over the text of a.txt";

    ASSERT_TRUE(orvtest::waitFor([&] { return !view.isTextPending(); }));
    EXPECT_EQ(firstRows(view),
              QString(20, QLatin1Char('b')) + QStringLiteral(" apple apple apple"));
    EXPECT_GT(greenPixels(view), 0) << "the marks of b.txt over its own text";
}

// The keys in the result's preview and in its file window: the cursor goes on from hit 1 in
// sight, Shift with a key that moves it selects the lines passed over, drawn as selected, and
// Ctrl+C copies exactly them (without a selection the cursor's line); a selection, by keys or the
// mouse, is also the one a middle click pastes.
namespace {

int cursorLine(orv::viewText::XTextView &view)
{
    const QModelIndex cursor = view.currentIndex();
    return cursor.isValid()
        ? int(view.getTextViewModel()->lineInfoAt(unsigned(cursor.row())).lineNr) + 1
        : -1;
}

bool lineInSight(orv::viewText::XTextView &view, int line)
{
    const QRect row = view.visualRect(view.model()->index(line - 1, 0));
    return view.viewport()->rect().contains(row);
}

// One after the other, from hit 1 on line 67: the cursor moves by lines plus pages of rows.
struct KeyStep
{
    const char *what;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int lines;
    int pages;
    bool selects;
};

const KeyStep kDown = {"Down", {{Qt::Key_Down, Qt::NoModifier}}, 1, 0, false};
const KeyStep kPageDown = {"Page Down", {{Qt::Key_PageDown, Qt::NoModifier}}, 0, 1, false};
const KeyStep kShiftDownTwice = {
    "Shift+Down twice",
    {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
    2,
    0,
    true};

// The steps in the view, which has the focus and shows hit 1 on line 67 of the numbered lines;
// then a line selected with the mouse through its window and pasted into another program's field.
void keysFromTheHit(orv::viewText::XTextView &view, const std::vector<KeyStep> &steps)
{
    ASSERT_EQ(QApplication::focusWidget(), &view);
    ASSERT_TRUE(lineInSight(view, 67));
    const QList<QByteArray> lines = orvtest::numberedLines(200, {67, 120}).split('\n');
    QClipboard *clipboard = QApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    int line = 67;
    for (const KeyStep &step : steps) {
        SCOPED_TRACE(step.what);
        const int page = view.viewport()->height() / view.visualRect(view.currentIndex()).height();
        const int from = line;
        line += step.lines + step.pages * page;
        clipboard->setText(QStringLiteral("before"));
        clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
        for (const auto &[key, modifiers] : step.keys)
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        EXPECT_EQ(cursorLine(view), line);
        EXPECT_TRUE(lineInSight(view, line));
        QString selected;
        for (int l = from; step.selects && l < line; ++l)
            selected += QString::fromUtf8(lines[l - 1]) + QLatin1Char('\n');
        EXPECT_EQ(clipboard->text(QClipboard::Selection),
                  step.selects ? selected : QStringLiteral("before"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), step.selects ? selected : QString::fromUtf8(lines[line - 1]));
        // Drawn as selected: the lines selected, no other.
        const QImage picture = view.viewport()->grab().toImage();
        for (int l = line - page; l <= line + 1; ++l) {
            const QRect row = view.visualRect(view.model()->index(l - 1, 0));
            if (!picture.rect().contains(row))
                continue;
            bool drawn = false;
            for (int x = row.left(); x <= row.right() && !drawn; ++x)
                drawn = picture.pixel(x, row.center().y()) == view.selection_color().rgb();
            EXPECT_EQ(drawn, step.selects && l >= from && l < line) << "line " << l;
        }
    }

    // A drag over the second line in sight selects it for a middle click.
    const int top = view.indexAt(QPoint(4, 4)).row() + 1;
    const QString text = view.getTextViewModel()->stringAtRow(top);
    const QRect row = view.visualRect(view.model()->index(top, 0));
    const QFontMetrics metrics(view.font());
    const int lastX = row.x() + metrics.horizontalAdvance(text.left(text.length() - 1))
        + metrics.horizontalAdvance(text.right(1)) / 2;
    QWidget *window = view.window();
    auto at = [&](int x) {
        return view.viewport()->mapTo(window, QPoint(x, row.center().y()));
    };
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(row.x() + 1));
    QTest::mouseMove(window->windowHandle(), at((row.x() + lastX) / 2));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(lastX));
    EXPECT_EQ(view.getSelectedText(0), text);
    QLineEdit field;
    ASSERT_TRUE(orvtest::showActive(&field));
    QTest::mouseClick(field.windowHandle(), Qt::MiddleButton, Qt::NoModifier,
                      field.rect().center());
    EXPECT_EQ(field.text(), text) << "a middle click pastes another text";
    field.close();
}

} // namespace

TEST_F(PreviewPanesXvfb, KeysGoOnFromTheHitInSightAndCopyWhatIsSelected)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("keys.txt"), orvtest::numberedLines(200, {67, 120}));
    open(tree.path());
    searchContent(QStringLiteral("hit"));
    orv::XTableViewClassic *table = win->results()->table();
    ASSERT_EQ(table->model()->rowCount(), 1);
    orv::viewText::XTextView &view = textPreview()->get_XTextView();
    click(table->viewport(), table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_TRUE(orvtest::waitFor([&] {
        return view.getTextViewModel() && view.verticalScrollBar()->value() > 0
            && lineInSight(view, 67);
    }));
    {
        // The page keys go to the result table until the preview is clicked into.
        SCOPED_TRACE("the preview");
        keysFromTheHit(view, {kDown, kShiftDownTwice});
    }
    orvFinder::WinDetails *details = openFileWindow(0);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(orvtest::showActive(details));
    orv::viewText::XTextView &text = *details->panAsc->textView;
    // The file window gives its text the focus once it shows the hit, and scrolls to it once
    // more before its slider takes the hits' colour.
    ASSERT_TRUE(orvtest::waitFor([&] {
        return text.getTextViewModel() && lineInSight(text, 67)
            && QApplication::focusWidget() == &text && details->panAsc->slider->isEnabled()
            && details->panAsc->slider->styleSheet().contains(QColor(Qt::green).name());
    }));
    SCOPED_TRACE("the file window");
    keysFromTheHit(text, {kDown, kPageDown, kShiftDownTwice});
}

// It gives up root, so that a folder can be closed to it.
TEST_F(PreviewPanesXvfb, AFolderThatCannotBeReadSaysSoInTheListingAndItsSummary)
{
    ASSERT_TRUE(orvtest::dropRootRightsKeepingHome());
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("open/a.txt"), "a\n");
    tree.createFile(QStringLiteral("closed/inner.txt"), "i\n");
    tree.createDir(QStringLiteral("closed/sub"));
    const QString closed = tree.file(QStringLiteral("closed"));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions()));
    struct Restore
    {
        ~Restore()
        {
            QFile::setPermissions(
                path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QString path;
    } restore {closed};
    if (QFileInfo(closed).isReadable())
        GTEST_SKIP() << "folders stay readable for this user";
    open(tree.path());
    orvFinder::PreviewDir *dir = win->current_preview_dir();
    ASSERT_NE(dir, nullptr);
    auto *summary =
        dynamic_cast<orvFinder::PreviewDirSimple *>(dir->impl()->container->previewDirectory());
    ASSERT_NE(summary, nullptr);
    orv::XTreeViewFiles *folders = win->tree();
    // The row of the folder, scrolled into sight as a user scrolls to it.
    auto rowOf = [&](const QString &path) {
        folders->scrollTo(folders->indexFromDir(path));
        return folders->visualRect(folders->indexFromDir(path)).center();
    };
    auto shown = [&](const QString &path) {
        return dir->file_info().absoluteFilePath() == QFileInfo(path).absoluteFilePath()
            && !dir->impl()->is_listing();
    };
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return folders->visualRect(folders->indexFromDir(closed)).isValid(); }));
    const QString said = QStringLiteral("cannot be read: Permission denied");

    click(folders->viewport(), rowOf(closed));
    ASSERT_TRUE(orvtest::waitFor([&] { return shown(closed); }));
    orv::XTableWidget *listing = dir->impl()->table;
    ASSERT_EQ(listing->rowCount(), 1);
    EXPECT_EQ(listing->item(0, 0)->text(), said);
    EXPECT_FALSE(listing->item(0, 0)->flags() & Qt::ItemIsSelectable);
    ASSERT_TRUE(orvtest::waitFor([&] {
        return summary->page_view()->toPlainText().contains(said);
    })) << summary->page_view()->toPlainText().toStdString();
    EXPECT_FALSE(summary->page_view()->toPlainText().contains(QStringLiteral("Subdirs")));

    // The recursive count of the tree above says how many folders it could not read.
    click(folders->viewport(), rowOf(tree.path()));
    ASSERT_TRUE(orvtest::waitFor([&] { return shown(tree.path()); }));
    EXPECT_EQ(listing->rowCount(), 2);
    orvtest::MenuPath deep({orv::xt(QStringLiteral("Deep Info"))});
    click(folders->viewport(), rowOf(tree.path()), Qt::RightButton);
    ASSERT_TRUE(orvtest::waitFor([&] {
        return summary->page_view()->toPlainText().contains(QStringLiteral("Total (recursive)"));
    })) << summary->page_view()->toPlainText().toStdString();
    EXPECT_TRUE(deep.chosen);
    const QString page = summary->page_view()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("1 folder cannot be read: Permission denied")))
        << page.toStdString();
}

// A script that prints one line, as the application of a folder listing's entry with "Show
// Process Output": the line shows in the listing's own text preview, where the menu was opened,
// in the table and in the thumbnails.
TEST_F(PreviewPanesXvfb, ProgramOutputShowsInTheListingTheMenuCameFrom)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("a.txt"), "apple\n");
    tree.createFile(QStringLiteral("b.txt"), "banana\n");
    const QString script = tree.createFile(QStringLiteral("tools/say.sh"),
                                           "#!/bin/sh\necho \"said about $(basename \"$1\")\"\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
    const QString apps = tree.createFile(
        QStringLiteral("tools/apps.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<OVOpenWithInterface>\n"
                       "    <OpenWith name=\"say\" openWith=\"%1\" title=\"Say\" "
                       "flagShowOutput=\"true\" >$(O_PATH)</OpenWith>\n</OVOpenWithInterface>\n")
            .arg(script)
            .toUtf8());
    struct Restore
    {
        ~Restore() { winFinderConfig.openWithConfig = apps; }
        QString apps = winFinderConfig.openWithConfig;
    } restore;
    winFinderConfig.openWithConfig = apps;
    MapOpenWith::instance().clear();
    orvFinder::OutputCache::reset();
    orvFinder::WinFinder::ini();

    open(tree.path());
    orvFinder::PreviewDir *dir = win->current_preview_dir();
    ASSERT_NE(dir, nullptr);
    auto *text = dynamic_cast<orv::PreviewAscii *>(
        dir->impl()->container->preview_by_extension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);
    orv::viewText::XTextView &view = text->get_XTextView();

    // Where each view shows a file: a widget and a point in it, none while it is not there.
    using Spot = std::pair<QWidget *, QPoint>;
    const auto inTable = [&](const QString &name) {
        orv::XTableWidget *listing = dir->impl()->table;
        const QList<QTableWidgetItem *> found = listing->findItems(name, Qt::MatchExactly);
        return found.isEmpty()
            ? Spot()
            : Spot(listing->viewport(), listing->visualItemRect(found[0]).center());
    };
    const auto inThumbs = [&](const QString &name) {
        // A tile takes presses once the grid has announced it.
        for (orvFinder::PanThumb *tile : dir->impl()->grid->visible_tiles())
            if (tile->file().fileName() == name && tile->labelGlass->isVisible()
                && tile->labelGlass->listenerMousePress.size() > 0)
                return Spot(tile->labelGlass, tile->labelGlass->rect().center());
        return Spot();
    };
    const struct
    {
        const char *view;
        int index; // the listing's view: 0 table, 1 thumbnails
        QString file, content;
        std::function<Spot(const QString &)> spot;
    } rows[] = {
        {"table", 0, QStringLiteral("a.txt"), QStringLiteral("apple"), inTable},
        {"thumbnails", 1, QStringLiteral("b.txt"), QStringLiteral("banana"), inThumbs},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.view);
        orvFinder::PreviewDir::on_active_win_view(win, row.index);
        Spot spot;
        ASSERT_TRUE(orvtest::waitFor([&] {
            spot = row.spot(row.file);
            return spot.first != nullptr;
        }));
        click(spot.first, spot.second);
        ASSERT_TRUE(orvtest::waitFor([&] { return shownRows(view).contains(row.content); }))
            << shownRows(view).join('|').toStdString();

        orvtest::MenuPath say({orv::xt(QStringLiteral("Open with ...")), QStringLiteral("Say")});
        click(spot.first, spot.second, Qt::RightButton);
        const QString said = QStringLiteral("said about ") + row.file;
        EXPECT_TRUE(orvtest::waitFor([&] { return shownRows(view).contains(said); }))
            << "the listing's preview shows " << shownRows(view).join('|').toStdString();
        EXPECT_TRUE(say.chosen) << say.missing.join('|').toStdString();
        EXPECT_TRUE(text->widget_preview()->isVisible());
        EXPECT_TRUE(orvFinder::OutputCache::is_output_file_name(text->file_info().fileName()))
            << text->file_info().absoluteFilePath().toStdString();
    }
}

namespace {

// Scripts as the applications of the listing's entries: "Fail" writes to both streams and ends
// with 3 (and is bound to ".dat", for the default preview's "Test"); "Term" is ticked "terminal".
// Each failure says itself where the run was started from.
class FailingPrograms : public PreviewPanesXvfb
{
protected:
    void SetUp() override
    {
        PreviewPanesXvfb::SetUp();
        tree.createFile(QStringLiteral("a.txt"), "apple\n");
        tree.createFile(QStringLiteral("x.dat"), "data\n");
        const QString script =
            tree.createFile(QStringLiteral("tools/fail.sh"),
                            "#!/bin/sh\necho \"said on the output\"\n"
                            "echo \"said on the error output\" >&2\nexit 3\n");
        ASSERT_TRUE(
            QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
        const QString apps = tree.createFile(
            QStringLiteral("tools/apps.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<OVOpenWithInterface>\n"
                           "    <OpenWith name=\"fail\" openWith=\"%1\" title=\"Fail\" "
                           "flagShowOutput=\"true\" >$(O_PATH)</OpenWith>\n"
                           "    <OpenWith name=\"term\" openWith=\"%1\" title=\"Term\" "
                           "flagTerminal=\"true\" flagShowOutput=\"true\" >$(O_PATH)</OpenWith>\n"
                           "    <MapOpenWith>\n        <OW ext=\"dat\" owName=\"fail\" />\n"
                           "    </MapOpenWith>\n</OVOpenWithInterface>\n")
                .arg(script)
                .toUtf8());
        winFinderConfig.openWithConfig = apps;
        MapOpenWith::reload(apps);
        orvFinder::OutputCache::reset();
        orvFinder::WinFinder::ini();

        open(tree.path());
        dir = win->current_preview_dir();
        ASSERT_NE(dir, nullptr);
        text = dynamic_cast<orv::PreviewAscii *>(
            dir->impl()->container->preview_by_extension(QStringLiteral("txt")));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(orvtest::waitFor([&] { return !rowOf(QStringLiteral("a.txt")).isNull(); }));
    }

    void TearDown() override
    {
        PreviewPanesXvfb::TearDown();
        winFinderConfig.openWithConfig = savedApps;
        qputenv("PATH", savedPath);
        if (!savedTerminal.isNull())
            qputenv("TERMINAL", savedTerminal);
    }

    // The centre of a file's row in the listing; null while it is not listed.
    QPoint rowOf(const QString &name) const
    {
        orv::XTableWidget *listing = dir->impl()->table;
        const QList<QTableWidgetItem *> found = listing->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? QPoint() : listing->visualItemRect(found[0]).center();
    }

    // The menu entry chosen on a.txt's row; true once the listing's preview shows line.
    bool runFromTheMenu(const QString &entry, const QString &line)
    {
        orv::XTableWidget *listing = dir->impl()->table;
        orv::viewText::XTextView &view = text->get_XTextView();
        click(listing->viewport(), rowOf(QStringLiteral("a.txt")));
        if (!orvtest::waitFor([&] { return shownRows(view).contains("apple"); }))
            return false;
        orvtest::MenuPath path({orv::xt(QStringLiteral("Open with ...")), entry});
        click(listing->viewport(), rowOf(QStringLiteral("a.txt")), Qt::RightButton);
        const bool shown = orvtest::waitFor([&] { return shownRows(view).contains(line); });
        EXPECT_TRUE(path.chosen) << path.missing.join('|').toStdString();
        return shown;
    }

    const QString stars = QString(67, QLatin1Char('*'));
    const QString savedApps = winFinderConfig.openWithConfig;
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedTerminal = qgetenv("TERMINAL");
    orvtest::TestDir tree;
    orvFinder::PreviewDir *dir = nullptr;
    orv::PreviewAscii *text = nullptr;
};

} // namespace

// The banner with the code, then the output and the error output; a WARNING in the log.
TEST_F(FailingPrograms, FromTheMenuTheExitCodeAndTheErrorOutputShowBesideTheOutput)
{
    orvtest::LogCapture log;
    ASSERT_TRUE(runFromTheMenu(QStringLiteral("Fail"), QStringLiteral("said on the error output")))
        << shownRows(text->get_XTextView()).join('|').toStdString();
    const QStringList shown = shownRows(text->get_XTextView());
    EXPECT_EQ(shown.mid(0, 3), (QStringList {stars, QStringLiteral("*** ERROR: exit code 3"), stars}));
    const int output = shown.indexOf(QStringLiteral("*** Output:"));
    ASSERT_GE(output, 0) << shown.join('|').toStdString();
    EXPECT_EQ(shown.mid(output),
              (QStringList {QStringLiteral("*** Output:"), QStringLiteral("said on the output"),
                            QString(), QStringLiteral("*** Error output:"),
                            QStringLiteral("said on the error output")}))
        << shown.join('|').toStdString();
    log.stop();
    bool warned = false;
    for (const auto &line : log.recorder->atLevel(orv::WARNING))
        warned = warned || line.text.contains(QStringLiteral("with exit code 3"));
    EXPECT_TRUE(warned) << "a WARNING names the exit code";
}

// The terminal that is not on the PATH is named, with the system's reason.
TEST_F(FailingPrograms, ATerminalThatIsNotThereIsNamed)
{
    qunsetenv("TERMINAL");
    qputenv("PATH", tree.createDir(QStringLiteral("bin")).toUtf8());
    const QString reason = QStringLiteral("     Reason: <The terminal x-terminal-emulator: No such "
                                          "file or directory; TERMINAL names the terminal "
                                          "program to use>");
    EXPECT_TRUE(runFromTheMenu(QStringLiteral("Term"), reason))
        << shownRows(text->get_XTextView()).join('|').toStdString();
    EXPECT_TRUE(shownRows(text->get_XTextView())
                    .contains(QStringLiteral("*** ERROR: Failed to Start (file not found, "
                                             "resource error, ...)")));
}

// The default preview's "Test": the same report below its own words.
TEST_F(FailingPrograms, TheDefaultPreviewsTestShowsTheSameReport)
{
    click(dir->impl()->table->viewport(), rowOf(QStringLiteral("x.dat")));
    orvFinder::PreviewDefault *preview = dir->impl()->container->preview_default();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(orvtest::waitFor([&] {
        return preview->widget_preview()->isVisible() && preview->buttonTest->isEnabled();
    }));
    click(preview->buttonTest, preview->buttonTest->rect().center());
    ASSERT_TRUE(orvtest::waitFor([&] {
        return !preview->is_test_running() && preview->editMessage->isVisible()
            && preview->editMessage->toPlainText().startsWith(QStringLiteral("Problems"));
    })) << preview->editMessage->toPlainText().toStdString();
    const QString message = preview->editMessage->toPlainText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Problems OpenWith...\n\n") + stars
                                   + QStringLiteral("\n*** ERROR: exit code 3\n")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\n*** Output:\nsaid on the output\n\n"
                                                "*** Error output:\nsaid on the error output\n")))
        << message.toStdString();
}

namespace {

// The rows of the text view that show pixels of the hit colour.
QList<int> markedRows(orv::viewText::XTextView &view)
{
    const QImage shot = view.viewport()->grab().toImage();
    QList<int> rows;
    orv::viewText::XTextViewModel *model = view.getTextViewModel();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        const QRect row = view.visualRect(model->index(r, 0)).intersected(shot.rect());
        bool marked = false;
        for (int y = row.top(); y <= row.bottom() && !marked; ++y)
            for (int x = row.left(); x <= row.right() && !marked; ++x)
                marked = shot.pixel(x, y) == QColor(Qt::green).rgb();
        if (marked)
            rows << r;
    }
    return rows;
}

// A file put in the place of another, as a checkout does: a new file renamed over it.
void replace(const QString &path, const QByteArray &text)
{
    const QString next = path + QStringLiteral(".next");
    QFile out(next);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    ASSERT_EQ(std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()),
              0);
}

// The rows the view shows, without the empty one after the last line end.
QStringList lines(orv::viewText::XTextView &view)
{
    QStringList rows = shownRows(view);
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QString goneLine(const QString &path)
{
    return QLatin1Char('\'') + path + QStringLiteral("': No such file or directory");
}

} // namespace

// Files removed, renamed and rewritten after a content search and after a search by name, clicked
// as a user clicks their rows: the preview shows each as it is now, its marks only where the term
// stands now, and a file that is gone says so in place of the text shown before.
TEST_F(PreviewPanesXvfb, AResultRowShowsItsFileAsItIsNow)
{
    const QByteArray before = "apple one\napple two\nfiller\n";
    const QByteArray moved = "pear\nplum\nthen an apple\n";
    const QByteArray none = "no fruit here\nnone\n";
    const struct
    {
        const char *name;
        QString file;
        // The change comes while the row is shown (then the same row is clicked again), or before
        // the click that comes from another row.
        bool whileShown;
        std::function<void(const QString &)> change;
        QStringList rows; // empty: the file is gone
        QList<int> marked;
    } cases[] = {
        {"removed",
         QStringLiteral("removed.txt"),
         false,
         [](const QString &p) { ASSERT_TRUE(QFile::remove(p)); },
         {},
         {}},
        {"renamed",
         QStringLiteral("renamed.txt"),
         true,
         [](const QString &p) {
             QFile::remove(p + QStringLiteral(".old"));
             ASSERT_TRUE(QFile::rename(p, p + QStringLiteral(".old")));
         },
         {},
         {}},
        {"replaced, the term further down",
         QStringLiteral("moved.txt"),
         false,
         [&](const QString &p) { replace(p, moved); },
         {QStringLiteral("pear"), QStringLiteral("plum"), QStringLiteral("then an apple")},
         {2}},
        {"rewritten without the term",
         QStringLiteral("none.txt"),
         true,
         [&](const QString &p) {
             QFile out(p);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
             out.write(none);
         },
         {QStringLiteral("no fruit here"), QStringLiteral("none")},
         {}},
    };
    orvtest::TestDir tree;
    open(tree.path());
    orv::PreviewAscii *text = textPreview();
    ASSERT_NE(text, nullptr);
    orv::viewText::XTextView &view = text->get_XTextView();
    orv::XTableViewClassic *table = win->results()->table();
    const auto clickRow = [&](const QString &name) {
        const QModelIndex index = table->model()->index(rowOf(name), 0);
        table->scrollTo(index);
        click(table->viewport(), table->visualRect(index).center());
    };
    const auto shown = [&](const QString &path) {
        return text->file_info().absoluteFilePath() == path && !view.isTextPending()
            && !win->results()->is_searching_again();
    };

    for (const bool byContent : {true, false}) {
        SCOPED_TRACE(byContent ? "content search" : "search by name");
        for (const auto &c : cases)
            tree.createFile(c.file, before);
        tree.createFile(QStringLiteral("other.txt"), "an apple\n");
        if (byContent) {
            searchContent(QStringLiteral("apple"));
        } else {
            backToTheSearchPage();
            type(win->combo_filter_content->lineEdit(), QString());
            clickFind();
            ASSERT_TRUE(waitIdle());
        }
        ASSERT_TRUE(orvtest::waitFor([&] { return rowOf(QStringLiteral("none.txt")) >= 0; }));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QString path = QFileInfo(tree.file(c.file)).absoluteFilePath();
            clickRow(QStringLiteral("other.txt"));
            ASSERT_TRUE(orvtest::waitFor([&] { return shown(tree.file("other.txt")); }));
            if (c.whileShown) {
                clickRow(c.file);
                ASSERT_TRUE(orvtest::waitFor([&] {
                    return shown(path) && shownRows(view).startsWith(QStringLiteral("apple one"));
                })) << shownRows(view).join('|').toStdString();
                if (byContent) {
                    EXPECT_EQ(markedRows(view), (QList<int> {0, 1}));
                }
            }
            c.change(path);
            clickRow(c.file);
            const QStringList rows = c.rows.isEmpty() ? QStringList {goneLine(path)} : c.rows;
            EXPECT_TRUE(orvtest::waitFor([&] { return shown(path) && lines(view) == rows; }))
                << shownRows(view).join('|').toStdString();
            EXPECT_EQ(markedRows(view), byContent ? c.marked : QList<int>());
        }
    }
}

// The details window of a row, opened with a double click: a file gone since the search says so
// on the text page with no hit count, one rewritten shows its new text with the hits found in it,
// and after the file is put in its place while the window is open, its own search, its text, its
// statistics and its dump all show the new file.
TEST_F(PreviewPanesXvfb, TheDetailsWindowShowsItsFileAsItIsNow)
{
    orvtest::TestDir tree;
    const QString gone = tree.createFile(QStringLiteral("gone.txt"), "apple\napple\n");
    const QString moved = tree.createFile(QStringLiteral("moved.txt"), "apple one\napple two\n");
    const QString kept = tree.createFile(QStringLiteral("kept.txt"), "apple\nv0\napple\n");
    open(tree.path());
    searchContent(QStringLiteral("apple"));
    ASSERT_TRUE(orvtest::waitFor([&] { return rowOf(QStringLiteral("kept.txt")) >= 0; }));

    const auto page = [](orvFinder::WinDetails *d) -> orv::viewText::XTextView & {
        return *d->panAsc->textView;
    };
    const auto hits = [](orvFinder::WinDetails *d) {
        return d->panAsc->panSearch[0]->labelHits->text();
    };
    const auto settled = [&](orvFinder::WinDetails *d) {
        return !d->panAsc->is_searching(0) && !page(d).isTextPending();
    };
    const auto clickIn = [](QWidget *widget, const QPoint &at) {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(widget->window(), at));
    };

    ASSERT_TRUE(QFile::remove(gone));
    orvFinder::WinDetails *details = openFileWindow(rowOf(QStringLiteral("gone.txt")));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(orvtest::waitFor([&] {
        return settled(details) && lines(page(details)) == QStringList {goneLine(gone)};
    })) << shownRows(page(details)).join('|').toStdString();
    EXPECT_TRUE(hits(details).isEmpty()) << hits(details).toStdString();
    EXPECT_TRUE(markedRows(page(details)).isEmpty());
    details->close();

    replace(moved, "pear\nthen an apple\n");
    details = openFileWindow(rowOf(QStringLiteral("moved.txt")));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(orvtest::waitFor([&] {
        return settled(details) && hits(details) == QStringLiteral("1")
            && markedRows(page(details)) == QList<int> {1};
    })) << shownRows(page(details)).join('|').toStdString()
        << " " << hits(details).toStdString();
    EXPECT_EQ(lines(page(details)), (QStringList {"pear", "then an apple"}));
    details->close();

    details = openFileWindow(rowOf(QStringLiteral("kept.txt")));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(orvtest::waitFor([&] {
        return settled(details) && markedRows(page(details)) == QList<int> {0, 2};
    })) << shownRows(page(details)).join('|').toStdString();
    const QByteArray next = "v1 pear\nv1 plum\nv1 fig\nv1 kiwi\nv1 lime\n";
    replace(kept, next);

    // The window's own search, typed and clicked as a user does it.
    orvFinder::PanelSearch *panel = details->panAsc->panSearch[0];
    type(panel->comboPattern->lineEdit(), QStringLiteral("v1"));
    clickIn(panel->buttonFind, panel->buttonFind->rect().center());
    EXPECT_TRUE(orvtest::waitFor([&] {
        return settled(details) && hits(details) == QStringLiteral("5")
            && markedRows(page(details)) == QList<int> {0, 1, 2, 3, 4};
    })) << shownRows(page(details)).join('|').toStdString()
        << " " << hits(details).toStdString();
    EXPECT_EQ(lines(page(details)), QString::fromLatin1(next).split('\n', Qt::SkipEmptyParts));

    QTabBar *tabs = details->tabWidget->tabBar();
    const auto showTab = [&](QWidget *tab) {
        clickIn(tabs, tabs->tabRect(details->tabWidget->indexOf(tab)).center());
        return orvtest::waitFor([&] { return details->tabWidget->currentWidget() == tab; });
    };
    ASSERT_TRUE(showTab(details->panStats));
    EXPECT_TRUE(orvtest::waitFor([&] {
        return details->panStats->preview.browser()->toPlainText().contains(
            QString::number(next.size()) + QStringLiteral(" bytes"));
    })) << details->panStats->preview.browser()->toPlainText().toStdString();
    ASSERT_TRUE(showTab(details->panHex));
    const QString dump = details->panHex->preview.line_component()->linePainter.lineText(
        0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(dump.endsWith(QStringLiteral("v1 pear.v1 plum."))) << dump.toStdString();

    // Back on the text page after another checkout: its text and its search's marks are new.
    replace(kept, "v1 only\nnothing\nv1 again\n");
    ASSERT_TRUE(showTab(details->panAsc));
    EXPECT_TRUE(orvtest::waitFor([&] {
        return settled(details) && hits(details) == QStringLiteral("2")
            && markedRows(page(details)) == QList<int> {0, 2};
    })) << shownRows(page(details)).join('|').toStdString()
        << " " << hits(details).toStdString();
    EXPECT_EQ(lines(page(details)), (QStringList {"v1 only", "nothing", "v1 again"}));
}

// The properties window of a row, opened from its menu: "Calculate checksum" on a file gone since
// says why in the checksum's field, and on a file put in its place shows the new file's size and
// date beside its sums.
TEST_F(PreviewPanesXvfb, ThePropertiesWindowSumsTheFileAsItIsNow)
{
    orvtest::TestDir tree;
    const QByteArray next = "a longer apple than before\n";
    const struct
    {
        const char *name;
        QString file;
        std::function<void(const QString &)> change;
        QString sum, size; // the MD5 field and the size field after the calculation
    } cases[] = {
        {"gone", QStringLiteral("gone.txt"),
         [](const QString &p) { ASSERT_TRUE(QFile::remove(p)); },
         QStringLiteral("No such file or directory"), QString()},
        {"replaced", QStringLiteral("replaced.txt"), [&](const QString &p) { replace(p, next); },
         QString::fromLatin1(QCryptographicHash::hash(next, QCryptographicHash::Md5).toHex())
             .toUpper(),
         orv::formatBytes(double(next.size()))},
    };
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4));
    for (const auto &c : cases) {
        QFile made(tree.createFile(c.file, "an apple\n"));
        ASSERT_TRUE(made.open(QIODevice::ReadWrite));
        ASSERT_TRUE(made.setFileTime(old, QFileDevice::FileModificationTime));
    }
    open(tree.path());
    searchContent(QStringLiteral("apple"));
    orv::XTableViewClassic *table = win->results()->table();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QFileInfo(tree.file(c.file)).absoluteFilePath();
        ASSERT_TRUE(orvtest::waitFor([&] { return rowOf(c.file) >= 0; }));
        orvtest::MenuPath properties({orv::xt(QStringLiteral("Properties"))});
        click(table->viewport(),
              table->visualRect(table->model()->index(rowOf(c.file), 0)).center(), Qt::RightButton);
        QPointer<orvFinder::WinProperties> shown;
        ASSERT_TRUE(orvtest::waitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<orvFinder::WinProperties *>(w); p && p->isVisible())
                    shown = p;
            return shown && !shown->isCalculating() && !shown->isTimerActive();
        })) << properties.missing.join('|').toStdString();
        ASSERT_TRUE(orvtest::showActive(shown));
        EXPECT_EQ(shown->lineDate->text(), QStringLiteral("2020/01/02 - 03:04"));

        c.change(path);
        orv::XButton *calc = button(shown, orv::xt(QStringLiteral("Calculate checksum")));
        ASSERT_NE(calc, nullptr);
        QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          calc->mapTo(shown, calc->rect().center()));
        EXPECT_TRUE(orvtest::waitFor([&] {
            return !shown->isCalculating() && shown->lineMd5->text() == c.sum;
        })) << shown->lineMd5->text().toStdString();
        EXPECT_EQ(shown->lineSize->text(), c.size);
        const QFileInfo now(path);
        EXPECT_EQ(shown->lineDate->text(),
                  now.exists() ? now.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"))
                               : QString());
        shown->close();
        EXPECT_TRUE(orvtest::waitDeleted(shown));
    }
}

// The folder the window shows, removed meanwhile: the listing and its summary say it is gone;
// the tree, whose cursor was on it, chooses neither the folder after it nor the one above.
TEST_F(PreviewPanesXvfb, AFolderRemovedWhileShownSaysSo)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("doomed/inner.txt"), "i\n");
    tree.createFile(QStringLiteral("kept/other.txt"), "o\n");
    const QString doomed = QFileInfo(tree.file(QStringLiteral("doomed"))).absoluteFilePath();
    open(doomed);
    orvFinder::PreviewDir *dir = win->current_preview_dir();
    ASSERT_NE(dir, nullptr);
    auto *summary =
        dynamic_cast<orvFinder::PreviewDirSimple *>(dir->impl()->container->previewDirectory());
    ASSERT_NE(summary, nullptr);
    orv::XTableWidget *listing = dir->impl()->table;
    ASSERT_TRUE(orvtest::waitFor([&] {
        return dir->file_info().absoluteFilePath() == doomed && !dir->impl()->is_listing()
            && listing->rowCount() == 1 && listing->item(0, 0)->text() == "inner.txt";
    }));

    ASSERT_TRUE(QDir(doomed).removeRecursively());
    const QString said = goneLine(doomed);
    EXPECT_TRUE(orvtest::waitFor([&] {
        return !dir->impl()->is_listing() && listing->rowCount() == 1
            && listing->item(0, 0)->text() == said;
    })) << (listing->rowCount() ? listing->item(0, 0)->text().toStdString() : "no rows")
        << " " << dir->file_info().absoluteFilePath().toStdString();
    EXPECT_TRUE(orvtest::waitFor([&] {
        return summary->page_view()->toPlainText().contains(said);
    })) << summary->page_view()->toPlainText().toStdString();
}
