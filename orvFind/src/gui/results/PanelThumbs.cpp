#include "gui/results/PanelThumbs.h"

#include "gui/results/PanThumb.h"
#include "gui/results/ThumbLoader.h"
#include "gui/win/WinFinder.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XDirInfo.h>
#include <orv/XElidedLabel.h>
#include <orv/XLabel.h>
#include <orv/XStringStream.h>
#include <orv/XThumb.h>
#include <orv/XTools.h>
#include <orv/XVScrollPanel.h>

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orvFinder {

PanelThumbs::PanelThumbs()
    : XPanel(Qt::Vertical)
{
    scrollPanel = new orv::XVScrollPanel;
    scrollPanel->setBetweenEvents(500);
    add(scrollPanel, true);
    panelFlow = scrollPanel->panelChildren();
    panelFlow->set_flow_layout();
}

PanelThumbs::~PanelThumbs() = default;

void PanelThumbs::set_dir(WinFinder *win, const QString &folder, unsigned width)
{
    set_dirs_and_files(win, orv::XDirInfo::get_flat_directory_info(folder), width);
}

void PanelThumbs::set_dirs_and_files(WinFinder *win, const std::vector<QFileInfo> &files,
                                     unsigned width)
{
    // The old tiles leave the grid now and are deleted once no job can reach them.
    panelFlow->removeAll(false);
    std::vector<QPointer<PanThumb>> old;
    for (PanThumb *tile : tileList) {
        tile->hide();
        old.emplace_back(tile);
    }
    tileList.clear();
    auto deleteOld = [old] {
        for (const QPointer<PanThumb> &tile : old) {
            if (tile)
                tile->deleteLater();
        }
    };
    if (thumbLoader) {
        thumbLoader->clear();
        thumbLoader->stop();
        thumbLoader->whenIdle(deleteOld);
    } else {
        deleteOld();
    }

    orv::Logger::logFormatted<orv::DEBUG>("PanelThumbs::set_dirs_and_files, ar:$, width/thumb:$",
                                          files.size(), width);
    if (!win)
        orv::Logger::logFormatted<orv::DEBUG>("NO WINFINDER");
    pendingFiles = files;
    nextIndex = 0;
    fillWidth = width;
    fillWin = win;
    makeBatch(++fillGeneration);
}

void PanelThumbs::makeBatch(unsigned generation)
{
    if (generation != fillGeneration)
        return; // a newer fill took over
    const QSize size {int(fillWidth), int(fillWidth)};
    const QPointer<WinFinder> win(fillWin);
    const size_t end = std::min(pendingFiles.size(), nextIndex + size_t(batchSize));
    for (; nextIndex < end; ++nextIndex) {
        const QFileInfo &file = pendingFiles[nextIndex];
        auto *tile = panelFlow->add(new PanThumb);
        if (!tile)
            ::nullPointerHandling("orvFind/src/gui/results/PanelThumbs", __LINE__,
                                  QStringLiteral("component == NULL"));
        tile->set_file(file, size);
        tileList.push_back(tile);
        const QPointer<PanThumb> guarded(tile);
        tile->thumb->listenerLoaded = [guarded] {
            if (!guarded)
                return;
            guarded->thumb->update();
            if (guarded->is_directory())
                return;
            const QSize real = guarded->thumb->get_real_size();
            guarded->labelName->setString(
                orv::xprintF("$x$\n$", real.width(), real.height(), guarded->file().fileName()));
        };
        if (fillWin) {
            const QFileInfo info = file;
            tile->labelGlass->listenerContextPress = [win, info](const orv::XMouseEvent &) {
                orv::Logger::logFormatted<orv::DEBUG>(
                    "PanelThumbs::set_dirs_and_files - context, ......");
                if (win)
                    win->on_contextMenu_rightSide(info);
            };
        }
    }
    if (nextIndex < pendingFiles.size()) {
        // The next batch after the event loop has had its turn.
        QTimer::singleShot(0, this, [this, generation] { makeBatch(generation); });
    } else {
        pendingFiles.clear();
        nextIndex = 0;
    }
}

std::vector<PanThumb *> PanelThumbs::visible_tiles() const
{
    std::vector<PanThumb *> out;
    const QRect seen = panelFlow->visibleRegion().boundingRect();
    if (seen.isEmpty())
        return out;
    // Rows come in order, so the first tile that reaches into view is found by halving.
    auto first =
        std::lower_bound(tileList.begin(), tileList.end(), seen.top(),
                         [](const PanThumb *t, int top) { return t->geometry().bottom() < top; });
    for (auto it = first; it != tileList.end() && (*it)->y() <= seen.bottom(); ++it) {
        if ((*it)->geometry().intersects(seen))
            out.push_back(*it);
    }
    return out;
}

void PanelThumbs::trigger_thumbs_appear_event()
{
    orv::Logger::logFormatted<orv::DEBUG>("PanelThumbs::trigger_thumbs_appear_event");
    const QPointer<orv::XVScrollPanel> pane(scrollPanel);
    orv::XTools::run_in_gui_thread(
        [pane] {
            if (pane)
                pane->listenerViewChanged.fire();
        },
        100);
}

} // namespace orvFinder
