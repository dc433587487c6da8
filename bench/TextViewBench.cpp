// The large-file text view as a user meets it:
//
//   orv_textview_bench [--mib M] [--line-mib L] [--qt-ruler 1]
//
// A text of M MiB (1024 by default) of 100-byte lines and a file with one line of L MiB (100) are
// written to a temporary folder. For the big text: loadFile to the first painted row, the
// line-number ruler beside it given its labels, page steps from the top to the bottom (twice: the
// first pass meets every part of the file for the first time), a layer of 100,000 marks painted;
// for the long line: mouse moves over it. A 10-ms timer on the GUI thread records the longest gap
// between its ticks (goal: at most 50 ms); the heap growth of the open text is set against the
// size of its line records. With --qt-ruler 1 the labels sit in a list view that Qt lays out in
// batches of 100,000 rows, for comparison.

#include "BenchSupport.h"
#include <orv/KernelGUI.h>
#include <orv/XLineInfo.h>
#include <orv/XRuler.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using orv::viewText::XTextView;
using orvbench::GapWatch;
using orvbench::msSince;

// Small blocks of every arena and the blocks malloc maps on their own.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

bool writeLines(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    std::mt19937 random(3);
    for (int i = 0; i < 10486; ++i) {
        QByteArray line = QByteArray::number(i).rightJustified(8, '0') + " lorem ipsum dolor sit ";
        while (line.size() < 99)
            line += char('a' + random() % 26);
        chunk += line + '\n';
    }
    for (qint64 written = 0; written < bytes; written += chunk.size()) {
        if (file.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - written)) < 0)
            return false;
    }
    return true;
}

bool writeOneLine(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk =
        QByteArray("One sentence of a long line. Another, with more words in it! ")
            .repeated(16 * 1024);
    for (qint64 written = 0; written < bytes; written += chunk.size()) {
        if (file.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - written)) < 0)
            return false;
    }
    return file.write("\n") == 1;
}

template<typename F>
bool spinUntil(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

void loadAndPaint(XTextView &view, GapWatch &gaps, const QString &path, const char *what)
{
    bool loaded = false;
    const unsigned id = view.listenerFileLoaded += [&](XTextView *) {
        loaded = true;
    };
    gaps.reset();
    QElapsedTimer t;
    t.start();
    view.loadFile(path, false);
    const double returned = msSince(t);
    if (!spinUntil([&] { return loaded; }, 600000)) {
        std::printf("%s: not loaded\n", what);
        return;
    }
    view.viewport()->repaint();
    std::printf("%s: loadFile returned after %.1f ms, first row painted after %.0f ms, %d rows; "
                "longest GUI gap %.1f ms\n",
                what, returned, msSince(t), view.count_lines(), gaps.longest);
    view.listenerFileLoaded -= id;
}

// Spins until the scroll range has not changed for 100 ms (a view laying rows out in steps grows
// it); the time of its last change, 0 for none.
double untilRangeWhole(const QScrollBar *bar)
{
    QElapsedTimer layout;
    layout.start();
    QElapsedTimer still;
    still.start();
    double lastChange = 0;
    for (int last = bar->maximum(); still.elapsed() < 100;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (bar->maximum() != last) {
            last = bar->maximum();
            lastChange = msSince(layout);
            still.restart();
        }
    }
    return lastChange;
}

// The ruler's labels for every row of the text, as the text preview asks for them once a file is
// loaded.
void rulerLabels(XTextView &view, orv::XRuler &ruler, QListView *labels, GapWatch &gaps)
{
    malloc_trim(0);
    const double before = heapInUse();
    gaps.reset();
    QElapsedTimer t;
    t.start();
    ruler.checkWidth();
    const double returned = msSince(t);
    labels->viewport()->repaint();
    const double laidOut = untilRangeWhole(labels->verticalScrollBar());
    std::printf("ruler: %d labels, checkWidth %.1f ms, scroll range whole after %.1f ms, heap "
                "growth %.1f MiB; longest GUI gap %.1f ms\n",
                labels->model()->rowCount(), returned, laidOut, (heapInUse() - before) / 1048576.0,
                gaps.longest);
    labels->verticalScrollBar()->setValue(view.verticalScrollBar()->value());
}

void pageSteps(XTextView &view, QListView *labels, GapWatch &gaps)
{
    QScrollBar *bar = view.verticalScrollBar();
    std::printf("layout: the scroll range covers every row after %.0f ms\n", untilRangeWhole(bar));
    gaps.reset();
    const int positions = 1000;
    double slowest = 0;
    int slowestAt = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i <= positions; ++i) {
        QElapsedTimer t;
        t.start();
        bar->setValue(int(qint64(bar->maximum()) * i / positions));
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        view.viewport()->repaint();
        labels->viewport()->repaint();
        QCoreApplication::processEvents();
        if (msSince(t) > slowest) {
            slowest = msSince(t);
            slowestAt = i;
        }
    }
    std::printf("scroll: %d page steps from top to bottom in %.0f ms, slowest step %.1f ms (step "
                "%d); longest GUI gap %.1f ms\n",
                positions + 1, msSince(all), slowest, slowestAt, gaps.longest);
}

void paintMarks(XTextView &view, GapWatch &gaps)
{
    const int bytes = std::max(1, view.getTextViewModel()->bytesCount());
    orv::find::XRamLayer &layer = view.renderer.layerGroupSearch.add_layer(1, false);
    std::mt19937 random(11);
    // Half of the marks over the whole text, half crowded into its first 200 rows.
    for (int i = 0; i < 100000; ++i) {
        const int start = i % 2 ? int(random() % unsigned(bytes - 8)) : int(random() % 20000);
        orv::find::XRam mark(start, start + 1 + int(random() % 6));
        mark.color = 0xFFFFD000;
        layer.add_mark(mark);
    }
    gaps.reset();
    QScrollBar *bar = view.verticalScrollBar();
    double first = 0;
    double slowest = 0;
    for (int i = 0; i < 50; ++i) {
        bar->setValue(i == 0 ? 0 : int(qint64(bar->maximum()) * i / 50));
        QElapsedTimer t;
        t.start();
        view.viewport()->repaint();
        if (i == 0)
            first = msSince(t);
        else
            slowest = std::max(slowest, msSince(t));
        QCoreApplication::processEvents();
    }
    std::printf("marks: 100,000 marks, paint of the top rows (about 10,000 marks in sight, index "
                "built) %.1f ms, slowest of 49 further paints %.1f ms; longest GUI gap %.1f ms\n",
                first, slowest, gaps.longest);
    view.renderer.layerGroupSearch.clear(1);
}

void mouseMoves(XTextView &view, GapWatch &gaps)
{
    int reports = 0;
    view.listenerMouseOverMark += [&](const orv::viewText::MouseOverMark &) {
        ++reports;
    };
    gaps.reset();
    double slowest = 0;
    QElapsedTimer all;
    all.start();
    const int rowHeight = std::max(1, view.visualRect(view.model()->index(0, 0)).height());
    for (int i = 0; i < 500; ++i) {
        const QPoint p(5 + (i * 37) % (view.viewport()->width() - 10),
                       rowHeight / 2 + rowHeight * (i % 10));
        QMouseEvent event(QEvent::MouseMove, p, view.viewport()->mapToGlobal(p), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(view.viewport(), &event);
        slowest = std::max(slowest, msSince(t));
        QCoreApplication::processEvents();
    }
    std::printf("mouse: %d moves over the long line in %.0f ms, slowest %.1f ms; longest GUI gap "
                "%.1f ms\n",
                reports, msSince(all), slowest, gaps.longest);
}

} // namespace

int main(int argc, char **argv)
{
    qint64 mib = 1024;
    qint64 lineMib = 100;
    bool qtRuler = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray key = argv[i];
        if (key == "--mib")
            mib = atoll(argv[i + 1]);
        else if (key == "--line-mib")
            lineMib = atoll(argv[i + 1]);
        else if (key == "--qt-ruler")
            qtRuler = atoll(argv[i + 1]) != 0;
    }
    QTemporaryDir home;
    orvbench::useOwnUserFolders(home);
    int kernelArgc = 1;
    orv::KernelGUI kernel(kernelArgc, argv, nullptr, false);

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.log"));
    const QString longLine = dir.filePath(QStringLiteral("line.txt"));
    QElapsedTimer t;
    t.start();
    if (!writeLines(big, mib << 20) || !writeOneLine(longLine, lineMib << 20)) {
        std::printf("cannot write into %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("wrote %lld MiB of 100-byte lines and one line of %lld MiB in %.0f ms\n", mib,
                lineMib, msSince(t));

    XTextView view;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(14);
    view.setFont(font);
    view.resize(1000, 700);
    view.show();
    view.setText(QStringLiteral("start"), true);
    orv::XRuler ruler;
    ruler.resize(80, 700);
    ruler.setListView(&view);
    // The labels laid out by Qt: the ruler's model in a list view of uniform rows, following the
    // text view's scroll bar.
    QListView qtLabels;
    qtLabels.setUniformItemSizes(true);
    qtLabels.setLayoutMode(QListView::Batched);
    qtLabels.setBatchSize(100000);
    qtLabels.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    qtLabels.resize(80, 700);
    qtLabels.setFont(view.font());
    QListView *labels = &ruler;
    if (qtRuler) {
        qtLabels.setModel(ruler.model());
        view.sliderEventsVertical.listenerValueChanged += [&qtLabels](int value) {
            qtLabels.verticalScrollBar()->setValue(value);
        };
        labels = &qtLabels;
    }
    labels->show();
    GapWatch gaps;
    spinFor(100);

    malloc_trim(0);
    const double before = heapInUse();
    loadAndPaint(view, gaps, big, "1 GB text");
    const auto *model = view.getTextViewModel();
    const double records = double(model->lineInfos().size() * sizeof(orv::XLineInfo));
    const double growth = heapInUse() - before;
    std::printf("memory: heap growth %.1f MiB, line records %.1f MiB (%zu of %zu bytes), "
                "allowance records + 16 MiB\n",
                growth / 1048576.0, records / 1048576.0, model->lineInfos().size(),
                sizeof(orv::XLineInfo));
    rulerLabels(view, ruler, labels, gaps);
    std::printf("memory: heap growth with the ruler's labels %.1f MiB\n",
                (heapInUse() - before) / 1048576.0);
    pageSteps(view, labels, gaps);
    pageSteps(view, labels, gaps);
    std::printf("memory: heap growth after scrolling %.1f MiB\n",
                (heapInUse() - before) / 1048576.0);
    paintMarks(view, gaps);

    loadAndPaint(view, gaps, longLine, "100 MB line");
    mouseMoves(view, gaps);
    return 0;
}
