// A folder of pictures shown as thumbnails, as a user meets it:
//
//   orv_thumbs_bench [--pictures N] [--width W]
//
// N pictures (10,000 by default; three in four JPEG, the rest PNG, one in fifty damaged) are made
// in a temporary folder. The application's thumbnail grid is filled with one W-pixel tile (128 by
// default) per picture, in its batches; then the grid scrolls to its end while its loader takes
// the tiles in view first, then all the others, at most five at a time. This runs three
// times: with the cache off, with the cache on and empty (it is written), and with the cache
// filled (it is read). Printed: the longest gap of a 10-ms timer on the GUI thread in each
// phase (goal: at most 50 ms), tiles loaded per second and the cached load's speed-up.
// ORV_BENCH_NO_WAIT=1 hands the tiles in view over one turn after a scroll, ORV_BENCH_UNPINNED_TZ=1
// leaves the time zone unpinned.

#include "gui/results/PanThumb.h"
#include "gui/results/PanelThumbs.h"
#include "gui/results/ThumbLoader.h"

#include <orv/KernelGUI.h>
#include <orv/Platform.h>
#include <orv/XCache.h>
#include <orv/XDirInfo.h>
#include <orv/XScrollArea.h>
#include <orv/XThumb.h>
#include <orv/XVScrollPanel.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The longest wait between two timeouts of a 10-ms timer on the GUI thread.
class GapMeter
{
public:
    GapMeter()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, msSince(clock));
            clock.restart();
        });
    }
    void start()
    {
        longest = 0;
        clock.start();
        timer.start();
    }
    double stop()
    {
        timer.stop();
        return std::max(longest, msSince(clock));
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    double longest = 0;
};

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

// Pictures of 200 to 800 pixels with a gradient, written on several threads.
bool makePictures(const QString &dir, int count)
{
    const int threads = int(std::max(2u, std::thread::hardware_concurrency() / 2));
    std::vector<std::thread> workers;
    std::atomic<bool> ok {true};
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 random(unsigned(11 + t));
            for (int i = t; i < count; i += threads) {
                const int w = 200 + int(random() % 600);
                const int h = 200 + int(random() % 600);
                QImage image(w, h, QImage::Format_RGB32);
                for (int y = 0; y < h; ++y) {
                    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                    for (int x = 0; x < w; ++x)
                        line[x] = qRgb((x + i) & 255, (y * 2) & 255, (i * 7) & 255);
                }
                const bool png = i % 4 == 3;
                QByteArray bytes = encoded(image, png ? "png" : "jpg");
                if (i % 50 == 7)
                    bytes = i % 100 == 7 ? bytes.left(bytes.size() / 3) : QByteArray(300, 'x');
                QFile f(QStringLiteral("%1/p%2.%3")
                            .arg(dir)
                            .arg(i, 5, 10, QLatin1Char('0'))
                            .arg(png ? "png" : "jpg"));
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                    ok = false;
            }
        });
    }
    for (std::thread &w : workers)
        w.join();
    return ok;
}

struct RunFigures
{
    double fillMs = 0;
    double fillGap = 0;
    double loadMs = 0;
    double loadGap = 0;
    int errors = 0;
};

bool loaded(const orvFinder::PanThumb *tile)
{
    return tile->thumb->is_ready() || tile->thumb->is_error();
}

// The grid makes the tiles of a new view in its own turns; the tiles in view are handed to the
// loader after that, as the application does on its (delayed) view-changed event.
// ORV_BENCH_NO_WAIT=1 hands them over after one turn (the tiles still missing are made at once).
void waitForTiles(orvFinder::PanelThumbs &grid)
{
    static const bool noWait = qEnvironmentVariableIsSet("ORV_BENCH_NO_WAIT");
    if (noWait) {
        QCoreApplication::processEvents();
        return;
    }
    QElapsedTimer waited;
    waited.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (grid.is_filling() && waited.elapsed() < 2000);
}

// The application's grid and loader over the pictures: filled, then scrolled to its end while
// the tiles in view are handed to the loader, then walked from the top a page at a time, each
// page's tiles loaded before the next, as a user looking through every picture would.
RunFigures runGrid(const std::vector<QFileInfo> &files, unsigned width)
{
    RunFigures figures;
    orvFinder::PanelThumbs grid;
    orvFinder::ThumbLoader loader;
    grid.set_loader(&loader);
    grid.resize(1200, 800);
    grid.show();
    GapMeter meter;

    QElapsedTimer clock;
    clock.start();
    meter.start();
    grid.set_dirs_and_files(nullptr, files, width);
    while (grid.is_filling())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    figures.fillGap = meter.stop();
    figures.fillMs = msSince(clock);

    clock.restart();
    meter.start();
    QScrollBar *bar = grid.scrollPanel->scroll_area()->verticalScrollBar();
    for (int step = 0; step <= 20; ++step) {
        bar->setValue(bar->maximum() * step / 20);
        waitForTiles(grid);
        for (orvFinder::PanThumb *tile : grid.visible_tiles())
            loader.add(tile);
        loader.start();
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const int cellHeight = grid.cell_size().height();
    const int page = std::max(1, grid.scrollPanel->scroll_area()->viewport()->height() / cellHeight)
        * cellHeight;
    QSet<QString> done;
    for (int top = 0;; top += page) {
        bar->setValue(std::min(top, bar->maximum()));
        waitForTiles(grid);
        std::vector<QPointer<orvFinder::PanThumb>> tiles;
        for (orvFinder::PanThumb *tile : grid.visible_tiles()) {
            loader.add(tile);
            tiles.emplace_back(tile);
        }
        loader.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            bool all = true;
            for (const QPointer<orvFinder::PanThumb> &tile : tiles)
                all = all && (!tile || loaded(tile));
            if (all)
                break;
            // Tiles added after a run's last look start the next run.
            if (!loader.isRunning())
                loader.start();
        }
        for (const QPointer<orvFinder::PanThumb> &tile : tiles) {
            const QString name = tile ? tile->file().absoluteFilePath() : QString();
            if (tile && !done.contains(name)) {
                done.insert(name);
                figures.errors += tile->thumb->is_error() ? 1 : 0;
            }
        }
        if (top >= bar->maximum())
            break;
    }
    while (loader.isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (size_t(done.size()) != files.size())
        std::fprintf(stderr, "only %d of %zu tiles seen\n", int(done.size()), files.size());
    figures.loadGap = meter.stop();
    figures.loadMs = msSince(clock);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    int pictures = 10000;
    unsigned width = 128;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--pictures"))
            pictures = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--width"))
            width = unsigned(std::max(16, std::atoi(argv[++i])));
    }
    QTemporaryDir home;
    QTemporaryDir folder;
    QTemporaryDir cache;
    if (!home.isValid() || !folder.isValid() || !cache.isValid())
        return 1;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    char arg0[] = "orv_thumbs_bench";
    char *kernelArgv[] = {arg0, nullptr};
    int kernelArgc = 1;
    orv::KernelGUI kernel(kernelArgc, kernelArgv, nullptr, false);
    // As the program does at start: file dates then cost no look at the zone file each.
    if (!qEnvironmentVariableIsSet("ORV_BENCH_UNPINNED_TZ"))
        orv::pinLocalTimeZone();

    QElapsedTimer clock;
    clock.start();
    if (!makePictures(folder.path(), pictures)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    std::printf("%d pictures (%d damaged) made in %.0f ms; tiles of %u pixels\n", pictures,
                (pictures + 42) / 50, msSince(clock), width);
    const std::vector<QFileInfo> files = orv::XDirInfo::get_flat_directory_info(folder.path());

    orv::XCache::object().set_dir(cache.path(), false);
    struct Run
    {
        const char *what;
        bool cacheOn;
    };
    const Run runs[] = {
        {"cache off", false}, {"cache on, written", true}, {"cache on, read", true}};
    double uncachedMs = 0;
    std::printf("%-20s %9s %9s %9s %9s %9s %7s\n", "run", "fill ms", "fill gap", "load ms",
                "load gap", "tiles/s", "errors");
    for (const Run &run : runs) {
        orv::XCache::object().enable_cache(run.cacheOn);
        const RunFigures f = runGrid(files, width);
        if (!run.cacheOn)
            uncachedMs = f.loadMs;
        std::printf("%-20s %9.0f %9.1f %9.0f %9.1f %9.0f %7d\n", run.what, f.fillMs, f.fillGap,
                    f.loadMs, f.loadGap, double(files.size()) / (f.loadMs / 1000.0), f.errors);
        if (&run == &runs[2])
            std::printf("cached load speed-up: %.1fx\n", uncachedMs / f.loadMs);
    }
    orv::XCache::object().enable_cache(false);
    return 0;
}
