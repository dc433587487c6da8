/*
 * Counts characters or words of one file on a pool thread and shows the result as an HTML page in
 * a browser widget. ini builds the controls, open_file remembers the file, and the button starts a
 * count or cancels the running one. Each count gets a run number, and its report reaches the page
 * only while StatsShared::wanted still holds that number. StatsShared is held jointly by the
 * preview and its tasks, so a task may outlive the preview.
 */
#include "gui/details/Stats.h"

#include "gui/details/StatsReport.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanel.h>
#include <orv/XThreadPool.h>
#include <orv/XTokenizer.h>
#include <orv/XTools.h>
#include <orv/XTypedComboBox.h>

#include <QPointer>

#include <atomic>

namespace orvFinder {

namespace {

// What a count on the pool shares with the preview. The preview may be gone before the count
// ends: the count then finds its run no longer wanted and its report is dropped.
struct StatsShared
{
    // The run whose report is wanted; 0 while none is.
    std::atomic<quint64> wanted {0};
    // Raised on the GUI thread before a count is queued and lowered by the worker when it ends,
    // hence atomic.
    std::atomic<int> tasks {0};
    // GUI thread only; cleared when the preview goes.
    private_Stats *owner = nullptr;
};

} // namespace

// Holds the widgets and the run state behind Stats. The QPointers turn null once Qt deletes a
// widget, so methods test them before use.
class private_Stats
{
public:
    private_Stats()
        : shared(std::make_shared<StatsShared>())
    {
        shared->owner = this;
    }
    ~private_Stats()
    {
        // Reports already queued for the GUI thread find no owner and do nothing; wanted at 0
        // makes a running count stop at its next check.
        shared->owner = nullptr;
        shared->wanted = 0;
        // A panel placed in a parent is deleted by that parent; deleting it here too would free it
        // twice.
        if (panel && !panel->parent())
            delete panel.data();
    }

    void ini();
    void open_file(const QFileInfo &fi);
    void on_go();
    void stop();
    void show_report(const QString &report);
    bool running() const { return shared->wanted.load() != 0; }

    QPointer<orv::XPanel> panel;
    QPointer<orv::XBrowser> browser;
    QPointer<orv::XButton> buttonGo;
    QPointer<orv::XLineEdit> lineShow;
    QPointer<orv::XCheckBox> checkAll;
    QPointer<orv::XTypedComboBox<unsigned>> comboLength;
    QFileInfo file;
    std::shared_ptr<StatsShared> shared;
    quint64 lastRun = 0;
};

void private_Stats::ini()
{
    panel = new orv::XPanel(true);
    panel->setMargins(0, 0, 0, 0);
    browser = panel->createBrowser(true);
    orv::XPanel *row = panel->createPanelHorizontal(false);
    row->createLabel(QStringLiteral("Show"), false);
    lineShow = row->createLineEdit(QStringLiteral("50"), false);
    lineShow->setMaximumWidth(60);
    checkAll = row->createCheckBox(QStringLiteral("All"), false, QString());
    QPointer<orv::XLineEdit> edit = lineShow;
    // Also when the state is set without a click.
    QObject::connect(checkAll.data(), &QCheckBox::toggled, checkAll.data(), [edit](bool checked) {
        if (edit)
            edit->setEnabled(!checked);
    });
    row->create_fix_length_spacer(10);
    row->createLabel(QStringLiteral("Word Len"), false);
    comboLength = row->create<orv::XTypedComboBox<unsigned>>();
    for (unsigned n = 1; n <= 20; ++n)
        comboLength->add_item(n, QString::number(n));
    comboLength->select(3);
    row->createSpacer();
    buttonGo = row->createButton(QStringLiteral("Create word len statistics"), QString());
    buttonGo->listenerClick += [this] {
        on_go();
    };
}

void private_Stats::open_file(const QFileInfo &fi)
{
    file = fi;
    orv::Logger::logFormatted<orv::DEBUG>("private_Stats::open_file, fi:$", orv::qt::toString(fi));
    // Must come before the page is built, because the colours are read while its header is
    // written.
    if (orv::KernelGUI::isOrvStyleDark())
        StatsReport::use_dark_colors();
    if (browser)
        browser->setHtml(StatsReport::empty_page(file));
}

// Works as a toggle: a click while a count is wanted cancels it, otherwise it starts a new one.
void private_Stats::on_go()
{
    if (running()) {
        stop();
        return;
    }
    if (!buttonGo || !checkAll || !lineShow || !comboLength)
        return;
    buttonGo->setText(QStringLiteral("Cancel..."));
    // A row limit of 0 makes the report list every row.
    const QString showText = checkAll->isChecked() ? QStringLiteral("0") : lineShow->text();
    const unsigned length = comboLength->selected();
    bool ok = false;
    const unsigned countShow = showText.toUInt(&ok, 10);
    if (!ok) {
        orv::Logger::logFormatted<orv::DEBUG>("private_Stats::ini, <<<$>>> is not a valid number",
                                              showText);
        return;
    }
    // Numbers start at 1, so a run never equals the 0 that means none is wanted.
    const quint64 run = ++lastRun;
    shared->wanted = run;
    orv::Logger::logFormatted<orv::DEBUG>(
        "private_Stats::on_go, countShow:$, len:$, excludeDelims:$", countShow, length, "true");

    // The task captures copies and the shared state but not this, which may be deleted while it
    // runs.
    std::shared_ptr<StatsShared> state = shared;
    const QFileInfo fi = file;
    ++state->tasks;
    orv::XThreadPool::start_function_global([state, run, fi, countShow, length] {
        // Run numbers are not reused, so a stopped count stays stopped: after run 3 is cancelled
        // and run 4 started, wanted is 4 and run 3 still sees a mismatch.
        const orv::XStopCheck stopped = [state, run] {
            return state->wanted.load() != run;
        };
        const QString report = length == 1
            ? StatsReport::count_symbols(stopped, fi, countShow, orv::XDelimiter::sDelimAll)
            : StatsReport::count_words(stopped, fi, countShow, length, orv::XDelimiter::sDelimAll);
        if (!stopped()) {
            orv::XTools::run_in_gui_thread(
                [state, run, report] {
                    // Checked again because a stop or the destructor may have come between posting
                    // the report and running this.
                    if (state->owner && state->wanted.load() == run)
                        state->owner->show_report(report);
                },
                0);
        }
        --state->tasks;
    });
}

// Does not wait for the worker; the page changes at once and the count ends at its next stop
// check.
void private_Stats::stop()
{
    shared->wanted = 0;
    if (buttonGo)
        buttonGo->setText(QStringLiteral("Go"));
    if (browser)
        browser->setHtml(StatsReport::stopped_page(file));
}

void private_Stats::show_report(const QString &report)
{
    // Makes running() false, so the next click starts a count instead of stopping one.
    shared->wanted = 0;
    if (browser)
        browser->setHtml(report);
    if (buttonGo)
        buttonGo->setText(QStringLiteral("Create word len statistics"));
}

Stats::Stats()
    : d(std::make_unique<private_Stats>())
{ }

// Defined here, where private_Stats is complete, as unique_ptr needs that to delete it.
Stats::~Stats() = default;

bool Stats::open_file(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("Stats::open_file, <<<$>>>", orv::qt::toString(file));
    d->open_file(file);
    // The file is not read yet; one that cannot be read shows up later as a problem page from the
    // count.
    return true;
}

QString Stats::name()
{
    return QStringLiteral("Stats");
}

QWidget *Stats::widget_preview()
{
    return d->panel.data();
}

unsigned int Stats::get_category() const
{
    return CategoryUserDefined;
}

void Stats::ini()
{
    d->ini();
}

QFileInfo Stats::file_info()
{
    return QFileInfo();
}

QString Stats::type()
{
    return QStringLiteral("Stats");
}

QString Stats::author()
{
    return QStringLiteral("orvFind");
}

QString Stats::toString()
{
    return QString();
}

orv::XBrowser *Stats::browser() const
{
    return d->browser.data();
}

orv::XButton *Stats::button_go() const
{
    return d->buttonGo.data();
}

orv::XLineEdit *Stats::line_show() const
{
    return d->lineShow.data();
}

orv::XCheckBox *Stats::check_all() const
{
    return d->checkAll.data();
}

orv::XTypedComboBox<unsigned> *Stats::combo_length() const
{
    return d->comboLength.data();
}

bool Stats::is_running() const
{
    return d->running();
}

int Stats::tasks_alive() const
{
    return d->shared->tasks.load();
}

} // namespace orvFinder
