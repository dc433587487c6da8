#include "dir/PreviewDirSimple.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/XBrowser.h>
#include <orv/XPanel.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QPointer>

#include <utility>

namespace orvFinder {

namespace {

struct Row
{
    const char *label;
    QString value;
};

QString page_head()
{
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 "
                                  "Transitional//EN\">\n<html>\n");
    if (orv::KernelGUI::isOrvStyleDark())
        html += QStringLiteral("<body style=\"background-color:#2d3339;color:white;\">\n");
    else
        html +=
            orv::xprintF("<body style=\"background-color:$;\">\n", QColor(222, 222, 222).name());
    return html;
}

// Paths are the user's text: a folder named "<b>&" shows as just that.
QString page(const QString &absolutePath, const QString &lead, std::initializer_list<Row> rows)
{
    QString html = page_head();
    html += orv::xprintF("<h2>$ \"$\"</h2>", orv::xt(QStringLiteral("Directory")),
                         absolutePath.toHtmlEscaped());
    html += QStringLiteral("<h3>") + lead + QStringLiteral("<table>");
    for (const Row &row : rows) {
        html += QStringLiteral("<tr><td style=\"padding-right:20px;padding-left:20px;\">");
        html += orv::xt(QString::fromLatin1(row.label)).toHtmlEscaped();
        html += QStringLiteral("</td><td>") + row.value + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table></h3></body>\n</html>\n");
    return html;
}

struct FolderCounts
{
    int subdirs = 0;
    int files = 0;
    QString refusal;
};

} // namespace

PreviewDirSimple::DirScannerThread::DirScannerThread() = default;
PreviewDirSimple::DirScannerThread::~DirScannerThread() = default;

void PreviewDirSimple::DirScannerThread::runCustom()
{
    const QString path = folder;
    const QDateTime modified = QFileInfo(path).lastModified();
    counter.scan_dir(path);
    page = deep_page(QFileInfo(path).absoluteFilePath(), modified, counter);
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDirSimple::DirScannerThread::~runCustom");
}

PreviewDirSimple::PreviewDirSimple()
    : worker(std::make_shared<DirScannerThread>())
{ }

PreviewDirSimple::~PreviewDirSimple()
{
    // A count under way stops at its next entry and reports to no one.
    worker->prepareListener(false);
    worker->counter.cancel();
}

QString PreviewDirSimple::folder_page(const QString &absolutePath, int subdirs, int files,
                                      const QString &refusal)
{
    const QFileInfo info(absolutePath);
    // A folder gone since it was chosen has neither a date nor entries.
    if (!refusal.isEmpty() && !info.exists())
        return page(absolutePath,
                    failure_line(absolutePath, refusal).toHtmlEscaped() + QStringLiteral("<br/>"),
                    {});
    const QDateTime modified = info.lastModified();
    const Row date {"Date", modified.toString(QStringLiteral("yyyy/MM/dd"))};
    const Row time {"Time", modified.toString(QStringLiteral("hh:mm"))};
    // Its entries are unknown, not none.
    if (!refusal.isEmpty())
        return page(absolutePath,
                    unreadable_text(refusal).toHtmlEscaped() + QStringLiteral("<br/>"),
                    {date, time});
    return page(
        absolutePath, QString(),
        {date, time, {"Subdirs", orv::format1000(subdirs)}, {"Files", orv::format1000(files)}});
}

QString PreviewDirSimple::deep_page(const QString &absolutePath, const QDateTime &modified,
                                    const PDirInfo &info)
{
    QString lead = QStringLiteral("Total (recursive)<br/>");
    // Totals without the folders that could not be listed are less than the tree holds.
    if (const int unreadable = info.unreadable.load()) {
        QString count = orv::xt(QStringLiteral("1 folder cannot be read"));
        if (unreadable > 1)
            count = orv::format1000(unreadable) + QLatin1Char(' ')
                + orv::xt(QStringLiteral("folders cannot be read"));
        lead += (count + QStringLiteral(": ") + info.firstRefusal).toHtmlEscaped()
            + QStringLiteral("<br/>");
    }
    return page(absolutePath, lead,
                {{"Date+Time", modified.toString(QStringLiteral("yyyy/MM/dd - hh:mm"))},
                 {"Subdirectories", orv::format1000(info.dirs.load())},
                 {"Files", orv::format1000(info.files.load())},
                 {"Text Files", orv::format1000(info.textFiles.load())},
                 {"Text Bytes", orv::formatBytes(double(info.textBytes.load()))}});
}

bool PreviewDirSimple::open_file(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    folderShown = path;
    // Read on the pool: a folder of many entries never holds up the GUI thread, and a newer
    // folder replaces an older one still being read.
    const QDir::Filters shown = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot
        | (hiddenFiles ? QDir::Hidden : QDir::Filters());
    pageRead.run<FolderCounts>(
        &guard,
        [path, shown] {
            FolderCounts c;
            if (path.isEmpty())
                return c; // an empty path would be read as the working folder
            const QFileInfoList entries =
                QDir(path).entryInfoList(shown, QDir::Name | QDir::DirsFirst);
            for (const QFileInfo &e : entries)
                ++(e.isDir() ? c.subdirs : c.files);
            // A folder that holds only dot entries is no refusal.
            if (entries.isEmpty())
                c.refusal = orv::folderRefusal(path);
            return c;
        },
        [this, path](FolderCounts c) {
            if (browser)
                browser->setText(folder_page(path, c.subdirs, c.files, c.refusal));
        });
    return true;
}

void PreviewDirSimple::from_node(orv::XNode *node)
{
    orv::Preview::from_node(node);
}

orv::XBrowser *PreviewDirSimple::page_view() const
{
    return browser;
}

QWidget *PreviewDirSimple::widget_preview()
{
    return panel;
}

void PreviewDirSimple::ini()
{
    if (panel)
        return;
    panel = new orv::XPanel(true);
    browser = new orv::XBrowser();
    panel->add_widget(browser);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    browser->setSizePolicy(policy);
    panel->setSunken();
    panel->setMargins(0, 0, 0, 0);
    panel->setSpacing(0);

    worker->prepareListener(true);
    const QPointer<QObject> alive(&guard);
    worker->finishedListeners = [this, alive] {
        if (alive)
            on_page_done();
    };
    worker->enableListener(true);
}

void PreviewDirSimple::on_page_done()
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDirSimple::ini, done");
    worker->enableListener(false);
    busy = false;
    // A folder page still being read would otherwise cover the totals.
    pageRead.drop();
    if (browser)
        browser->setText(worker->page);
}

QFileInfo PreviewDirSimple::file_info()
{
    return QFileInfo(folderShown);
}

QString PreviewDirSimple::toString()
{
    return orv::xprintF("$: can handle directories", name());
}

void PreviewDirSimple::refresh()
{
    orv::Logger::logFormatted<orv::INFO>("PreviewDirSimple::refresh....");
    open_file(file_info());
}

void PreviewDirSimple::set_text_extensions(const Extensions &extensions)
{
    // A count on the pool reads its own copy, taken when it starts.
    textExtensions = extensions;
}

void PreviewDirSimple::onDeepInfo()
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDirSimple::onDeepInfo");
    if (busy) {
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDirSimple::onDeepInfo - Cancelled");
        worker->counter.cancel();
        return;
    }
    // Busy from this request on, so a second one before the count begins cancels it instead of
    // starting the same worker twice.
    busy = true;
    worker->reuse();
    worker->counter.clear_cancel();
    worker->counter.textExtensions = textExtensions;
    worker->folder = folderShown;
    worker->enableListener(true);
    std::shared_ptr<DirScannerThread> run = worker;
    orv::XThreadPool::start_function_global([run] { static_cast<QRunnable *>(run.get())->run(); });
}

} // namespace orvFinder
