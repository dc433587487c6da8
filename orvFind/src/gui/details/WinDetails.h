#pragma once

#include "find/OrvFind.h"
#include "gui/win/WindowBase.h"

#include <QFileInfo>
#include <QString>

namespace orv {
class XButton;
class XNode;
class XPanel;
class XPanelStacked;
class XTabWidget;
namespace find {
class XContentFilter;
class XRamLayer;
} // namespace find
} // namespace orv

namespace orvFinder {

class PanPreview;
class PanPreviewAsc;
class PanPreviewHex;
class PanPreviewImg;
class PanPreviewXml;
class PanStats;

// A stand-alone window that shows one file in the tabs "Text", "XML", "Image", "HEX" and
// "Stats", picks the tab that suits the file, shows a search result's hits as the first layer of
// the text tab, and has a tool bar with the text tab's layer controls and the window's buttons.
class WinDetails : public WindowBase
{
    Q_OBJECT

public:
    explicit WinDetails(QWidget *parent = nullptr);
    ~WinDetails() override;

    // The window the main window opens for a regular file: its state under "GUI"/"View", the
    // result's hits in the text tab when there are any, 800 x 500 in the middle of the screen.
    // Null, and nothing opened, for anything but a regular file.
    static WinDetails *open_stand_alone(const QFileInfo &file, const orv::find::XRamLayer &layer,
                                        const orv::find::XContentFilter &filter);

    // Builds the window once; node keeps its state.
    void setup(orv::XNode *nView, bool deleteOnClose);
    void set_title(const QFileInfo &file);
    // Chooses the tab for the file (the "Stats" tab with statistics) and opens the file there.
    void set_file(const QFileInfo &file, bool statistics);
    void set_file_result(const FileResult &result, const orv::find::XContentFilter &filter);
    // The hits of the shown file.
    void set_file_result(const orv::find::XRamLayer &layer,
                         const orv::find::XContentFilter &filter);
    void on_zoom(bool bigger);
    void on_fileManager();
    void on_tab_changed(orv::XPanel *page);
    void on_close();
    // The preview page that is current, or null.
    PanPreview *current_page() const;

    QString toString() override;
    QFileInfo current_file() const override { return fileInfo; }
    QString tray_prefix() const override { return QStringLiteral("Details"); }

    orv::XTabWidget *tabWidget = nullptr;
    PanPreviewHex *panHex = nullptr;
    PanPreviewAsc *panAsc = nullptr;
    PanPreviewImg *panImg = nullptr;
    PanPreviewXml *panXml = nullptr;
    PanStats *panStats = nullptr;
    QFileInfo fileInfo;
    orv::XPanelStacked *stackedToolbar = nullptr;
    orv::XButton *buttonPattern = nullptr;
    orv::XButton *buttonFullScreen = nullptr;

private:
    void add_page(PanPreview *page, const QString &text, const QString &icon);
    void build_tool_bar(orv::XPanel *row);
    // The page's preview could not show the shown file; the page says why.
    void page_failed(PanPreview *page);
};

} // namespace orvFinder
