// The folder tree over one large folder, as a user meets it:
//
//   orv_tree_sort_bench [--entries N]
//
// N entries (100,000 by default; one in ten a folder, names in mixed case) are made in a
// temporary folder; the tree loads the folder, then sorts it descending (folders first, the
// application's order) and ascending; each step prints its milliseconds (goal: under 500 ms, so
// the window never freezes).

#include <orv/KernelGUI.h>
#include <orv/XTreeViewFiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

bool makeEntries(const QString &dir, int count)
{
    std::mt19937 random(5);
    for (int i = 0; i < count; ++i) {
        const QString name =
            QStringLiteral("%1%2_%3")
                .arg(QChar(random() % 2 ? 'A' + int(random() % 26) : 'a' + int(random() % 26)))
                .arg(random() % 100000)
                .arg(i);
        const QString path = dir + QLatin1Char('/') + name;
        if (i % 10 == 0) {
            if (!QDir().mkdir(path))
                return false;
            continue;
        }
        QFile f(path + QStringLiteral(".txt"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int entries = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--entries") == 0)
            entries = std::atoi(argv[i + 1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orv::KernelGUI kernel(argc, argv, nullptr, false);
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QElapsedTimer t;
    t.start();
    if (!makeEntries(root, entries)) {
        std::fprintf(stderr, "cannot make the entries in %s\n", qPrintable(root));
        return 1;
    }
    std::printf("made %d entries in %.0f ms\n", entries, msSince(t));

    orv::XTreeViewFiles tree;
    tree.resize(400, 800);
    tree.show();
    bool loaded = false;
    tree.listenerDirectoryLoaded += [&](const QString &p) {
        loaded = loaded || p == root;
    };
    t.restart();
    tree.openDir(root);
    while (!loaded && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The model keeps adding rows in batches after its first notice.
    // Proxy indexes do not outlive a change of the model: look the folder up each time.
    auto count = [&] {
        return tree.get_proxy().rowCount(tree.indexFromDir(root));
    };
    int rows = -1;
    while (rows != count()) {
        rows = count();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    std::printf("%-24s %8.1f ms (%d rows)\n", "load", msSince(t), rows);

    double worst = 0;
    const struct
    {
        const char *what;
        Qt::SortOrder order;
    } steps[] = {{"sort descending (first)", Qt::DescendingOrder},
                 {"sort ascending", Qt::AscendingOrder},
                 {"sort descending", Qt::DescendingOrder}};
    for (const auto &step : steps) {
        t.restart();
        if (!tree.isSortingEnabled()) {
            tree.header()->setSortIndicator(0, step.order);
            tree.setSortingEnabled(true);
        } else {
            tree.sortByColumn(0, step.order);
        }
        const double ms = msSince(t);
        worst = qMax(worst, ms);
        std::printf("%-24s %8.1f ms\n", step.what, ms);
    }
    std::printf("slowest sort %.1f ms (goal: under 500 ms)\n", worst);
    return 0;
}
