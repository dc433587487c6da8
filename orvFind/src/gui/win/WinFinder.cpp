#include "gui/win/WinFinder.h"

#include "dir/PreviewDir.h"
#include "gui/apps/WinTreeEditorApps.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/WinDetails.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/properties/WinProperties.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinderTexts.h"
#include "gui/win/WinTray.h"
#include "prog/XAppRunner.h"

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Preview.h>
#include <orv/PreviewHex.h>
#include <orv/Replacer.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XSplitter.h>
#include <orv/XStatusBar.h>
#include <orv/XStringStream.h>
#include <orv/XTextView.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QThreadPool>

namespace orvFinder {

namespace {

orv::XNode *gui_child(const QString &name)
{
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    if (!app)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nApp == NULL"));
    return app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
        ->getCreateNode(name, QString(), nullptr);
}

template<typename T>
T *require(T *component)
{
    if (!component)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("component == NULL"));
    return component;
}

// How long a quit waits for the pool's workers once they were told to stop: ten times what a
// stop may take, so that one worker that does not listen cannot hold the quit.
constexpr int quitPoolWaitMs = 1000;

} // namespace

orv::XNode *getCreateNodeGuiApps()
{
    return gui_child(QStringLiteral("Apps"));
}

orv::XNode *getCreateNodeGuiDiaExec()
{
    return gui_child(QStringLiteral("DiaExec"));
}

orv::XNode *getCreateNodeGuiWinLang()
{
    return gui_child(QStringLiteral("WinLang"));
}

WinFinder::WinFinder()
    : WindowBase(nullptr)
{
    createContentPanel(true);
    set_icon(QStringLiteral(":/ov/icons/find2.svg"), QSize(64, 64));
    timer_progress.setInterval(200);
}

WinFinder::~WinFinder()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::~WinFinder");
    thScanDir.cancel();
    orvFind.stop_search();
    // The scan holds a pointer to this window's filter: it must end before the window goes.
    while (scan_running && !thScanDir.isFinished())
        orv::XThreadPool::wait_for_all(50);
}

void WinFinder::init_window(orv::XNode *n)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    setNodeWin(n);
    setTitleStd(QStringLiteral("Orvane Vireve"));
    setHtmlHelpPage(help_page(), help_page());
}

QString WinFinder::toString()
{
    return hasName() ? QStringLiteral("WinFinder@") + getName() : QStringLiteral("WinFinder");
}

bool WinFinder::open_file(const QFileInfo &file)
{
    if (file.exists()) {
        treeView->selectFile(file.absoluteFilePath(), true);
        return true;
    }
    orv::Logger::logFormatted<orv::ERROR>("WinFinder::open_file, '$' ?", file);
    return false;
}

void WinFinder::on_timer_check_gui()
{
    if (!buttonApps) {
        orv::Logger::logFormatted<orv::ERROR>("WinFinder::on_timer_check_gui, bt ????");
        return;
    }
    buttonApps->setEnabled(!WinTreeEditorApps::is_open());
}

void WinFinder::setUp(const QString &sSelectFile)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, sSelectFile '$'", sSelectFile);
    if (treeView) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, treeView");
        return;
    }
    orv::XNode *nWin = getNodeWin();
    if (!nWin)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nWin == NULL"));
    nodeTree = nWin->getCreateNode(QStringLiteral("XTreeView"), QString(), nullptr);

    orv::XMainPanel *content = require(static_cast<orv::XMainPanel *>(centralWidget()));
    navigationBar = require(new NavigationBar());
    content->add_widget(navigationBar);
    navigationBar->setup(this);

    splitter = require(new orv::XSplitter(true));
    splitter->setOrientation(Qt::Horizontal);
    content->add(splitter, true);
    treeView = require(new orv::XTreeViewFiles());
    treeView->setSortingEnabled(true);
    splitter->addWidget(treeView);
    stacked = require(new orv::XPanelStacked(false));
    stacked->setName(QStringLiteral("stacked"));
    splitter->addWidget(stacked);

    containerPreviews = require(new XContainerPreviews());
    containerPreviews->setName(QStringLiteral("container_preview"));
    stacked->add_widget(containerPreviews);
    panelResults = require(new PanelResults());
    panelResults->setName(QStringLiteral("findResults"));
    stacked->add_widget(panelResults);
    panelResults->setup();

    contextPreviews.setName(QStringLiteral("CONTEXT-MAIN"));
    contexts.push_back(&contextPreviews);
    contexts.push_back(&panelResults->previewChooser());

    stacked->setCurrentWidget(containerPreviews);
    containerPreviews->addStandardPreviews();
    contextPreviews.ini(treeView, containerPreviews);
    containerPreviews->set_stand_alone_listener(
        [this](const orv::Preview *preview) { open_stand_alone_preview(preview); });

    splitter->nodeToState(nWin, QStringLiteral("splitter"));
    treeView->restoreStates(nodeTree);
    treeView->showHeaderDetails(winFinderConfig.flagTreeDateSize);
    tree_view_mode = winFinderConfig.flagTreeDateSize ? DETAILS : NORMAL;

    treeView->listenerSelectedFile = [this](const QFileInfo &f) {
        on_treeView_selectFile(f);
    };
    treeView->listenerDirectoryLoaded = [this](const QString &folder) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp - dir reload, '$'", folder);
        on_directory_loaded(folder);
    };
    // A click on the selected folder brings its listing back: the selection itself stays.
    treeView->listenerClickedFile = [this](const QFileInfo &f) {
        if (f == treeView->selectedFile())
            show_listing_again();
    };
    treeView->listenerDoubleClickedFile = [this](const QFileInfo &f) {
        on_double_click_file(f);
    };
    treeView->listenerContextMenuFile = [this](const QFileInfo &f) {
        on_contextMenu_treeView(f);
    };
    treeView->listenerEnteredFile = [this](const QFileInfo &f) {
        if (orv::XTools::is_modifier_control())
            return;
        if (!winFinderConfig.flagTreeMouseOverInfo) {
            treeView->setToolTip(QString());
            return;
        }
        treeView->setToolTip(treeView->isShowHeaderDetails() ? f.absoluteFilePath()
                                                             : tooltip_file_info(f));
    };

    prop_filter.listeners = [this](const bool &v) {
        winFinderConfig.flagUseFilter = v;
        if (v)
            treeView->set_filter(winFinderConfig.filter);
        else
            treeView->remove_filter();
        treeView->setDirOnly(winFinderConfig.flagTreeDirOnly);
        treeView->invalidateModel();
    };
    if (winFinderConfig.flagUseFilter)
        treeView->set_filter(winFinderConfig.filter);
    treeView->setDirOnly(winFinderConfig.flagTreeDirOnly);
    setup_preview_dir();

    setup_panel_find();
    setup_panel_scanDir();
    setup_panel_scanDir_result();
    setup_panel_findContents();
    setup_panel_findContents_result();
    setup_thread_scan_dir();

    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, selectFile:<<<$>>>", sSelectFile);
    treeView->listenerRootPathChanged = [this](const QString &path) {
        on_root_changed(path);
    };
    const QString selectCopy = sSelectFile;
    listenerFirstShown += [this, selectCopy](unsigned long long mc) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::setup_window_appear_first_time, mc:$, sel: <<<$>>>",
            orv::formatMicrosecond_as_Sec(mc), selectCopy);
        setup_window_appear_first_time(selectCopy);
    };
    orvFind.listener_finished = [this] {
        on_find_done();
    };
    listenerClose += [this] {
        save_window_state();
    };

    setup_hotkeys();
    containerPreviews->from_node(
        nWin->getCreateNode(QStringLiteral("Previews"), QString(), nullptr));

    panelResults->listenerContextMenuFile = [this](const QFileInfo &f) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, context menu for <$>", f);
        on_contextMenu_rightSide(f);
    };
    panelResults->listenerContextMenuResult = [this](const FileResult &r) {
        onContextMenu_rightSide_FileResults(r);
    };
    panelResults->listenerDoubleClickedFile = [this](const QFileInfo &f) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, double click for <$>", f);
        on_open_stand_alone_preview(f, orv::find::XRamLayer());
    };
    panelResults->listenerDoubleClickedResult = [this](const FileResult &r) {
        orv::Logger::logFormatted<orv::INFO>("WinFinder::setUp - double click file result ....");
        on_open_stand_alone_preview(r.file_info, r.layer);
    };

    // Listeners that touch widgets run on the GUI thread.
    filter_flags.guiThreadListeners = [this](orv::AtomicBits &bits) {
        apply_filter_bits(bits.flags());
    };

    if (winFinderConfig.flagUseRootFolder && winFinderConfig.root.size() > 1) {
        const QString root = QFileInfo(winFinderConfig.root).absoluteFilePath();
        treeView->set_root_path(root);
        winFinderConfig.root = root;
    }
    if (orv::KernelGUI::isOrvStyleDark()) {
        color_root = QColor(QStringLiteral("#1d2125"));
        color_other = QColor(QStringLiteral("#212245"));
    } else {
        color_root = Qt::white;
        color_other = QColor(QStringLiteral("#f3e7e3"));
    }
    update_tree_background();
    setUp_shift_control();
    history.update_state();
    limit_minimum_size();
}

void WinFinder::setup_window_appear_first_time(const QString &sSelectFile)
{
    // The start is taken as a typed path is: one the tree cannot show is said and stays in the
    // path field, so that no search runs on another folder than the field shows.
    if (!sSelectFile.isEmpty()) {
        navigationBar->editPath->setText(sSelectFile);
        on_key_return();
    }
    if (!treeView->selectedFile().exists())
        treeView->expandRoot();
    filter_flags.set_flags(saved_filter_flags(), true);
    update_tree_background();
}

unsigned WinFinder::saved_filter_flags()
{
    return getNodeWin()->getUInt(QStringLiteral("filterFlags"), winFinderConfig.filterBits);
}

void WinFinder::save_window_state()
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    if (id_key_listener_1 >= 0)
        kernel.listenerKeysPressed -= unsigned(id_key_listener_1);
    if (id_key_listener_2 >= 0)
        kernel.listenerKeysReleased -= unsigned(id_key_listener_2);
    id_key_listener_1 = -1;
    id_key_listener_2 = -1;
    orv::XNode *nWin = getNodeWin();
    if (!nWin || !treeView)
        return;
    splitter->stateToNode(nWin, QStringLiteral("splitter"));
    treeView->saveStates(nodeTree);
    containerPreviews->to_node();
    nWin->setUInt(QStringLiteral("filterFlags"), filter_flags.flags());
    saveSearchHistory();
}

void WinFinder::update_tree_background()
{
    const QColor colour = treeView->is_root_path() ? color_root : color_other;
    const QString sheet = orv::replace_variables(
        QStringLiteral(".QTreeView\n{\nbackground: $(BG);\n}\n"), [colour](const QString &name) {
            return name == QLatin1String("BG") ? colour.name() : name;
        });
    treeView->setStyleSheet(sheet);
}

void WinFinder::on_treeView_selectFile(const QFileInfo &file)
{
    if (orv::XTools::isDebug())
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_treeView_selectFile, fi: '$'", file);
    if (flag_record_history != 0 && file.exists())
        history.addFile(file);
    flag_record_history = 1;
    if (actionShow)
        actionShow->setString(QStringLiteral("OV ") + file.absoluteFilePath());
    setTitleStd(QStringLiteral("OV ") + file.absoluteFilePath());
    currentFile = file;
    contextPreviews.select_file(file);
    if (stacked->isCurrentWidget(panelResults))
        stacked->setCurrentWidget(containerPreviews);
    navigationBar->editPath->setText(file.absoluteFilePath());
}

void WinFinder::select_preview(QWidget *widget, const QString &type)
{
    if (!widget)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        for (ContextPreviews *c : contexts) {
            if (c->has_widget(w)) {
                c->set_preview(type);
                return;
            }
        }
        if (qobject_cast<orv::viewText::XTextView *>(w) || w == this)
            break;
    }
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::select_preview - no contextFocus");
}

void WinFinder::key_cycle_previews(QWidget *widget)
{
    if (!widget)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        for (ContextPreviews *c : contexts) {
            if (c->has_widget(w)) {
                c->cycle_previews();
                return;
            }
        }
        if (qobject_cast<orv::viewText::XTextView *>(w)) {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::key_cycle_previews, TextView-Result");
            return;
        }
        if (w == this)
            return;
    }
}

void WinFinder::set_view_mode(unsigned mode)
{
    if (!ContextPreviews::currentPreview())
        return;
    PreviewDir::on_active_win_view(this, mode == 2 ? 1 : 0);
    view_mode.set_flags(mode, true);
}

void WinFinder::open_stand_alone_preview(const QFileInfo &file, const orv::find::XRamLayer &layer,
                                         const orv::find::XContentFilter &query)
{
    FileResult r {layer, file};
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder::open_stand_alone_preview, * <<<$>>>, fResult:$", file, r.hits_as_string());
    WinDetails::open_stand_alone(file, layer, query);
}

void WinFinder::open_stand_alone_preview(const QFileInfo &file)
{
    open_stand_alone_preview(file, orv::find::XRamLayer(), orv::find::XContentFilter());
}

void WinFinder::open_stand_alone_preview(const orv::Preview *preview)
{
    if (preview)
        open_stand_alone_preview(const_cast<orv::Preview *>(preview)->file_info());
}

void WinFinder::on_open_stand_alone_preview(const QFileInfo &file,
                                            const orv::find::XRamLayer &layer)
{
    FileResult r {layer, file};
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder::on_open_stand_alone_preview, * <<<$>>>, fResult:$", file, r.hits_as_string());
    open_stand_alone_preview(file, layer, filter.contentFilter);
}

void WinFinder::on_open_stand_alone_preview(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_open_stand_alone_preview, ** <<<$>>>",
                                          file);
    // As the file is now: one gone since it was listed opens to say so.
    const QFileInfo now(file.absoluteFilePath());
    if (file.filePath().isEmpty() || (now.exists() && !now.isFile()))
        return;
    auto *win = new WinProperties();
    win->setup(gui_child(QStringLiteral("Properties")), true);
    win->set_title(file);
    win->set_file(file);
    orv::XTools::centerOnScreen(win, QSize(900, 500));
    win->show();
}

void WinFinder::on_double_click_file(const QFileInfo &file)
{
    if (!file.isDir())
        on_open_stand_alone_preview(file, orv::find::XRamLayer());
}

void WinFinder::on_hidden_files(bool show)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_hidden_files, flag:$", show);
    getNodeWin()->setBool(QStringLiteral("flagHiddenFiles"), show);
    // Each view follows the switch whenever it differs, whatever was stored before: the search
    // lists dot files by the tree's setting.
    PreviewDir *dir = current_preview_dir();
    if (dir && dir->is_hidden_files() != show) {
        dir->set_hidden_files(show);
        dir->refresh();
    }
    if (treeView->is_hidden_files() != show) {
        treeView->set_hidden_files(show);
        treeView->invalidateModel();
    }
}

void WinFinder::set_find_text(const QString &text)
{
    if (combo_filter_content)
        combo_filter_content->setCurrentText(text);
}

void WinFinder::manage_combo_History(QComboBox *comboBox, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!comboBox)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("comboBox == NULL"));
    if (comboBox->findData(text, Qt::DisplayRole, Qt::MatchCaseSensitive) < 0) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::manage_combo_History, add:$", text);
        comboBox->addItem(text);
    }
}

QString WinFinder::tooltip_file_info(const QFileInfo &file)
{
    return orvFinder::tooltip_file_info(file);
}

void WinFinder::quit_application(WinFinder *from)
{
    if (winFinderConfig.flagConfirmQuit) {
        const auto answer = orv::XBox::ask_yes_no(
            nullptr, QStringLiteral("Quit Orvane Vireve"),
            QStringLiteral("Do you want to quit Orvane Vireve Application ?"));
        if (answer != orv::XBox::YES) {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::quit_application - CANCEL");
            return;
        }
    }
    quit_the_app(from);
}

void WinFinder::quit_the_app(WinFinder *from)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::quit_the_app");
    // The question, when the configuration asks for one, came before.
    quitting = true;
    // All main windows keep their layout in one node: the last one closed is the one kept.
    const QPointer<WinFinder> last(from ? from
                                        : qobject_cast<WinFinder *>(QApplication::activeWindow()));
    // Workers are told to stop first, so that the wait below is short.
    for (orv::AbstractWindow *w : orv::XTools::getAbstractWindows(true, false)) {
        if (auto *finder = dynamic_cast<WinFinder *>(w)) {
            finder->thScanDir.cancel();
            finder->orvFind.stop_search();
            finder->timer_progress.stop();
        }
    }
    // The main windows first: the last of them records which tool windows are open, for the next
    // start to open them again; the tool windows left open close after it.
    for (orv::AbstractWindow *w : orv::XTools::getAbstractWindows(true, false)) {
        if (!w->isToolWindow() && dynamic_cast<WinFinder *>(w) != last)
            w->closeAbstractWindow();
    }
    if (last && last->isVisible())
        last->closeAbstractWindow();
    for (orv::AbstractWindow *w : orv::XTools::getAbstractWindows(true, false))
        w->closeAbstractWindow();
    // No worker should report to the closed windows once the loop has ended; the program's run
    // waits for any that is still running after the bound.
    orv::XThreadPool::wait_for_all(quitPoolWaitMs);
    if (const int running = QThreadPool::globalInstance()->activeThreadCount(); running > 0)
        orv::Logger::logFormatted<orv::WARNING>(
            "WinFinder::quit_the_app, $ tasks of the pool still run after $ ms", running,
            quitPoolWaitMs);
    QCoreApplication::exit(0);
}

void WinFinder::ini()
{
    XAppRunner::listenerOpenWith = [](OpenWith ow) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder::ini - XAppRunner::listenerOpenWith, ...$ bytes",
            orv::format1000(ow.sProcessOutput.toUtf8().size()));
        show_string_in_win(ow);
    };
}

// -- status bar ------------------------------------------------------------------------------

QString WinFinder::file_info_text(const QFileInfo &file)
{
    return orvFinder::file_info_text(file);
}

void WinFinder_status_bar::show_file_info(QWidget *widget, const QFileInfo &file)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *win = qobject_cast<WinFinder *>(w)) {
            if (win->status_label)
                win->status_label->setString(WinFinder::file_info_text(file));
            return;
        }
    }
}

void WinFinder::update_status_bars()
{
    for (orv::AbstractWindow *w : orv::XTools::getAbstractWindows(true, false)) {
        if (auto *win = dynamic_cast<WinFinder *>(w)) {
            if (win->statusBar)
                win->statusBar->setVisible(winFinderConfig.flagStatusBar);
        }
    }
}

} // namespace orvFinder
