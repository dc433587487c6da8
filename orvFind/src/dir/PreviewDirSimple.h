#pragma once

#include "dir/AbstractPreviewDir.h"
#include "dir/PDirInfo.h"
#include "dir/impl/LatestOnly.h"

#include <orv/XThreadPool.h>

#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace orv {
class XBrowser;
class XPanel;
} // namespace orv

namespace orvFinder {

// A folder as a small HTML page: its path, date and time, its subfolders and files; on request
// the totals of the whole tree below it, counted on the pool.
class PreviewDirSimple : public AbstractPreviewDir
{
public:
    // The recursive count of one folder on a pool thread; its page is the result.
    class DirScannerThread : public orv::XLightweightThread
    {
    public:
        DirScannerThread();
        ~DirScannerThread() override;

        QString folder;
        PDirInfo counter;
        QString page;

    protected:
        void runCustom() override;
    };

    PreviewDirSimple();
    ~PreviewDirSimple() override;

    bool open_file(const QFileInfo &file) override;
    QString name() override { return QStringLiteral("simpleDirViewer"); }
    void from_node(orv::XNode *node) override;
    QWidget *widget_preview() override;
    void ini() override;
    QFileInfo file_info() override;
    QString type() override { return QStringLiteral("PreviewDirSimple"); }
    QString author() override { return QStringLiteral("orvFind"); }
    QString toString() override;
    void refresh() override;
    void set_text_extensions(const Extensions &extensions) override;
    // Whether the folder page counts the dot entries, as the listing beside it shows them or not;
    // on its own it counts them.
    void set_hidden_files(bool on) override { hiddenFiles = on; }
    bool is_hidden_files() const override { return hiddenFiles; }
    void onDeepInfo() override;

    // From the start request until its page is shown.
    bool is_counting() const { return busy; }
    orv::XBrowser *page_view() const;
    // The page of a folder's own entries (with the system's reason instead of the counts when
    // they cannot be listed), and the page of a finished count.
    static QString folder_page(const QString &absolutePath, int subdirs, int files,
                               const QString &refusal = QString());
    static QString deep_page(const QString &absolutePath, const QDateTime &modified,
                             const PDirInfo &info);

private:
    void on_page_done();

    orv::XPanel *panel = nullptr;
    QPointer<orv::XBrowser> browser;
    // Shared with the pool run, which may outlive the preview by one file-system call.
    std::shared_ptr<DirScannerThread> worker;
    QString folderShown;
    Extensions textExtensions;
    bool busy = false;
    bool hiddenFiles = true;
    QObject guard;
    LatestOnly pageRead;
};

} // namespace orvFinder
