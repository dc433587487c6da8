/*
 * Builds a table of named window openings and the helpers that carry them out. An entry receives
 * the main window, a file and a check; it opens its window, hands it to the check and puts it away
 * again. Calls that block in a modal loop go through whileModal, whose timer acts from inside that
 * loop, while windows that leave the caller running go through whileShown, which looks for a new
 * top-level widget. The log window is handled apart, because showLog returns it directly. The
 * entries share the logger's GUI appender and one language table, so state can carry over from one
 * to the next.
 */
#pragma once

#include "EventLoopWait.h"
#include "OnModal.h"

#include "gui/apps/WinTreeEditorApps.h"
#include "gui/bookmarks/DiaBookmark.h"
#include "gui/bookmarks/DiaEditBookmarks.h"
#include "gui/details/WinDetails.h"
#include "gui/history/DiaHistory.h"
#include "gui/lang/WinLang.h"
#include "gui/previews/DiaExecFile.h"
#include "gui/properties/WinProperties.h"
#include "gui/start/DiaFirstMessage.h"
#include "gui/win/WinFinder.h"

#include <orv/AppenderGui.h>
#include <orv/DiaAbout.h>
#include <orv/DiaOrvEnv.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/WindowMessage.h>
#include <orv/XBrowserWindow.h>
#include <orv/XDiaOrvControl.h>
#include <orv/XLogWindow.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Every window and dialog a user opens from the main window, each opened the way the program
// opens it (a button's call, a key's action, a modal run), for the window tests that read them at
// the program's own scales.
namespace orvtest {

// What a test reads of a window while it is shown.
using WindowCheck = std::function<void(QWidget *window)>;

struct WindowOpening
{
    const char *name;
    // Opens the window on top of main (file: a small text file), runs check while it is shown,
    // and closes it.
    std::function<void(orvFinder::WinFinder *main, const QString &file, const WindowCheck &check)>
        open;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowOpening; test parameters and failures then show the name instead of raw bytes.
inline void PrintTo(const WindowOpening &opening, std::ostream *os)
{
    *os << opening.name;
}

// The steps of a modal dialog that run() brings up: check while it is up, then Cancel.
inline void whileModal(const std::function<void()> &run, const WindowCheck &check)
{
    bool up = false;
    // Must exist before run(), which blocks until the dialog ends. It looks every 20 ms for a
    // visible modal QDialog. After five seconds its guard closes whatever modal widget is active,
    // so a modal widget that is no QDialog ends there with up still false. The guard also cuts off
    // a check that keeps the event loop running that long.
    OnModal<QDialog> dialog(
        [&](QDialog &d) {
            up = true;
            check(&d);
            // Ends the modal loop so that run() can return. It is reached even when an ASSERT
            // fails in check, since that only returns from check.
            d.reject();
        },
        true);
    run();
    EXPECT_TRUE(up) << "the dialog did not come up";
}

// The window of type T that open() shows, checked and closed.
template<typename T>
void whileShown(const std::function<void()> &open, const WindowCheck &check)
{
    // Widgets that exist already are left out, so a leftover window of the same type is not taken
    // for the new one. It follows that open() must create its window: one that is merely shown
    // again is never found, and the wait runs its full 30 seconds.
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    open();
    QPointer<T> shown;
    waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && !before.contains(w))
                shown = t;
        return !shown.isNull();
    });
    // Returns from this function only; the caller's lines after whileShown still run, and some
    // entries restore state there.
    ASSERT_FALSE(shown.isNull()) << "the window did not come up";
    check(shown);
    // The check may have run events that deleted the window, in which case the QPointer is null by
    // now.
    if (shown)
        shown->close();
    // The result is dropped: a window that outlives its close costs three seconds here but fails
    // nothing.
    waitDeleted(shown);
}

// The language table the language editor works on, kept while a test runs.
inline orv::XNode *languageTable()
{
    // Built on the first call and owned here until the program ends, so callers must not delete
    // it, and changes made to it stay for later callers. The second message has no ru text, which
    // leaves one gap in the table.
    static const std::unique_ptr<orv::XNode> table(orv::XNode::parseString(
        QStringLiteral("<GUI><Message><en>Cancel</en><de>Abbruch</de><ru>Otmena</ru></Message>"
                       "<Message><en>Language</en><de>Sprache</de></Message></GUI>")));
    return table.get();
}

inline orv::XLogWindow *shownLogWindow()
{
    // The appender is added only when the logger reports none, so the second log entry does not
    // add another.
    if (!orv::Logger::getLogger().getAppenderGUI())
        orv::Logger::getLogger().addAppender(orv::createAppenderGui());
    return orv::XLogWindow::showLog(true, false);
}

inline std::vector<WindowOpening> everyWindow()
{
    using orvFinder::WinFinder;
    return {
        {"LogWindow",
         [](WinFinder *, const QString &, const WindowCheck &check) {
             // Not run through whileShown, which would pass over a log window left from an earlier
             // entry.
             orv::XLogWindow *log = shownLogWindow();
             ASSERT_NE(log, nullptr);
             check(log);
             orv::XLogWindow::showLog(false, false);
         }},
        {"LogMessage",
         [](WinFinder *, const QString &, const WindowCheck &check) {
             orv::XLogWindow *log = shownLogWindow();
             ASSERT_NE(log, nullptr);
             orv::LogMessageString message(QStringLiteral("a line of the log"));
             whileShown<orv::WindowMessage>([&] { log->show_log_message(&message); }, check);
             orv::XLogWindow::showLog(false, false);
         }},
        {"Properties",
         [](WinFinder *main, const QString &file, const WindowCheck &check) {
             // This call and the one in the next entry differ only by the on_ prefix but bring up
             // different types. Swapped, whileShown would wait in vain and fail.
             whileShown<orvFinder::WinProperties>(
                 [&] { main->on_open_stand_alone_preview(QFileInfo(file)); }, check);
         }},
        {"Details",
         [](WinFinder *main, const QString &file, const WindowCheck &check) {
             whileShown<orvFinder::WinDetails>(
                 [&] { main->open_stand_alone_preview(QFileInfo(file)); }, check);
         }},
        {"ApplicationEditor",
         [](WinFinder *, const QString &, const WindowCheck &check) {
             whileShown<orvFinder::WinTreeEditorApps>(
                 [] { orvFinder::WinTreeEditorApps::open_editor(); }, check);
         }},
        {"LanguageEditor",
         [](WinFinder *, const QString &, const WindowCheck &check) {
             orv::XNode *saved = orv::XTools::nGUI;
             // The editor is opened with the global table swapped for the test's own. The old
             // pointer goes back only after whileShown has closed the window, and also when the
             // window never came up.
             orv::XTools::nGUI = languageTable();
             whileShown<orvFinder::WinLang>([] { WinFinder::on_lang_editor(); }, check);
             orv::XTools::nGUI = saved;
         }},
        {"AddLanguage",
         [](WinFinder *, const QString &, const WindowCheck &check) {
             orvFinder::WinLang lang;
             lang.set_lang_root(languageTable());
             whileModal([&] { lang.on_add_lang(); }, check);
             // The editor is a local object, so a close must not make Qt delete it.
             lang.setAttribute(Qt::WA_DeleteOnClose, false);
         }},
        {"Bookmark",
         [](WinFinder *main, const QString &file, const WindowCheck &check) {
             whileModal([&] { main->on_add_bookmark(QFileInfo(file)); }, check);
         }},
        {"EditBookmarks",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal([&] { main->on_edit_bookmarks(); }, check);
         }},
        {"History",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal(
                 [&] {
                     orvFinder::DiaHistory::run(main,
                                                {QStringLiteral("apple"), QStringLiteral("pear")});
                 },
                 check);
         }},
        {"Configuration",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal([&] { main->on_config(); }, check);
         }},
        {"FirstStart",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal([&] { orvFinder::DiaFirstMessage::run(main); }, check);
         }},
        {"RunProgram",
         [](WinFinder *main, const QString &file, const WindowCheck &check) {
             whileModal([&] { orvFinder::DiaExecFile::exec_file(main, QFileInfo(file)); }, check);
         }},
        {"Help",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileShown<orv::XBrowserWindow>([&] { main->helpProgram(); }, check);
         }},
        {"About",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             // Same type as the help window; the list of earlier widgets in whileShown keeps a
             // help window that is still alive from being checked here.
             whileShown<orv::XBrowserWindow>([&] { main->aboutProgram(); }, check);
         }},
        {"Environment",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal([&] { orv::DiaOrvEnv::show(main); }, check);
         }},
        {"FrameworkControl",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal([&] { orv::OrvControl::showControl(main); }, check);
         }},
        {"FrameworkAbout",
         [](WinFinder *main, const QString &, const WindowCheck &check) {
             whileModal(
                 [&] {
                     orv::DiaAbout::show(main, QStringLiteral(":res/html/about.html"),
                                         QStringLiteral("About"), QString());
                 },
                 check);
         }},
    };
}

} // namespace orvtest
