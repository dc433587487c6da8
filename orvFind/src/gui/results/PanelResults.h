#pragma once

#include "find/OrvFind.h"
#include "gui/results/FileResultModel.h"

#include <orv/FileOpener.h>
#include <orv/XEventListener.h>
#include <orv/XPanel.h>

#include <QFileInfo>
#include <QModelIndex>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orv {
class XBrowser;
struct XFindStats;
class XPanelStacked;
class XSplitter;
class XTableViewClassic;
} // namespace orv

namespace orvFinder {

// The outcome of a search in the main window: the result table over the result model, with
// header clicks that sort and flip the direction, and the HTML summary of the last search.
// Rows that are double-clicked or asked for a context menu go to the listeners with their file
// (scan results) or result (content search).
class PanelResults : public orv::XPanel, public orv::FileOpener
{
    Q_OBJECT

public:
    PanelResults();
    ~PanelResults() override;

    bool flagHits = true;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerContextMenuFile;
    orv::XEventListener<std::function<void(const FileResult &)>> listenerContextMenuResult;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerDoubleClickedFile;
    orv::XEventListener<std::function<void(const FileResult &)>> listenerDoubleClickedResult;

    // Builds the widgets and wires the table; once, before any other call.
    void setup();
    // A content search: most hits first, the Hits column shown.
    void setFileResults(std::vector<FileResult> &&results);
    // A search without content query: by path ascending, the Hits column hidden.
    void setFileResultsSimple(std::vector<QFileInfo> &&files);
    // start in microseconds of orv::getMicroseconds; path and pattern are shown as text.
    void show_summary(uint64_t start, const orv::XFindStats &stats, const QString &path,
                      const QString &pattern);
    void show_summary_simple(uint64_t start, const orv::XFindStats &stats, const QString &path);
    // The summary page's HTML; path and pattern are escaped, never read as markup.
    static QString summary_html(uint64_t start, const orv::XFindStats &stats, const QString &path,
                                const QString *pattern);
    void onTableHeaderSelected(int column);
    // 0: the summary page; 1: the preview page; any other value changes nothing.
    void set_view_mode(int mode);

    // The panel opens nothing itself.
    bool open_file(const QFileInfo &file) override;
    QString name() override { return QStringLiteral("Results"); }
    // The window above that opens files.
    orv::FileOpener *fileOpener_parent() override;

    orv::XTableViewClassic *table() const { return tableResult; }
    orv::XSplitter *splitterResults() const { return splitter; }
    orv::XPanel *summaryPanel() const { return panelSummary; }
    orv::XBrowser *summaryBrowser() const { return browserSummary; }
    orv::XPanelStacked *stackedArea() const { return stacked; }
    FileResultModel &resultModel() { return model; }

private:
    void on_context_row(int row);
    void on_double_click(const QModelIndex &index);
    void setHeader();

    orv::XSplitter *splitter = nullptr;
    orv::XTableViewClassic *tableResult = nullptr;
    orv::XPanel *panelSummary = nullptr;
    orv::XPanelStacked *stacked = nullptr;
    FileResultModel model;
    orv::XBrowser *browserSummary = nullptr;
};

} // namespace orvFinder
