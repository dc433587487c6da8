// The GUI thread's longest pauses while the program's heavy work runs elsewhere:
//
//   orv_gui_gaps_bench [--entries N] [--mib M] [--rounds R]
//
// A 10-ms timer on the GUI thread records the longest gap between its ticks (goal: at most
// 50 ms) while the folder preview lists a folder of N entries (100,000 by default) twice, the
// second listing also freeing the first one's rows, and while panel two of the text page searches
// a file of M MiB (100 by default) for a regular expression. Each step runs R times (3 by
// default) and prints every round, so a pause another program caused shows as one odd round.
// The tests check the mechanism behind these figures (the pool reads and searches, the table
// takes its rows in slices); this prints what it gives.

#include "BenchSupport.h"
#include "EventLoopWait.h"
#include "LongTextFile.h"

#include "dir/PreviewDir.h"
#include "dir/impl/PreviewDirImpl.h"
#include "gui/details/PanPreviewAsc.h"
#include "gui/details/PanelSearch.h"

#include <orv/KernelGUI.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTableWidget.h>
#include <orv/XTextView.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

using orvbench::GapWatch;
using orvbench::msSince;
using orvtest::waitFor;

bool makeEntries(const QString &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray name =
            (dir + QStringLiteral("/f%1").arg(i, 6, 10, QLatin1Char('0'))).toLocal8Bit();
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

void listFolder(const QString &dir, int entries, int rounds, GapWatch &gaps)
{
    orvFinder::PreviewDir preview;
    preview.ini();
    preview.widget_preview()->resize(800, 600);
    preview.widget_preview()->show();
    orvFinder::PreviewDir::Impl *d = preview.impl();
    for (int round = 0; round < rounds; ++round) {
        gaps.reset();
        QElapsedTimer t;
        t.start();
        for (int pass = 0; pass < 2; ++pass) {
            preview.open_file(QFileInfo(dir));
            if (!waitFor([d] { return !d->is_listing(); }, 300000)
                || d->table->rowCount() != entries) {
                std::fprintf(stderr, "the listing did not end with %d rows\n", entries);
                return;
            }
        }
        std::printf("folder of %d entries, listed twice: %.0f ms; longest GUI gap %.1f ms\n",
                    entries, msSince(t), gaps.longest);
    }
    delete preview.widget_preview();
}

void searchText(const QString &path, qint64 mib, int rounds, GapWatch &gaps)
{
    orv::XNode node;
    orv::XPanel host(true);
    host.resize(900, 600);
    auto *page = host.add(new orvFinder::PanPreviewAsc(), true);
    page->ini();
    page->restore_from_node(&node);
    page->set_panel_from_outside(host.createPanelHorizontal(false));
    page->bitsConfig.set_flag(orvFinder::PanPreviewAsc::BitSearchLayer2, true, true, true);
    page->preview.open_file(QFileInfo(path));
    host.show();
    if (!waitFor([page] { return page->textView->getTextViewModel() && !page->textView->isBusy(); },
                 300000)) {
        std::fprintf(stderr, "the text did not load\n");
        return;
    }
    orvFinder::PanelSearch *panel = page->panSearch[1];
    panel->buttonRegEx->setChecked(true);
    for (int round = 0; round < rounds; ++round) {
        gaps.reset();
        QElapsedTimer t;
        t.start();
        panel->comboPattern->setEditText(QStringLiteral("om[e]ga"));
        panel->buttonFind->click();
        if (!waitFor([page] { return !page->is_searching(1); }, 300000)) {
            std::fprintf(stderr, "the search did not end\n");
            return;
        }
        const double searched = msSince(t);
        // The scroll to the hit and the slider's colouring come after the result.
        orvtest::spin(300);
        std::printf("regular expression in %lld MiB, panel two: %.0f ms; longest GUI gap %.1f ms\n",
                    static_cast<long long>(mib), searched, gaps.longest);
    }
}

} // namespace

int main(int argc, char **argv)
{
    int entries = 100000;
    qint64 mib = 100;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--entries"))
            entries = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--mib"))
            mib = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[++i]));
    }
    QTemporaryDir home;
    QTemporaryDir folder;
    QTemporaryDir texts;
    if (!home.isValid() || !folder.isValid() || !texts.isValid())
        return 1;
    orvbench::useOwnUserFolders(home);
    char arg0[] = "orv_gui_gaps_bench";
    char *kernelArgv[] = {arg0, nullptr};
    int kernelArgc = 1;
    orv::KernelGUI kernel(kernelArgc, kernelArgv, nullptr, false);

    const QString text = texts.filePath(QStringLiteral("long.txt"));
    if (!makeEntries(folder.path(), entries) || !orvtest::writeLongText(text, mib)) {
        std::fprintf(stderr, "cannot write the folder or the text\n");
        return 1;
    }
    GapWatch gaps;
    listFolder(folder.path(), entries, rounds, gaps);
    searchText(text, mib, rounds, gaps);
    return 0;
}
