#pragma once

#include "gui/properties/ThreadCalc.h"
#include "gui/win/WindowBase.h"

#include <orv/XTimer.h>

#include <QFileInfo>
#include <QString>

#include <set>
#include <vector>

namespace orv {
class XLineEdit;
class XNode;
class XPanel;
class XProgressBar;
class XSpacer;
} // namespace orv

namespace orvFinder {

// A small window that describes one file: path, size, date and its MD5, SHA-1 and SHA-256
// checksums, each computed by its own worker on the global pool. The choice of checksums is kept
// in the window's node; one button starts or cancels the computation.
class WinProperties : public WindowBase
{
    Q_OBJECT

public:
    explicit WinProperties(QWidget *parent = nullptr);
    ~WinProperties() override;

    // Once; node keeps the window's state and the choice of checksums.
    void setup(orv::XNode *node, bool deleteOnClose);
    void set_title(const QFileInfo &file);
    void set_file(const QFileInfo &file);
    // Starts the chosen checksums, or cancels them while they run.
    void on_calc_all();
    void on_copy_all();
    void on_timer_check_progress();
    void on_close();
    orv::XLineEdit *create_crc_panel(orv::XPanel *parent, unsigned labelWidth,
                                     orv::XNode *nodeChecksums, ThreadCalc *worker,
                                     bool defaultEnabled);

    QString toString() override;
    QFileInfo current_file() const override { return fileInfo; }
    QString tray_prefix() const override { return QStringLiteral("Properties"); }

    // A computation counts as running from its start on the pool (queued included) until its
    // finished notification has reached the GUI thread.
    bool isCalculating() const { return !running.empty(); }
    bool isTimerActive() const { return timer.isActive(); }
    // The clipboard text of on_copy_all.
    QString description() const;

    orv::XLineEdit *lineFile = nullptr;
    orv::XLineEdit *lineSize = nullptr;
    orv::XLineEdit *lineDate = nullptr;
    orv::XLineEdit *lineMd5 = nullptr;
    orv::XLineEdit *lineSha1 = nullptr;
    orv::XLineEdit *lineSha256 = nullptr;
    orv::XProgressBar *progressBar = nullptr;
    orv::XSpacer *spacer = nullptr;
    ThreadCalc threadMd5;
    ThreadCalc threadSha1;
    ThreadCalc threadSha256;
    std::vector<ThreadCalc *> arThreadsCalc;

private:
    void on_worker_finished(ThreadCalc *worker, orv::XLineEdit *field);
    // The file's size and date as they are now; false, with the system's reason in the chosen
    // checksums' fields, for a file that is not there.
    bool show_file_as_it_is(const QString &path);
    orv::XLineEdit *field_of(const ThreadCalc *worker) const;
    void show_idle();

    orv::XTimer timer;
    QFileInfo fileInfo;
    std::set<ThreadCalc *> running;
    // Closed with delete-on-close while workers ran: deleted after the last one has finished.
    bool flagDeleteWhenDone = false;
};

} // namespace orvFinder
