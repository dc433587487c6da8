#pragma once

#include <orv/XPanel.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace orv {
class XVScrollPanel;
}

namespace orvFinder {

class PanThumb;
class ThumbLoader;
class WinFinder;

// The thumbnail grid: a vertically scrolling flow of tiles, one per file. Tiles are made in
// batches on the GUI thread; the grid starts no loading itself.
class PanelThumbs : public orv::XPanel
{
    Q_OBJECT

public:
    static constexpr int batchSize = 50;

    PanelThumbs();
    ~PanelThumbs() override;

    void set_dir(WinFinder *win, const QString &folder, unsigned width);
    void set_dirs_and_files(WinFinder *win, const std::vector<QFileInfo> &files, unsigned width);
    void trigger_thumbs_appear_event();

    // A loader that works on these tiles: a refill stops it and deletes the old tiles only once
    // it is idle.
    void set_loader(ThumbLoader *loader) { thumbLoader = loader; }
    // The tiles made so far, in order.
    const std::vector<PanThumb *> &tiles() const { return tileList; }
    // The tiles in view, found from their places in the flow.
    std::vector<PanThumb *> visible_tiles() const;
    // True while tiles of the last fill are still being made.
    bool is_filling() const { return nextIndex < pendingFiles.size(); }

    orv::XVScrollPanel *scrollPanel = nullptr;
    orv::XPanel *panelFlow = nullptr;

private:
    void makeBatch(unsigned generation);

    ThumbLoader *thumbLoader = nullptr;
    std::vector<PanThumb *> tileList;
    std::vector<QFileInfo> pendingFiles;
    size_t nextIndex = 0;
    unsigned fillWidth = 0;
    WinFinder *fillWin = nullptr;
    unsigned fillGeneration = 0;
};

} // namespace orvFinder
