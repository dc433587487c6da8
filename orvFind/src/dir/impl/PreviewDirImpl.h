#pragma once

#include "dir/AbstractPreviewDir.h"
#include "dir/PreviewDir.h"
#include "dir/impl/LatestOnly.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/results/ThumbLoader.h"

#include <orv/XEventListener.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace orv {
class XNode;
class XPanel;
class XPanelStacked;
class XSplitter;
class XTableWidget;
} // namespace orv

namespace orvFinder {

class LimitedPreviewContainer;
class PanelThumbs;
class WinFinder;

// The listing work of the folder preview: reading, the table and its slices, sorting, the
// thumbnail grid and the events of both views.
class PreviewDir::Impl
{
public:
    // Rows a slice adds to the table or removes from it at most; a slice also ends after sliceMs.
    static constexpr int sliceRows = 2000;
    static constexpr int sliceMs = 12;

    // A folder's entries as read on the pool; refusal is the system's reason when it could not
    // be read.
    struct FolderRead
    {
        QList<QFileInfo> entries;
        QString refusal;
        // The folder is not there (any more).
        bool gone = false;
    };

    Impl();
    ~Impl();

    void ini(AbstractPreviewDir *owner);
    void setFilepath(WinFinder *win, const QString &path);
    void on_header_clicked(int column);
    // The flags of the next read: filter and sort.
    QDir::Filters filters() const;
    QDir::SortFlags sort_flags() const;
    bool is_thumb_view() const;
    void show_view(int view);
    // True while a read or the table's fill is under way.
    bool is_listing() const { return reading || pendingSet || fillNext < entries.size(); }

    orv::XPanel *panel = nullptr;
    QString directory;
    orv::XNode *nodeState = nullptr;
    QList<QFileInfo> entries;
    orv::XSplitter *splitter = nullptr;
    LimitedPreviewContainer *container = nullptr;
    int sortField = 0;
    int sortColumn = 0;
    std::vector<bool> sortDirections;
    bool hiddenFiles = false;
    QFileInfo hovered;
    ThumbLoader thumbLoader;
    int thumbSize = 128;
    ContextPreviews chooser;
    orv::XEventListener<std::function<void(orv::Preview *)>> listenerWillAppear;
    orv::XPanelStacked *viewStack = nullptr;
    orv::XTableWidget *table = nullptr;
    PanelThumbs *grid = nullptr;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerDoubleClick;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerHover;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerSelect;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerContextMenu;

private:
    void on_entries(const QString &path, const FolderRead &read);
    void show_unreadable(const QString &path, const FolderRead &read);
    // The folder shown is watched: one that goes while it is shown says so.
    void watch(const QString &path);
    void fill_slice(unsigned generation);
    void shrink_slice(unsigned generation);
    void on_selection_changed();
    void show_summary(const QString &path);
    void on_visible_tiles();
    void fill_thumbs(WinFinder *win, const QString &path);
    const QFileInfo *entry(int row) const;

    // Calls that come back later check it: the listing may be gone by then.
    QObject guard;
    QFileSystemWatcher *watcher = nullptr;
    QPointer<QObject> gridAlive;
    LatestOnly reader;
    bool reading = false;
    // A listing that waits for the rows before to be freed.
    bool pendingSet = false;
    QString pendingPath;
    FolderRead pendingRead;
    int fillNext = 0;
    unsigned fillGeneration = 0;
};

} // namespace orvFinder
