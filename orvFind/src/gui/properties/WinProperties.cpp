/*
 * Shows one file's path, size, date and checksums, and has the checksums computed by workers on
 * the global pool. setup builds the rows and ties each worker to its field; it must run before
 * set_file, because the line fields are null until then. on_calc_all both starts and cancels, and
 * which of the two it does depends on the timer. The timer merely polls percentages, while results
 * come through each worker's finished listener, which fills the field and takes the worker out of
 * running. The timer thus stands for a run the user wants, and running for the workers that may
 * still be busy.
 */
#include "gui/properties/WinProperties.h"

#include "gui/config/ConfigOrvFinder.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/QtToString.h>
#include <orv/StringTools.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XClipboard.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XProgressBar.h>
#include <orv/XSpacer.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QDateTime>
#include <QStyle>
#include <QThread>

#include <algorithm>

namespace orvFinder {

namespace {

// With a stretch of 1 the widget takes the spare width of its row ahead of neighbours whose
// stretch is 0.
void setGrowable(QWidget *w)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    w->setSizePolicy(policy);
}

// Passing the same width for every row lines up the fields behind the labels, as long as no label
// text needs more room.
orv::XLabel *rowLabel(orv::XPanel *row, const QString &text, unsigned width)
{
    orv::XLabel *label = row->create<orv::XLabel>(text, false, false);
    label->setMinimumWidth(int(width));
    label->setAlignmentRightV();
    return label;
}

// Local time in 24-hour form without seconds, for example "2024/03/05 - 14:07".
QString dateText(const QFileInfo &file)
{
    return file.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
}

} // namespace

WinProperties::WinProperties(QWidget *parent)
    : WindowBase(parent)
{
    set_icon(QStringLiteral(":/ov/icons/find3.svg"), QSize(64, 64));
    listenerClose += [this]() {
        on_close();
    };
}

WinProperties::~WinProperties()
{
    // Normally the window goes only after its last worker has finished; when something else
    // deletes it earlier, the workers are stopped and waited for, as they write into it.
    for (ThreadCalc *worker : running)
        worker->flagRun = false;
    // Every flag is cleared before the first wait, so the workers wind down side by side and not
    // one after another. The workers are members of the window and are destroyed right after this
    // body, so the pool must have finished with them by then.
    for (ThreadCalc *worker : running)
        while (!worker->isFinished())
            QThread::msleep(1);
}

QString WinProperties::toString()
{
    return hasName() ? QStringLiteral("WinProperties@%1").arg(getName())
                     : QStringLiteral("WinProperties");
}

void WinProperties::setup(orv::XNode *node, bool deleteOnClose)
{
    if (node == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nView == NULL"));
    // A content panel that already exists means a second call, which would build all the rows
    // again.
    if (contentPanel() != nullptr)
        boolExpressionHandling(__FILE__, __LINE__);
    // False leaves the window's setting as it is; it does not switch deletion off.
    if (deleteOnClose)
        setDeleteOnClose(true);
    setCloseOnKeyEscape();
    setNodeWin(node);
    orv::XMainPanel *content = createContentPanel(true);

    orv::XPanel *rowFile = content->create<orv::XPanel>(Qt::Horizontal);
    rowLabel(rowFile, QStringLiteral("File"), 100);
    lineFile = rowFile->create<orv::XLineEdit>();
    setGrowable(lineFile);
    lineSize = rowFile->create<orv::XLineEdit>();
    lineDate = rowFile->create<orv::XLineEdit>();
    for (orv::XLineEdit *line : {lineFile, lineSize, lineDate})
        line->setReadOnly(true);

    // The algorithms have to be set before the rows are built: create_crc_panel takes the label
    // text and the key of the stored choice from them.
    threadMd5.checkSum.set_algo(orv::CheckSum::MD5);
    threadSha1.checkSum.set_algo(orv::CheckSum::SHA1);
    threadSha256.checkSum.set_algo(orv::CheckSum::SHA256);
    orv::XNode *nodeChecksums =
        node->getCreateNode(QStringLiteral("CHECKSUMS"), QString(), nullptr);
    // As long as the node holds no choice yet, MD5 starts ticked and the other two do not.
    lineMd5 = create_crc_panel(content, 100, nodeChecksums, &threadMd5, true);
    lineSha1 = create_crc_panel(content, 100, nodeChecksums, &threadSha1, false);
    lineSha256 = create_crc_panel(content, 100, nodeChecksums, &threadSha256, false);
    // Until this list is filled on_calc_all returns at once. Its order is also the order of the
    // checksum lines in the copied text.
    arThreadsCalc = {&threadMd5, &threadSha1, &threadSha256};

    orv::XPanel *rowButtons = content->create<orv::XPanel>(Qt::Horizontal);
    orv::XButton *calc =
        rowButtons->create<orv::XButton>(QSize(16, 16), QStringLiteral(":/ov/icons/calc.svg"),
                                         orv::xt(QStringLiteral("Calculate checksum")), QString());
    calc->listenerClick = [this]() {
        orv::Logger::logFormatted<orv::DEBUG>("WinProperties::setup - calc all");
        on_calc_all();
    };
    orv::XButton *copy = rowButtons->create<orv::XButton>(
        QSize(16, 16), icon_path(QStringLiteral("copy.svg")), orv::xt(QStringLiteral("Copy all")),
        orv::xt(QStringLiteral("Copy all to Clipboard")));
    copy->listenerClick = [this]() {
        on_copy_all();
    };
    // The spacer and the progress bar take turns in this place: one is hidden whenever the other
    // is shown, so the gap before the last button stays filled.
    spacer = rowButtons->create<orv::XSpacer>();
    progressBar = rowButtons->create<orv::XProgressBar>(0, 100, 0, Qt::Horizontal);
    progressBar->hide();
    orv::XButton *manager = rowButtons->create<orv::XButton>(
        orv::xt(QStringLiteral("File Manager")), QString(), false, false);
    manager->listenerClick = [this]() {
        orv::Logger::logFormatted<orv::DEBUG>("WinProperties::setup - explorer <$>",
                                              orv::qt::toString(fileInfo));
        orv::XTools::showFolderInFileManager(fileInfo.absoluteFilePath());
    };
    content->create<orv::XSpacer>();

    // The timer is only prepared here; on_calc_all starts it and show_idle stops it.
    timer.setInterval(100);
    timer.listener = [this]() {
        on_timer_check_progress();
    };
}

// Builds one checksum row and connects it to its worker, whose algorithm must already be set. The
// listeners keep the worker, the field and the node as bare pointers, so all three have to live as
// long as the row can be used.
orv::XLineEdit *WinProperties::create_crc_panel(orv::XPanel *parent, unsigned labelWidth,
                                                orv::XNode *nodeChecksums, ThreadCalc *worker,
                                                bool defaultEnabled)
{
    orv::XPanel *row = parent->create<orv::XPanel>(Qt::Horizontal);
    const QString algo = worker->checkSum.algo_as_string();
    orv::XLabel *label = rowLabel(row, algo, labelWidth);
    worker->flagEnabled = nodeChecksums->isBool(algo, defaultEnabled);
    orv::XCheckBox *check =
        row->create<orv::XCheckBox>(QString(), worker->flagEnabled.load(), QString());
    orv::XLineEdit *field = row->create<orv::XLineEdit>();
    field->setReadOnly(true);
    // Room for the longest sum (SHA-256, 64 hexadecimal digits), and no more: the window fits a
    // small screen, and the field grows with it.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(64, QLatin1Char('0')))
                           + 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
                           + field->fontMetrics().averageCharWidth());
    setGrowable(field);
    // Unticking empties the field, so that no sum stands beside a checksum that is not chosen.
    // Each change goes into the node at once, under the algorithm's name. Ticking a box starts
    // nothing.
    auto changed = [worker, field, nodeChecksums, algo](bool on) {
        worker->flagEnabled = on;
        if (!on)
            field->setText(QString());
        nodeChecksums->setBool(algo, on);
    };
    // A press on the label acts like a click on the box. Running the handler twice with the same
    // value changes nothing more, so it does not matter whether setChecked notifies as well.
    label->listenerMousePress = [check, changed](const orv::XMouseEvent &) {
        check->setChecked(!check->isChecked());
        changed(check->isChecked());
    };
    check->listenerChecked = changed;
    worker->prepareListener(true);
    worker->enableListener(true);
    // This step changes widgets and the running set without a lock, so it has to be delivered on
    // the GUI thread.
    worker->finishedListeners = [this, worker, field]() {
        on_worker_finished(worker, field);
    };
    orv::XButton *copy = row->create<orv::XButton>(
        QSize(16, 16), icon_path(QStringLiteral("copy.svg")), orv::xt(QStringLiteral("Copy")),
        orv::xt(QStringLiteral("Copy to Clipboard")));
    // Copies what the field shows at the time of the click, which may also be the reason why a
    // file could not be read.
    copy->listenerClick = [field]() {
        orv::XClipboard::setText(field->text());
    };
    return field;
}

// Turns the outcome of one worker into the text of its field, then does the bookkeeping for the
// whole run. A cancelled worker ends with an error, so its field becomes empty.
void WinProperties::on_worker_finished(ThreadCalc *worker, orv::XLineEdit *field)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinProperties::create_crc_panel - FINISHED");
    // The worker's fields are read only now that it has ended.
    const orv::CheckSum &sum = worker->checkSum;
    // A file that could not be opened says why, where an empty field would say nothing.
    const QString refusal = sum.get_error() == orv::CheckSum::FILE_OPEN
        ? orv::fileRefusal(fileInfo.absoluteFilePath())
        : QString();
    // The refusal can be empty even after a failed open, for instance when the file has become
    // readable since. The error is still set then, and the next branch empties the field.
    if (!refusal.isEmpty())
        field->setText(refusal);
    else if (sum.get_error() != orv::CheckSum::NO_ERROR
             || sum.get_algo() == orv::CheckSum::NOT_DEFINED)
        field->setText(QString());
    else
        field->setText(sum.toString(false));
    // The worker leaves the set only after its result has been read. The last one out carries out
    // a deletion that on_close put off. deleteLater is needed because this code runs inside a
    // listener of a worker that is itself a member of the window.
    running.erase(worker);
    if (running.empty() && flagDeleteWhenDone)
        deleteLater();
}

void WinProperties::set_title(const QFileInfo &file)
{
    setTitle(file.fileName());
}

// Shows the file, hands it to all workers, chosen or not, and starts the computation if the
// settings allow it. It expects that no run is in progress, since on_calc_all would then cancel
// and not start.
void WinProperties::set_file(const QFileInfo &given)
{
    lineFile->setText(given.absoluteFilePath());
    const bool there = show_file_as_it_is(given.absoluteFilePath());
    // From here on the freshly read file information is used, not the given one, whose size may
    // have been cached earlier.
    const QFileInfo &file = fileInfo;
    for (ThreadCalc *worker : arThreadsCalc)
        worker->checkSum.set_file(file);
    // The limit counts millions of bytes and is inclusive: with 50, a file of 50000000 bytes is
    // computed automatically and one of 50000001 is not. A negative size is raised to 0 first,
    // because the conversion to unsigned would make it huge.
    const uint64_t limit = winFinderConfig.max_file_size_auto_calc_checksums;
    const bool autoCalc = there && winFinderConfig.flagPropAutoLoad
        && uint64_t(std::max<qint64>(0, file.size())) <= limit * 1000000u;
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinProperties::set_file, max_file_size_auto_calc_checksums:$", limit);
    orv::Logger::logFormatted<orv::DEBUG>("WinProperties::set_file, flagAutoCalc:$",
                                          QString::fromLatin1(autoCalc ? "true" : "false"));
    if (autoCalc)
        on_calc_all();
}

bool WinProperties::show_file_as_it_is(const QString &path)
{
    // Not as a listing or a search saw it: the checksums are of the file as it is.
    fileInfo = QFileInfo(path);
    // An empty text means that the file is there; otherwise it holds the reason shown to the user.
    const QString gone = orv::pathRefusal(path);
    lineSize->setText(gone.isEmpty() ? orv::formatBytes(double(fileInfo.size())) : QString());
    lineDate->setText(gone.isEmpty() ? dateText(fileInfo) : QString());
    if (gone.isEmpty())
        return true;
    orv::Logger::logFormatted<orv::ERROR>("WinProperties::show_file_as_it_is, <<<$>>>: $", path,
                                          gone);
    // Only the chosen rows show the reason; the others stay as they are.
    for (ThreadCalc *worker : arThreadsCalc)
        if (worker->flagEnabled)
            field_of(worker)->setText(gone);
    return false;
}

// Whatever is neither the MD5 nor the SHA-1 worker is taken for SHA-256, so a further worker would
// need a branch of its own here.
orv::XLineEdit *WinProperties::field_of(const ThreadCalc *worker) const
{
    if (worker == &threadMd5)
        return lineMd5;
    return worker == &threadSha1 ? lineSha1 : lineSha256;
}

// Brings the button row back to its resting look. The running set is left alone, because after a
// cancel some workers may not have ended yet.
void WinProperties::show_idle()
{
    progressBar->set_the_value(0);
    timer.stop();
    progressBar->hide();
    spacer->show();
}

// With at least one checksum chosen there are three cases. An active timer means cancel; a stopped
// timer with workers still in running means that a cancel is under way, and the call is ignored;
// otherwise a new run starts.
void WinProperties::on_calc_all()
{
    if (arThreadsCalc.empty()
        || std::none_of(arThreadsCalc.begin(), arThreadsCalc.end(),
                        [](ThreadCalc *w) { return w->flagEnabled.load(); }))
        return;
    if (!timer.isActive()) {
        if (!running.empty()) {
            // A cancelled run has not ended yet: a worker is never handed to the pool twice.
            orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_calc_all, still cancelling");
            return;
        }
        // The size and the date beside the sums are those of the file they are computed of.
        if (!show_file_as_it_is(fileInfo.absoluteFilePath()))
            return;
        timer.start();
        orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_calc_all");
        spacer->hide();
        progressBar->show();
        for (ThreadCalc *worker : arThreadsCalc) {
            if (!worker->flagEnabled)
                continue;
            // The worker must be fully prepared before it is handed over, as the pool may run it
            // at once on another thread. Without flagRun it would end as cancelled, and it has to
            // be in running before its finished step tries to remove it.
            worker->checkSum.reset();
            worker->flagRun = true;
            worker->percent = 0;
            running.insert(worker);
            orv::XThreadPool::start_global(worker, false);
        }
        return;
    }
    // Cancel: the workers see their flag, also those still queued; their finished steps empty
    // their fields. Nothing waits here.
    for (ThreadCalc *worker : running) {
        worker->flagRun = false;
        worker->percent = 0;
    }
    // The timer stops now, although running may still hold workers; that combination is what makes
    // the next click wait for them.
    show_idle();
}

void WinProperties::on_timer_check_progress()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_timer_check_progress");
    // This is also how a normal run ends: the workers remove themselves, and the next tick finds
    // the set empty and puts the bar away.
    if (arThreadsCalc.empty() || running.empty()) {
        show_idle();
        return;
    }
    // The bar follows the slowest worker: at 80, 35 and 60 percent it shows 35. Finished workers
    // have left the set and no longer count, so the bar moves on to the slowest of the rest.
    int lowest = 100;
    for (ThreadCalc *worker : running) {
        const int percent = std::clamp(worker->percent.load(), 0, 100);
        orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_timer_check_progress, percent:$",
                                              percent);
        lowest = std::min(lowest, percent);
    }
    progressBar->set_the_value(lowest);
    orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_timer_check_progress, percent:$",
                                          lowest);
}

// Gives an empty text for a missing file or a folder. The checksum lines are added only for the
// chosen algorithms.
QString WinProperties::description() const
{
    if (!fileInfo.exists() || !fileInfo.isFile())
        return QString();
    const qint64 size = fileInfo.size();
    QString text = fileInfo.absoluteFilePath() + QLatin1Char('\n');
    text += orv::formatBytes(double(size)) + QStringLiteral(" - ") + orv::format1000(size)
        + QStringLiteral(" bytes\n");
    text += dateText(fileInfo) + QLatin1Char('\n');
    // During a run the sums are not ready, so the text ends after the date.
    if (timer.isActive())
        return text;
    // Names are padded on the left so that the colons line up: with names of 3 and 7 characters
    // the shorter one gets 4 spaces. Both loops take the same chosen workers, so the difference is
    // never negative.
    int longest = 0;
    for (const ThreadCalc *worker : arThreadsCalc)
        if (worker->flagEnabled)
            longest = std::max(longest, int(worker->checkSum.algo_as_string().size()));
    for (const ThreadCalc *worker : arThreadsCalc) {
        if (!worker->flagEnabled)
            continue;
        const QString name = worker->checkSum.algo_as_string();
        text += orv::createSpace(unsigned(longest - name.size())) + name + QStringLiteral(": ")
            + worker->checkSum.toString(false) + QLatin1Char('\n');
    }
    return text;
}

void WinProperties::on_copy_all()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_copy_all");
    const QString text = description();
    // Without a description the clipboard keeps what it had.
    if (!text.isEmpty())
        orv::XClipboard::setText(text);
}

void WinProperties::on_close()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinProperties::on_close");
    if (getNodeWin() == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nWin == NULL"));
    // The active timer rules out a new start here. Cancelling only sets flags, so workers can
    // still be in running at the test below.
    if (timer.isActive())
        on_calc_all();
    // Workers still write into the window: Qt must not delete it now; the last finished
    // notification does.
    if (!running.empty() && isDeleteOnClose()) {
        setDeleteOnClose(false);
        flagDeleteWhenDone = true;
    }
    saveStateToXml();
}

} // namespace orvFinder
