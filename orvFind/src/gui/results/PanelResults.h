#pragma once

#include "find/OrvFind.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/previews/FileVersion.h"
#include "gui/previews/HitScroll.h"
#include "gui/results/FileResultModel.h"
#include "gui/results/TableKeys.h"

#include <orv/FileOpener.h>
#include <orv/XEventListener.h>
#include <orv/XPanel.h>

#include <QFileInfo>
#include <QModelIndex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv {
class PreviewAscii;
class XBrowser;
struct XFindStats;
class XPanelStacked;
class XSplitter;
class XTableViewClassic;
namespace viewText {
class XTextView;
}
} // namespace orv

namespace orvFinder {

class XContainerPreviews;

// The outcome of a search in the main window: the result table over the result model, with
// header clicks that sort and flip the direction, and the HTML summary of the last search.
// Rows that are double-clicked or asked for a context menu go to the listeners with their file
// (scan results) or result (content search). A selected row is shown in the panel's previews:
// a content-search hit in the text preview with its marks, a binary file in the hex preview.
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
    // The content query of the results: a row's file changed since is searched with it again.
    void set_content_filter(const orv::find::XContentFilter &filter);
    // start in microseconds of orv::getMicroseconds; path and pattern are shown as text. stopped:
    // the note of a search stopped part-way, said first; empty for one that ran to its end.
    void show_summary(uint64_t start, const orv::XFindStats &stats, const QString &path,
                      const QString &pattern, const QString &stopped = QString());
    void show_summary_simple(uint64_t start, const orv::XFindStats &stats, const QString &path);
    // The summary page's HTML; path and pattern are escaped, never read as markup.
    static QString summary_html(uint64_t start, const orv::XFindStats &stats, const QString &path,
                                const QString *pattern, const QString &stopped = QString());
    void onTableHeaderSelected(int column);
    // 0: the summary page; 1: the preview page; any other value changes nothing.
    void set_view_mode(int mode);
    // A content-search row: the text preview with its hits, or the hex preview for binary files.
    // The file is shown as it is now: one gone says so, one changed since the search is searched
    // again and shows the hits found in it now.
    void on_jump_to_result(int row);
    // A scan row: the chooser picks the preview by file type.
    void on_jump_to_result_simple(int row);
    // Whether the search of a row's changed file is still on its way.
    bool is_searching_again() const { return again.stop != nullptr; }

    // The panel opens nothing itself.
    bool open_file(const QFileInfo &file) override;
    QString name() override { return QStringLiteral("Results"); }
    // The window above that opens files.
    orv::FileOpener *fileOpener_parent() override;

    orv::XTableViewClassic *table() const { return tableResult; }
    orv::XSplitter *splitterResults() const { return splitter; }
    XContainerPreviews *previews() const { return containerPreviews; }
    ContextPreviews &previewChooser() { return contextPreviews; }
    orv::XPanel *summaryPanel() const { return panelSummary; }
    orv::XBrowser *summaryBrowser() const { return browserSummary; }
    orv::XPanelStacked *stackedArea() const { return stacked; }
    FileResultModel &resultModel() { return model; }

private:
    void on_context_row(int row);
    void on_double_click(const QModelIndex &index);
    void setHeader();
    void on_preview_double_click(const orv::Preview *preview);
    // A click on the row selected already: shown again unless its preview shows the file as it
    // is now.
    void on_click_row(const QModelIndex &index);
    void show_result_row(int row);
    // The text preview (the hex preview for a binary file) on the file, with the marks of layer
    // when given; the text preview when the file is gone, which says so.
    void show_file(const QFileInfo &file, const orv::find::XRamLayer *layer, bool binary);
    void show_marks(orv::PreviewAscii &text, const orv::find::XRamLayer *marks, bool loading);
    void search_again(int row, const QString &path, const FileVersion &version);
    void on_searched_again(unsigned ticket, int row, const QString &path,
                           const FileVersion &version, const FileVersion &read,
                           const FileResult &found);
    void drop_search_again();

    orv::XSplitter *splitter = nullptr;
    orv::XTableViewClassic *tableResult = nullptr;
    XContainerPreviews *containerPreviews = nullptr;
    ContextPreviews contextPreviews;
    orv::XPanel *panelSummary = nullptr;
    orv::XPanelStacked *stacked = nullptr;
    FileResultModel model;
    orv::XBrowser *browserSummary = nullptr;
    // The scroll to the first hit waits for the text view's load; a newer selection drops it.
    HitScroll hitScroll;
    // The table's keys while the text preview holds the focus for it.
    TableKeys tableKeys;
    orv::find::XContentFilter query;
    // The file the previews show for the selected row, and its version then.
    QString shownPath;
    FileVersion shownVersion;
    // The newest search of a row's changed file; rounds counts the times the file changed again
    // while it was searched.
    struct SearchAgain
    {
        unsigned ticket = 0;
        unsigned rounds = 0;
        std::shared_ptr<std::atomic<bool>> stop;
    } again;
};

} // namespace orvFinder
