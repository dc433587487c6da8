// A content search in the main window, from the click to the filled table, against ripgrep:
//
//   orv_window_search_bench --dir DIR [--query TEXT] [--text-files-only 0|1] [--rounds N]
//                           [--list FILE] [--repeated 0|1]
//
// The real main window (offscreen) is pointed at DIR through its folder tree; the filter menu
// switches on "Content" and "Hidden Files ( .xy )" and sets "Text Files only" as asked (on by
// default, as the window starts), the query (spin_lock_irqsave by default) goes into the content
// box, and the search button is clicked. Each round times the click, the end of the scan (the
// content search started), the search's end (on_find_done) and the table's first paint with its
// rows; then rg -l --no-ignore --hidden -a -j8 runs on the same folder with its list read through
// a pipe. N rounds (5 by default) take the two in turn after one warm-up round of each. Every
// round scans the folder from disk, as the first search of a folder after the program's start
// does; with --repeated 1 every round after the warm-up searches the unchanged folder again, as
// a user does after "Back", and takes its listing from the cache. A 10-ms timer on
// the GUI thread gives the longest pause of the GUI thread during each round. The last line is
// "window/rg R" with R the median of the rounds' ratios. With --list, one more round, not timed,
// writes the files found to FILE, one line each, sorted: the path, a tab and the marks
// ("start-end" each), so that two builds can be compared.

#include "BenchSupport.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/results/PanelResults.h"
#include "gui/win/FilterDescription.h"
#include "gui/win/WinFinder.h"

#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/Platform.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDirInfo.h>
#include <orv/XNode.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTreeViewFiles.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using orvbench::GapWatch;
using orvbench::msSince;
using orvFinder::WinFinder;

// The program node is protected in the kernel; the bench sets it as the program's start does.
struct BenchKernel : orv::KernelGUI
{
    using KernelGUI::KernelGUI;
    using KernelGUI::setNodeApp;
};

struct Options
{
    QString dir;
    QString query = QStringLiteral("spin_lock_irqsave");
    bool textFilesOnly = true;
    int rounds = 5;
    int threads = 8;
    QString list;
    bool repeated = false;
};

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const char *key = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", key);
            return false;
        }
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (!std::strcmp(key, "--dir"))
            o.dir = value;
        else if (!std::strcmp(key, "--query"))
            o.query = value;
        else if (!std::strcmp(key, "--text-files-only"))
            o.textFilesOnly = value != QLatin1String("0");
        else if (!std::strcmp(key, "--rounds"))
            o.rounds = std::max(1, value.toInt());
        else if (!std::strcmp(key, "--list"))
            o.list = value;
        else if (!std::strcmp(key, "--repeated"))
            o.repeated = value != QLatin1String("0");
        else {
            std::fprintf(stderr, "unknown argument %s\n", key);
            return false;
        }
    }
    if (o.dir.isEmpty() || !QFileInfo(o.dir).isDir()) {
        std::fprintf(stderr,
                     "usage: orv_window_search_bench --dir DIR [--query TEXT] "
                     "[--text-files-only 0|1] [--rounds N] [--list FILE] [--repeated 0|1]\n");
        return false;
    }
    return true;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sets one switch of the filter menu as a user does: the menu is opened by its button and the
// entry clicked while it is up.
void setFilterSwitch(WinFinder &win, unsigned bit, bool on)
{
    if (win.filter_flags.isFlag(bit) == on)
        return;
    QString title;
    for (const orvFinder::FilterDescription &d : orvFinder::filter_descriptions())
        if (d.bit == bit)
            title = d.title;
    QTimer::singleShot(0, [title] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (a->text() == title)
                a->trigger();
        menu->close();
    });
    win.buttonFilterMenu->click();
}

// The moments of one round, in milliseconds after the click.
struct Round
{
    double clicked = 0; // the click's handler has returned
    double scanned = 0; // the scan's end was handled: the content search runs
    double doneIn = 0; // on_find_done begins
    double doneOut = 0; // on_find_done has returned
    double painted = 0; // the table's first paint after that
    int rows = 0;
    quint64 filesSearched = 0;
    double gap = 0;
    double total() const { return painted; }
};

// Stops the event loop at the first paint of the table's rows once the search has ended.
class PaintWatch : public QObject
{
public:
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool result = QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Paint && onPaint)
            // After the paint itself, so that its time counts.
            QTimer::singleShot(0, onPaint);
        return result;
    }
};

class WindowRun
{
public:
    WindowRun(WinFinder &w, bool repeated)
        : win(w)
        , repeated(repeated)
    {
        // The window's own wiring calls on_find_done; this calls it the same way and takes the
        // time on both sides of it.
        win.orvFind.listener_finished = [this] {
            round.doneIn = msSince(clock);
            if (listing)
                list = listOf(win.orvFind.results());
            win.on_find_done();
            round.doneOut = msSince(clock);
            round.rows =
                win.results()->table()->model() ? win.results()->table()->model()->rowCount() : 0;
            round.filesSearched = win.orvFind.count_files();
            if (round.rows == 0)
                finish();
        };
        win.thScanDir.finishedListeners += [this] {
            round.scanned = msSince(clock);
            if (!win.filter.has_content_filter())
                finish();
        };
        win.results()->table()->viewport()->installEventFilter(&paints);
        paints.onPaint = [this] {
            if (round.doneOut > 0 && round.painted == 0)
                finish();
        };
        QObject::connect(&guard, &QTimer::timeout, [this] {
            std::fprintf(stderr, "the search did not end within 10 minutes\n");
            loop.quit();
        });
        guard.setSingleShot(true);
    }

    // The files found by the next round, as --list writes them.
    bool listing = false;
    QStringList list;

    Round run()
    {
        // Back to the search page, as the "Back" button does. Then, as at the program's start, no
        // listing of the folder is kept, neither in the cache (unless the search is repeated) nor
        // in the window, and the table holds no rows: otherwise the round would take them apart,
        // on the scan's thread and on the GUI thread.
        win.on_escape_key();
        if (!repeated)
            orv::XDirInfo::cacheDir.clear();
        win.results()->setFileResults(std::vector<orvFinder::FileResult>());
        win.thScanDir.dirInfo.filteredFiles.clear();
        win.thScanDir.dirInfo.files = std::vector<QFileInfo>();
        round = Round();
        guard.start(600000);
        gaps.reset();
        clock.start();
        win.buttonFind->click();
        round.clicked = msSince(clock);
        loop.exec();
        guard.stop();
        round.gap = gaps.longest;
        return round;
    }

private:
    static QStringList listOf(const std::vector<orvFinder::FileResult> &results)
    {
        QStringList lines;
        for (const orvFinder::FileResult &r : results) {
            QStringList marks;
            for (const orv::find::XRam &m : r.layer.arMarkRam)
                marks << QStringLiteral("%1-%2").arg(m.start).arg(m.end);
            lines << r.file_info.filePath() + QLatin1Char('\t') + marks.join(QLatin1Char(' '));
        }
        lines.sort();
        return lines;
    }

    void finish()
    {
        round.painted = msSince(clock);
        loop.quit();
    }

    WinFinder &win;
    const bool repeated;
    Round round;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer guard;
    PaintWatch paints;
    GapWatch gaps;
};

struct RgRound
{
    double ms = 0;
    int files = 0;
};

RgRound runRg(const Options &o)
{
    QProcess rg;
    rg.setProgram(QStringLiteral("rg"));
    rg.setArguments({QStringLiteral("-l"), QStringLiteral("--no-ignore"),
                     QStringLiteral("--hidden"), QStringLiteral("-a"),
                     QStringLiteral("-j%1").arg(o.threads), o.query, o.dir});
    rg.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    rg.start(QIODevice::ReadOnly);
    QByteArray out;
    if (rg.waitForStarted(10000)) {
        while (rg.state() != QProcess::NotRunning) {
            rg.waitForReadyRead(-1);
            out += rg.readAllStandardOutput();
        }
        out += rg.readAllStandardOutput();
    }
    RgRound r;
    r.ms = msSince(t);
    r.files = int(out.count('\n'));
    if (rg.exitStatus() != QProcess::NormalExit || rg.error() == QProcess::FailedToStart)
        r.files = -1;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, o))
        return 2;
    // As the program does at its start.
    orv::pinLocalTimeZone();
    orv::growHeapsInLargeSteps();
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    orvbench::useOwnUserFolders(home);
    char arg0[] = "orv_window_search_bench";
    char *kernelArgv[] = {arg0, nullptr};
    int kernelArgc = 1;
    BenchKernel kernel(kernelArgc, kernelArgv, nullptr, false);
    const QString configFile = home.filePath(QStringLiteral("config.xml"));
    std::unique_ptr<orv::OrvaneEngine> config(
        orv::KelvoTesting::getCreateNodeConfig(configFile, QString()));
    if (!config)
        return 3;
    kernel.setNodeApp(config->query(orv::application_name()));
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_3);
    // The configuration as the program reads it at its start (the text-file extensions among it),
    // with as many search threads as rg is given.
    orv::XNode *app = kernel.getCreateNodeApplication();
    winFinderConfig.fromNode(app->getCreateNode(QStringLiteral("Config"), QString(), nullptr));
    winFinderConfig.countThreads = unsigned(o.threads);
    winFinderConfig.flagConfirmQuit = false;

    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    auto *win = new WinFinder();
    win->init_window(node);
    win->setUp(o.dir);
    win->resize(1200, 600);
    win->show();
    // The first show restores the filter switches and selects the folder in the tree.
    QElapsedTimer wait;
    wait.start();
    while (win->tree()->selectedFile().absoluteFilePath() != QFileInfo(o.dir).absoluteFilePath()
           && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (win->tree()->selectedFile().absoluteFilePath() != QFileInfo(o.dir).absoluteFilePath()) {
        std::fprintf(stderr, "the tree did not select %s\n", qPrintable(o.dir));
        return 1;
    }
    setFilterSwitch(*win, orvFinder::FILTER_CONTENT, true);
    setFilterSwitch(*win, orvFinder::FILTER_HIDDEN_FILES, true);
    setFilterSwitch(*win, orvFinder::FILTER_TEXT_FILES, o.textFilesOnly);
    win->combo_filter_content->setCurrentText(o.query);
    std::printf("folder %s, query '%s', \"Text Files only\" %s, %d threads, %s\n",
                qPrintable(o.dir), qPrintable(o.query), o.textFilesOnly ? "on" : "off", o.threads,
                o.repeated ? "repeated searches" : "each search from disk");

    WindowRun window(*win, o.repeated);
    std::printf("load before: %s\n", qPrintable(loadAverage()));
    std::printf("%-8s %9s %8s %8s %8s %8s %8s %8s %9s %8s\n", "round", "window ms", "scan",
                "search", "table", "rows", "searched", "gap ms", "rg ms", "rg files");
    std::vector<double> windowMs, rgMs, ratios, scans, searches, tables, gaps;
    for (int i = 0; i <= o.rounds; ++i) {
        const Round w = window.run();
        const RgRound r = runRg(o);
        std::printf("%-8s %9.1f %8.1f %8.1f %8.1f %8d %8llu %8.1f %9.1f %8d\n",
                    i == 0 ? "warm-up" : qPrintable(QString::number(i)), w.total(), w.scanned,
                    w.doneIn - w.scanned, w.painted - w.doneIn, w.rows,
                    (unsigned long long)w.filesSearched, w.gap, r.ms, r.files);
        if (i == 0)
            continue;
        windowMs.push_back(w.total());
        scans.push_back(w.scanned);
        searches.push_back(w.doneIn - w.scanned);
        tables.push_back(w.painted - w.doneIn);
        gaps.push_back(w.gap);
        rgMs.push_back(r.ms);
        ratios.push_back(w.total() / std::max(r.ms, 1e-3));
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    if (!o.list.isEmpty()) {
        window.listing = true;
        window.run();
        QFile out(o.list);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(o.list));
            return 1;
        }
        for (const QString &line : window.list)
            out.write(line.toUtf8() + '\n');
    }
    std::printf("median: window %.1f ms (scan %.1f, search %.1f, table %.1f), rg %.1f ms; "
                "longest GUI gap %.1f ms (median %.1f)\n",
                median(windowMs), median(scans), median(searches), median(tables), median(rgMs),
                *std::max_element(gaps.begin(), gaps.end()), median(gaps));
    std::printf("window/rg %.2f\n", median(ratios));
    std::fflush(stdout);
    // The window, its lists and the listing cache are not taken apart: as the program's quit,
    // that is no part of what a user waits for.
    std::_Exit(0);
}
