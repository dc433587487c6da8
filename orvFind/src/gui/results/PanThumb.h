#pragma once

#include <orv/XPanelStacked.h>

#include <QFileInfo>
#include <QSize>

namespace orv {
class XElidedLabel;
class XLabel;
class XThumb;
} // namespace orv

namespace orvFinder {

// One tile of the thumbnail grid: the thumbnail above the file name, with a transparent glass
// label on top that takes the mouse.
class PanThumb : public orv::XPanelStackedGlas
{
    Q_OBJECT

public:
    PanThumb();
    ~PanThumb() override;

    void set_file(const QFileInfo &file, const QSize &size);
    // On a worker thread.
    void work();
    bool is_directory() const;

    const QFileInfo &file() const { return fileInfo; }

    orv::XPanel *panelTile = nullptr;
    orv::XThumb *thumb = nullptr;
    orv::XLabel *labelGlass = nullptr;
    orv::XElidedLabel *labelName = nullptr;

private:
    QFileInfo fileInfo;
};

} // namespace orvFinder
