// Every window read in the standard and the dark style on a virtual display: each text's colour
// against what it stands on (also under the mouse, selected and checked), image buttons that look
// as enabled or disabled as they are, log rows whose selection and mouse row stand apart from the
// levels' colours, and the current hit's frame over a marked line.
#include "../details/DetailsFixture.h"
#include "MarkPixels.h"
#include "OnModal.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"
#include "TextContrast.h"
#include "WindowOnScreen.h"

#include "gui/apps/WinTreeEditorApps.h"
#include "gui/apps/XTreeViewGNodes.h"
#include "gui/bookmarks/DiaBookmark.h"
#include "gui/bookmarks/DiaEditBookmarks.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/details/PanPreview.h"
#include "gui/history/DiaHistory.h"
#include "gui/lang/DiaAddLang.h"
#include "gui/lang/WinLang.h"
#include "gui/previews/DiaExecFile.h"
#include "gui/previews/DiaSelectFile.h"
#include "gui/properties/WinProperties.h"
#include "gui/start/DiaFirstMessage.h"
#include "gui/win/FilterDescription.h"

#include <orv/AppenderGui.h>
#include <orv/Config_XLogWindow.h>
#include <orv/DiaOrvEnv.h>
#include <orv/DiaOrvState.h>
#include <orv/HexViewer.h>
#include <orv/KernelGUI.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/LoggerComponent.h>
#include <orv/RendererModelLogMessages.h>
#include <orv/WindowMessage.h>
#include <orv/XBox.h>
#include <orv/XBoxInput.h>
#include <orv/XBrowserWindow.h>
#include <orv/XDiaOrvControl.h>
#include <orv/XListView.h>
#include <orv/XLogWindow.h>
#include <orv/XScrollPane.h>
#include <orv/XStatsWindow.h>
#include <orv/XTabWidget.h>
#include <orv/XTextView.h>

#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>
#include <functional>

namespace {

using orvtest::TextContrasts;

constexpr double kTextContrast = 4.5;
// What must stand out from its background without being text: an icon, a frame.
constexpr double kShapeContrast = 3.0;

// Each case in the style of its parameter, applied as the program's start applies it.
class ContrastXvfb : public orvtest::SearchWindowXvfb,
                     public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        qputenv("ORVSTYLE", GetParam());
        orv::KernelGUI::kernelGui().setupOrvStyle();
        ASSERT_EQ(orv::KernelGUI::isOrvStyleDark(), QByteArray(GetParam()) == "dark");
    }

    // A text file with hits of "needle" on a few lines, in a folder of its own.
    QString folderWithHits()
    {
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "line " + QByteArray::number(i) + (i % 4 == 0 ? " needle here\n" : " plain\n");
        dir.createFile("hits.txt", text);
        dir.createFile("other.txt", "no such word\n");
        return dir.path();
    }

    orvtest::TestDir dir;
};

// What was posted on the way delivered: layouts of pages just shown, repaints.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void showWindow(QWidget *w)
{
    ASSERT_TRUE(orvtest::showActive(w));
    settle();
}

// The window's picture in build/artifacts, named after the style.
void keep(QWidget *window, const char *name)
{
#ifdef ORV_ARTIFACTS_DIR
    QDir().mkpath(QStringLiteral(ORV_ARTIFACTS_DIR));
    const QString file = QStringLiteral(ORV_ARTIFACTS_DIR "/contrast-%1-%2.png")
                             .arg(orv::KernelGUI::isOrvStyleDark() ? "dark" : "standard", name);
    EXPECT_TRUE(window->grab().save(file));
#else
    Q_UNUSED(window);
    Q_UNUSED(name);
#endif
}

// The mouse moved over the widget through the display, as the user moves it.
bool hover(QWidget *w, QPoint at)
{
    QTest::mouseMove(w, at);
    const bool under = orvtest::waitFor([w] { return w->underMouse(); }, 5000);
    settle();
    return under;
}

// Reads the popup menu that action opens, each entry with and without the mouse over it.
void readPopup(TextContrasts &texts, const QString &state, const std::function<void()> &action)
{
    bool read = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (read || !menu || !menu->isVisible())
            return;
        read = true;
        texts.readMenu(menu, state);
        menu->close();
    });
    tick.start(20);
    QTimer::singleShot(0, action);
    EXPECT_TRUE(orvtest::waitFor([&] { return read; }, 5000)) << "no menu: " << state.toStdString();
}

void readEachTab(TextContrasts &texts, QWidget *window, QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle();
        texts.read(window, QStringLiteral("tab ") + tabs->tabText(i));
    }
}

void expectReadable(const TextContrasts &texts)
{
    EXPECT_GT(texts.readings.size(), 50u) << "the windows' texts were not found";
    for (const orvtest::TextReading &r : texts.below(kTextContrast))
        ADD_FAILURE() << r.where.toStdString() << ": " << r.ratio;
}

// Far enough apart in some channel to tell the two colours apart at a glance.
bool apart(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))})
        >= 40;
}

// The log window with a line of each level, the last line selected and the mouse over the first
// one: every line's text, the buttons and each line's own window read, and the selected line and
// the line under the mouse look like no level's line.
void readLogWindow(TextContrasts &texts)
{
    using orv::Config_XLogWindow;
    if (!orv::Logger::getLogger().getAppenderGUI())
        orv::Logger::getLogger().addAppender(orv::createAppenderGui());
    orv::XNode *tools = orv::KernelGUI::kernelGui().getCreateNodeXTools(QString());
    orv::XLogWindow *log =
        orv::XLogWindow::fromNode(tools->getCreateNode("AppenderGUI", QString(), nullptr));
    ASSERT_NE(log, nullptr);
    orv::ModelLogMessageGui &model =
        static_cast<orv::AppenderGui *>(orv::createAppenderGui())->model;
    model.clearMessages();
    model.setPause(false);
    const unsigned levels[] = {orv::FATAL, orv::ERROR,    orv::WARNING, orv::INFO,     orv::DEBUG,
                               orv::TEST,  orv::COMMAND,  orv::REQUEST, orv::RESPONSE, orv::EVENT,
                               orv::STATE, orv::DESTRUCT, orv::INFO};
    unsigned number = 0;
    for (unsigned level : levels) {
        auto *msg = new orv::LogMessageString(QStringLiteral("a line of the level %1").arg(level));
        msg->setLogLevel(level);
        msg->setNumber(++number);
        model.addMessage(msg);
    }
    const int selected = int(std::size(levels)) - 1;
    model.selectRange(selected, selected, true);
    log->resize(1200, 600);
    showWindow(log);
    orv::XLogWindow::setPause(true);
    texts.read(log, QStringLiteral("paused"));
    keep(log, "log-window");
    orv::XLogWindow::setPause(false);

    orv::RendererModelLogMessages *rows = log->getLoggerComponent()->getScrollLogger();
    rows->getScrollPane()->updateScrollDimension();
    rows->getScrollPane()->scrollToPosV(0);
    const int height = int(log->getConfig().lineHeight);
    auto rowRect = [&](int row) {
        return QRect(10, 10 + row * height, rows->width() - 20, height);
    };
    ASSERT_TRUE(hover(rows, rowRect(0).center()));
    rows->repaint();
    const QImage page = orvtest::windowPart(rows);
    texts.at(QStringLiteral("log window"));
    std::vector<QRgb> levelColours;
    for (int row = 0; row < selected + 1; ++row) {
        // Right of the marks at the line's start; a pixel row inside the lines between rows.
        const QRect inside = rowRect(row).adjusted(22, 1, 0, -1);
        const QString what = row == 0 ? QStringLiteral("the line under the mouse")
            : row == selected         ? QStringLiteral("the selected line")
                                      : QStringLiteral("a line of level %1").arg(levels[row]);
        texts.add(what, orvtest::areaContrast(page, inside));
        if (row != 0 && row != selected)
            levelColours.push_back(orvtest::commonColour(page, inside));
    }
    const Config_XLogWindow &config = log->getConfig();
    levelColours.push_back(config.colors[Config_XLogWindow::BG_FATAL].rgb());
    const QRgb mouseRow = orvtest::commonColour(page, rowRect(0).adjusted(22, 1, 0, -1));
    const QRgb selectedRow = orvtest::commonColour(page, rowRect(selected).adjusted(22, 1, 0, -1));
    for (QRgb level : levelColours) {
        EXPECT_TRUE(apart(selectedRow, level))
            << "the selected line looks like a level's line: " << std::hex << selectedRow << " "
            << level;
        EXPECT_TRUE(apart(mouseRow, level))
            << "the line under the mouse looks like a level's line: " << std::hex << mouseRow << " "
            << level;
    }
    // Each line's own window, tinted with its level's colour.
    for (int row = 0; row < selected; ++row) {
        log->show_log_message(model.messageAt(row));
        orv::WindowMessage *message = nullptr;
        ASSERT_TRUE(orvtest::waitFor([&] {
            message = log->findChild<orv::WindowMessage *>();
            return message && message->isVisible();
        }));
        settle();
        texts.read(message, QStringLiteral("level %1").arg(levels[row]));
        delete message;
    }
    log->hide();
    model.clearMessages();
}

// The lines of the file window's hex page, the first one under the mouse.
void readHexRows(TextContrasts &texts, orvFinder::WinDetails *details)
{
    details->tabWidget->setCurrentWidget(details->panHex);
    settle();
    auto *hex = details->findChild<orv::hexViewer::LineComponent *>();
    ASSERT_NE(hex, nullptr);
    const orv::hexViewer::LinePainter &lines = hex->linePainter;
    auto rowRect = [&](int row) {
        return QRect(lines.marginLeft, lines.marginTop + row * (lines.rowHeight + lines.rowSpacing),
                     hex->width() - lines.marginLeft - lines.marginRight, lines.rowHeight);
    };
    ASSERT_TRUE(hover(hex, rowRect(0).center()));
    hex->repaint();
    const QImage page = orvtest::windowPart(hex);
    texts.at(QStringLiteral("hex page"));
    for (int row = 0; row < 4; ++row)
        texts.add(row == 0 ? QStringLiteral("the line under the mouse") : QStringLiteral("a line"),
                  orvtest::areaContrast(page, rowRect(row).adjusted(2, 1, -2, -1)));
}

// The image buttons (an icon, no text) of the window: the icon's strongest pixel against the
// button's face.
std::vector<std::pair<orv::XButton *, double>> imageButtons(QWidget *window)
{
    std::vector<std::pair<orv::XButton *, double>> out;
    for (orv::XButton *b : window->findChildren<orv::XButton *>()) {
        if (!b->isVisible() || b->icon().isNull() || !b->text().isEmpty())
            continue;
        const QRect icon(b->rect().center()
                             - QPoint(b->iconSize().width(), b->iconSize().height()) / 2,
                         b->iconSize());
        out.emplace_back(b, orvtest::areaContrast(orvtest::windowPart(b), icon));
    }
    return out;
}

} // namespace

// The main window's pages, its preview, its filter menu, the file window of a result with its
// pages, the configuration dialog and the properties window.
TEST_P(ContrastXvfb, MainWindowAndWhatItOpensRead)
{
    TextContrasts texts;
    open(folderWithHits(), QSize(1400, 900));
    texts.read(win, QStringLiteral("search page"));
    readPopup(texts, QStringLiteral("filter menu"), [this] { win->show_filter_menu(); });
    QToolTip::showText(win->buttonFind->mapToGlobal(QPoint(4, 4)), win->buttonFind->toolTip(),
                       win->buttonFind);
    QWidget *tip = nullptr;
    ASSERT_TRUE(orvtest::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = w;
        return tip != nullptr;
    }));
    texts.read(tip, QStringLiteral("a tool tip"));
    QToolTip::hideText();

    searchContent(QStringLiteral("needle"));
    const int row = rowOf(QStringLiteral("hits.txt"));
    ASSERT_GE(row, 0);
    orv::XTableViewClassic *table = win->results()->table();
    const QRect first = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    ASSERT_TRUE(orvtest::waitFor([&] { return textPreview() != nullptr; }));
    ASSERT_TRUE(hover(table->viewport(), first.translated(0, first.height()).center()));
    texts.read(win, QStringLiteral("result page, a row selected, the mouse over another"));
    keep(win, "result-page");

    win->set_view_mode(2);
    settle();
    texts.read(win, QStringLiteral("result page, thumbnails"));
    win->set_view_mode(0);
    win->cycle_tree_view();
    settle();
    texts.read(win, QStringLiteral("result page, tree with details"));

    orvFinder::WinDetails *details = openFileWindow(row);
    ASSERT_NE(details, nullptr);
    readEachTab(texts, details, details->tabWidget);
    readHexRows(texts, details);
    details->close();

    // Back on the search page with every filter row and regular expressions on.
    win->on_escape_key();
    ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_filter_content->isVisible(); }));
    win->filter_flags.set_flag(orvFinder::FILTER_PATTERN | orvFinder::FILTER_NOT_PATTERN
                                   | orvFinder::FILTER_TIME | orvFinder::FILTER_SIZE,
                               true, true);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_not_pattern->isVisible(); }));
    win->combo_pattern->setEditText(QStringLiteral("*.txt"));
    win->combo_not_pattern->setEditText(QStringLiteral("*.o"));
    win->editSize1->setText(QStringLiteral("10"));
    win->flag_regex = true;
    settle();
    texts.read(win, QStringLiteral("search page, every filter row, regular expressions"));
    keep(win, "search-page");

    orvFinder::DiaOrvFinderConfig config(nullptr);
    config.setup(WinFinderConfig());
    config.setBounds(50, 50, 900, 700);
    showWindow(&config);
    readEachTab(texts, &config, config.tabs());
    QTabBar *tabs = config.tabs()->tabBar();
    config.tabs()->setCurrentIndex(0);
    ASSERT_TRUE(hover(tabs, tabs->tabRect(1).center()));
    texts.readOne(tabs, QStringLiteral("a tab under the mouse"));
    for (orv::XButton *b : config.findChildren<orv::XButton *>())
        if (b->isVisible() && !b->text().isEmpty() && hover(b, b->rect().center()))
            texts.readOne(b, QStringLiteral("a button under the mouse"));
    config.reject();

    orv::XNode node;
    orvFinder::WinProperties properties;
    properties.setup(&node, false);
    properties.set_file(QFileInfo(dir.path() + QStringLiteral("/hits.txt")));
    showWindow(&properties);
    texts.read(&properties);
    properties.close();

    expectReadable(texts);
}

// The dialogs and tool windows: history, bookmarks, the language editor and its new-language
// box, the applications editor, the first-start page, a registered program's state box, the log
// window and a line's own window, the control, environment, help and statistics windows, the
// run and file dialogs, an input box and a message box.
TEST_P(ContrastXvfb, DialogsAndToolWindowsRead)
{
    TextContrasts texts;
    {
        orvFinder::DiaHistory history;
        history.setup({QStringLiteral("Alma"), QStringLiteral("Bertram"),
                       QStringLiteral("J\u00f6rg"), QStringLiteral("Lotte")});
        showWindow(&history);
        texts.read(&history);
        history.list_view()->select_row(1);
        texts.read(&history, QStringLiteral("a row selected"));
        keep(&history, "history-editor");
    }
    {
        const std::vector<Bookmark> marks = {{QStringLiteral("Home"), QDir::homePath()},
                                             {QStringLiteral("Temp"), QDir::tempPath()}};
        Bookmarks::to_tree(Bookmarks::instance(), marks);
        orvFinder::DiaEditBookmarks edit(nullptr);
        edit.setup();
        showWindow(&edit);
        edit.view()->select_row(0);
        texts.read(&edit, QStringLiteral("a row selected"));
        orvFinder::DiaBookmark one(nullptr);
        one.setup(marks.front());
        showWindow(&one);
        texts.read(&one);
        Bookmarks::to_tree(Bookmarks::instance(), {});
    }
    {
        std::unique_ptr<orv::XNode> table(orv::XNode::parseString(
            QStringLiteral("<GUI><Message><en>Cancel</en><de>Abbruch</de></Message>"
                           "<Message><en>Language</en><de>Sprache</de></Message></GUI>")));
        ASSERT_TRUE(table);
        orvFinder::WinLang lang;
        lang.setAttribute(Qt::WA_DeleteOnClose, false);
        lang.set_lang_root(table.get());
        lang.setBounds(50, 50, 800, 500);
        showWindow(&lang);
        texts.read(&lang);
    }
    {
        winFinderConfig.openWithConfig =
            dir.createFile("apps.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<OVOpenWithInterface>"
                           "<OpenWith name=\"less\" openWith=\"/usr/bin/less\" title=\"Less\" "
                           ">$(O_PATH)</OpenWith>"
                           "<Menu title=\"Tools\" ><OpenWith name=\"wc\" openWith=\"wc\" /></Menu>"
                           "</OVOpenWithInterface>\n");
        winFinderConfig.flagConfirmQuit = false;
        QPointer<orvFinder::WinTreeEditorApps> apps = new orvFinder::WinTreeEditorApps();
        apps->setup(orvFinder::getCreateNodeGuiApps());
        apps->resize(900, 600);
        showWindow(apps);
        apps->tree_view()->select_node(apps->model().root_node()->children.front());
        settle();
        texts.read(apps, QStringLiteral("an entry selected"));
        QTreeView *tree = apps->tree_view();
        const QModelIndex second = tree->model()->index(1, 0);
        for (const QModelIndex &index : {tree->currentIndex(), second})
            if (hover(tree->viewport(), tree->visualRect(index).center()))
                texts.read(apps, QStringLiteral("an entry selected, the mouse over an entry"));
        keep(apps, "applications-editor");
        QWidget other;
        other.resize(200, 100);
        showWindow(&other);
        texts.read(apps, QStringLiteral("an entry selected, another window active"));
        delete apps.data();
    }
    {
        qputenv("ORVFINDER_VERSION", "1.00.20");
        orvFinder::DiaFirstMessage first;
        first.setup();
        showWindow(&first);
        texts.read(&first);
        keep(&first, "first-start");
    }
    {
        orv::StartTestParameter parameters;
        parameters.program = QStringLiteral("/opt/orvFind");
        parameters.command = QStringLiteral("winView");
        const QString error =
            QStringLiteral("[000011] [ERROR] EXIT_ORV_ERROR 6 - 'argument problem'");
        orv::DiaOrvState state;
        state.setInfos(parameters, {QStringLiteral("[000008] [DEBUG] missing --file"), error},
                       {error}, 6);
        state.resize(1000, 600);
        showWindow(&state);
        texts.read(&state);
        for (QListWidget *list : state.findChildren<QListWidget *>())
            list->setCurrentRow(0);
        texts.read(&state, QStringLiteral("rows selected"));
        keep(&state, "state-box");
    }
    readLogWindow(texts);
    {
        orv::XDiaOrvControl control(nullptr);
        showWindow(&control);
        readEachTab(texts, &control, control.findChild<QTabWidget *>());
    }
    {
        orv::DiaOrvEnv environment(nullptr);
        environment.resize(600, 700);
        showWindow(&environment);
        texts.read(&environment);
    }
    {
        orv::XBrowserWindow *help = orv::XBrowserWindow::showHelp(
            nullptr, orvFinder::WindowBase::help_page(), QString(),
            QStringLiteral("About Orvane Vireve"), orv::XBrowserWindow::BUTTONS_OK, true);
        ASSERT_NE(help, nullptr);
        help->resize(1000, 800);
        showWindow(help);
        texts.read(help);
        help->close();
    }
    {
        orv::XStatsWindow::set_show(true);
        ASSERT_NE(orv::XStatsWindow::getWindow(), nullptr);
        showWindow(orv::XStatsWindow::getWindow());
        texts.read(orv::XStatsWindow::getWindow());
        orv::XStatsWindow::hideWin();
    }
    {
        orvFinder::DiaAddLang add(nullptr);
        showWindow(&add);
        texts.read(&add);
    }
    {
        orv::XNode node;
        orvFinder::DiaExecFile exec;
        exec.setup(QFileInfo(dir.createFile("run.sh", "echo hello\n")), &node);
        showWindow(&exec);
        texts.read(&exec);
        orvFinder::DiaSelectFile select;
        select.setup(&node);
        select.resize(1000, 600);
        showWindow(&select);
        texts.read(&select);
    }
    {
        orv::XBox::setPrintedFormAllowed(false);
        orvtest::OnModal<QInputDialog> input([&](QInputDialog &d) {
            texts.read(&d);
            d.reject();
        });
        orv::XBoxInput::get_text(nullptr, QStringLiteral("Edit History"), QStringLiteral("Alma"),
                                 QString());
        EXPECT_TRUE(input.shown);
        orvtest::OnModal<QMessageBox> box([&](QMessageBox &b) {
            texts.read(&b);
            b.close();
        });
        orv::XBox::warn(nullptr, QStringLiteral("Restart"),
                        QStringLiteral("Some options will work only after restart!"));
        EXPECT_TRUE(box.shown);
        orv::XBox::setPrintedFormAllowed(true);
    }

    expectReadable(texts);
}

// The main window's image buttons: an enabled one's icon stands out from its face, a disabled
// one's is faded well below that; the same button disabled fades its icon.
TEST_P(ContrastXvfb, ImageButtonsLookAsEnabledAsTheyAre)
{
    open(folderWithHits(), QSize(1400, 900));
    ASSERT_FALSE(win->navigationBar->buttonBack->isEnabled()) << "a new window has no history";
    int disabled = 0;
    for (const auto &[button, contrast] : imageButtons(win)) {
        SCOPED_TRACE(button->toolTip().toStdString());
        if (button->isEnabled()) {
            EXPECT_GE(contrast, kShapeContrast) << "looks disabled";
        } else {
            EXPECT_LT(contrast, 2.0) << "looks enabled";
            ++disabled;
        }
    }
    EXPECT_GE(disabled, 2) << "back and forward";
    orv::XButton *tree =
        orvtest::buttonByTip(win, QStringLiteral("Tree Views (Normal, Details, No Tree)"));
    ASSERT_NE(tree, nullptr);
    auto iconOf = [tree] {
        for (const auto &[button, contrast] : imageButtons(tree->parentWidget()))
            if (button == tree)
                return contrast;
        return 0.0;
    };
    const double enabled = iconOf();
    tree->setEnabled(false);
    const double faded = iconOf();
    tree->setEnabled(true);
    EXPECT_LT(faded * 2, enabled) << "the same button disabled";
}

// A content search in paragraph scope marks each hit's term and the line it matched in, in one
// colour: at every step the current hit's frame shows, also where it lies inside a marked line.
TEST_P(ContrastXvfb, CurrentHitFrameShowsOverAMarkedLine)
{
    const QByteArray text = "static void a(void)\n{\n\tspin_lock_irqsave(&l, f);\n\tx = 1;\n}\n\n"
                            "static void c(void)\n{\n\ty = spin_lock_irqsave(&k, h); "
                            "spin_lock_irqsave(&k, h);\n}\n";
    const QString query = QStringLiteral("spin_lock_irqsave{w} & ~raw_spin{i}");
    orvtest::TextPage page(text);
    page.page->update_search_results(page.result(query), orvtest::filterFor(query), 0);
    const unsigned id = orvFinder::PanPreviewAsc::firstLayerId;
    ASSERT_TRUE(orvtest::waitFor([&] { return page.hasLayer(id) && page.layer(id).size() > 0; }));
    orv::find::XRamLayer &layer = page.layer(id);
    bool insideALine = false;
    for (const orv::find::XRam &term : layer)
        for (const orv::find::XRam &line : layer)
            insideALine |= term.id != line.id && line.start <= term.start && term.end <= line.end;
    ASSERT_TRUE(insideALine) << "no hit inside a marked line";
    QWidget *port = page.page->textView->viewport();
    page.page->on_mark_to_top(true);
    for (int step = 0; step < int(layer.size()); ++step) {
        SCOPED_TRACE(step);
        const int current = layer.active_mark_index();
        ASSERT_GE(current, 0);
        const QImage shown = port->grab().toImage();
        layer.clear_active_mark();
        const QImage without = port->grab().toImage();
        layer.set_active_mark_index(unsigned(current));
        // The frame: the pixels it changes, where they stand out from what lies under them.
        int framed = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                framed += orvtest::contrastRatio(shown.pixel(x, y), without.pixel(x, y))
                    >= kShapeContrast;
        EXPECT_GE(framed, 2 * page.page->textView->fontMetrics().height()) << "no frame";
        page.page->on_mark_increment(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ContrastXvfb, ::testing::Values("standard", "dark"),
                         [](const auto &info) { return std::string(info.param); });
