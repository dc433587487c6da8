/*
 * Shows the time slots collected by XTimeStats as a table in one shared tool window. The window is
 * built on first use: setup creates the table and controls, connects their listeners and then
 * applies the settings stored in an XNode. From then on the timer or the refresh button runs
 * refresh, which takes a sorted copy of the slots, rewrites the cells and hands the sum of deltas
 * to its label. Changes to the mode, interval and scrolling go back to the node. The sample tasks
 * at the end only produce slots to look at.
 */
#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XButton.h>
#include <orv/XButtonGroupTyped.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XRadioButton.h>
#include <orv/XStatsWindow.h>
#include <orv/XTableWidget.h>
#include <orv/XThreadPool.h>
#include <orv/XTimer.h>
#include <orv/XTools.h>
#include <orv/XTypedComboBox.h>

#include <QPointer>
#include <QTableWidgetItem>

namespace orv {

namespace {

// Names under which the window's node and its settings are stored. After a rename, settings saved
// under the old name are no longer found and the defaults apply.
const QString keyStats = QStringLiteral("XStatsWindow");
const QString keyInterval = QStringLiteral("interValSec");
const QString keyMode = QStringLiteral("modeRefresh");
const QString keyAutoScroll = QStringLiteral("autoScroll");

// The alignments, the type names and the headers are all indexed by column number, so a new column
// needs an entry in each of them, in the same place.
constexpr int columns = 7;
const Qt::Alignment alignment[columns] = {
    Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
    Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter,
    Qt::AlignLeft | Qt::AlignVCenter,  Qt::AlignLeft | Qt::AlignVCenter,
    Qt::AlignLeft | Qt::AlignVCenter};

// Gives null if there is no kernel or if it isn't a KernelGUI, so callers have to check the
// result.
KernelGUI *guiKernel()
{
    return dynamic_cast<KernelGUI *>(Kernel::_kernel);
}

} // namespace

// The one shared window, or null while none exists. toggle_show_stats sets it and the destructor
// clears it, so a window deleted on closing leaves no dangling pointer and the next call builds a
// new one.
XStatsWindow *XStatsWindow::win = nullptr;

XStatsWindow::XStatsWindow()
    : XToolWindow(nullptr, Qt::WindowFlags())
    , timerRefresh(new XTimer(this))
{
    Logger::logFormatted<DEBUG>("XStatsWindow::XStatsWindow");
    // Only a starting value: setup replaces it with the stored interval, and the timer doesn't run
    // until onModeChanged starts it.
    timerRefresh->setInterval(1000);
    setDeleteOnClose(true);
    listenerClose.add([this] {
        Logger::logFormatted<DEBUG>("XStatsWindow::XStatsWindow - win close");
        saveStateToXml();
    });
    connect(timerRefresh, &QTimer::timeout, this, [this] { refresh(); });
}

XStatsWindow::~XStatsWindow()
{
    Logger::logFormatted<DEBUG>("XStatsWindow::~XStatsWindow");
    // Compared first, so that destroying some other instance wouldn't drop the shared window's
    // pointer.
    if (win == this)
        win = nullptr;
}

QString XStatsWindow::orvType()
{
    return QStringLiteral("XStatsWindow");
}

// Builds and shows the window if there is none, closes it if it is visible, and shows it again if
// it exists but is hidden.
void XStatsWindow::toggle_show_stats()
{
    if (!win) {
        KernelGUI *kernel = guiKernel();
        // Without a GUI kernel the node is null, which setup reports through nullPointerHandling.
        XNode *tools = kernel ? kernel->getCreateNodeXTools(QString()) : nullptr;
        win = new XStatsWindow;
        win->setup(tools);
        win->setBounds(50, 50, 960, 400);
        win->show();
        return;
    }
    if (win->isVisible())
        win->close();
    else
        win->show();
}

// Unlike the toggle, this can be called repeatedly with the same value. The toggle is used only
// while no window exists, where it can do nothing but create and show one.
void XStatsWindow::set_show(bool show)
{
    if (show) {
        if (!win)
            toggle_show_stats();
        else if (!win->isVisible())
            win->show();
        return;
    }
    hideWin();
}

void XStatsWindow::hideWin()
{
    if (win)
        win->close();
}

bool XStatsWindow::isShown()
{
    return win && win->isVisible();
}

// Clears the stored visible mark without touching an open window; setup sets the mark again when a
// window is built.
void XStatsWindow::setNodeVisibleFalse()
{
    KernelGUI *kernel = guiKernel();
    // The tools node is looked up only if an app node exists, and it isn't created here: without
    // one there is no mark to clear.
    XNode *tools = kernel && kernel->getNodeApp() ? kernel->getNodeXTools(QString()) : nullptr;
    if (!tools)
        return;
    for (XNode *child : tools->getTypedChildren(keyStats))
        child->setVisible(false);
}

QString XStatsWindow::columnType_toString(int column)
{
    static const char *const names[columns] = {"NUMBER", "THREAD",  "SLOT_TYPE", "TIME",
                                               "DELTA",  "PERCENT", "MESSAGE"};
    // A number outside the table gives a readable text instead of reading past the array: 9
    // becomes "COLUMN:9".
    if (column >= 0 && column < columns)
        return QString::fromLatin1(names[column]);
    return QStringLiteral("COLUMN:%1").arg(column);
}

QString XStatsWindow::refreshToString(int mode)
{
    if (mode == AUTOMATIC)
        return QStringLiteral("AUTOMATIC");
    if (mode == MANUAL)
        return QStringLiteral("MANUAL");
    return QStringLiteral("REFRESH:%1").arg(mode);
}

// The result is cast to XTimeStats::SORT::SORT_TYPE in refresh, so these numbers must keep in step
// with that enum. They don't follow the column order: SLOT_TYPE gives 3 and DELTA gives 2. Columns
// not listed give 0.
unsigned XStatsWindow::columnType_to_sortType(int column)
{
    switch (column) {
    case THREAD:
        return 1;
    case SLOT_TYPE:
        return 3;
    case DELTA:
        return 2;
    default:
        return 0;
    }
}

// Runs once, straight after construction. The listeners, refresh and onModeChanged use the
// pointers set here, so none of them may run before their widgets exist.
void XStatsWindow::setup(XNode *tools)
{
    if (!tools)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nTest == NULL"));
    node = tools->getCreateNode(keyStats, QString(), nullptr);
    node->setVisible(true);
    XMainPanel *content = createContentPanel(true);

    // The row count is taken from this same copy, so fillTable finds exactly one row per slot even
    // if new slots arrive meanwhile.
    const std::vector<XTimeSlot_Impl> copies =
        XTimeStats::getInstance().getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);
    table = content->add(new XTableWidget, true);
    if (!table)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("component == NULL"));
    table->set_rows_columns(int(copies.size()), columns);
    headers = QStringList {QStringLiteral("No"),          QStringLiteral("Thread"),
                           QStringLiteral("Slot Type"),   QStringLiteral("Time"),
                           QStringLiteral("Delta (sec)"), QStringLiteral(" % "),
                           QStringLiteral("Message")};
    for (int c = 0; c < columns; ++c)
        table->setHeader(c, headers[c]);
    table->stretchLastColum(true);
    table->setStyle_black_white();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    fillTable(copies);
    table->set_row_height_fixed(20);
    if (XTools::guiHint() == 1) {
        table->setColumnWidth(0, 65);
        table->setColumnWidth(3, 170);
        table->setColumnWidth(4, 130);
    } else {
        table->setColumnWidth(0, 50);
        table->setColumnWidth(3, 150);
    }
    // Takes the opposite of sortAscending, just as onSectionClicked does; the two calls have to
    // agree.
    table->set_sort_column(0, !sortAscending);
    table->listenerSectionClicked.add([this](int column) { onSectionClicked(column); });

    XPanel *sumRow = content->createPanelHorizontal(false);
    sumRow->createLabel(QStringLiteral("Sum of Deltas:"), false);
    labelSum = sumRow->createLabel(QString(), false);
    sumRow->createSpacer();
    sumRow->setSunken();

    XPanel *controls = content->createPanelHorizontal(false);
    XCheckBox *enable =
        controls->createCheckBox(QStringLiteral("Enable"), XTimeStats::atomicFlagEnabled.load(),
                                 QStringLiteral("Create statistics objects - system wide"));
    panelSettings = controls->createPanelHorizontal(false);
    // The flag belongs to XTimeStats and not to this window, so switching it acts on the whole
    // program. The settings panel is shown only while it is on.
    enable->listenerChecked.add([this](bool on) {
        XTimeStats::atomicFlagEnabled.store(on);
        panelSettings->setVisible(on);
    });
    // The check box got its state before its listener was added, so the panel's first visibility
    // has to be set by hand.
    panelSettings->setVisible(XTimeStats::atomicFlagEnabled.load());

    XPanel *modes = panelSettings->createPanelHorizontal(false);
    groupMode = new XButtonGroupTyped<REFRESH_TYPE>(modes);
    groupMode->createRadioButton(QStringLiteral("Manual"), MANUAL);
    groupMode->createRadioButton(QStringLiteral("Automatic"), AUTOMATIC);
    groupMode->setExclusive(true);
    groupMode->listeners.add([this](REFRESH_TYPE mode) { onModeChanged(mode); });

    panelInterval = panelSettings->createPanelHorizontal(false);
    panelInterval->createLabel(QStringLiteral("refresh"), false);
    comboInterval = panelInterval->add(new XTypedComboBox<unsigned>, false);
    comboInterval->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The choices are seconds. The timer wants milliseconds, so the listener below multiplies: 5
    // becomes 5000.
    for (unsigned v : {1u, 2u, 3u, 4u, 5u, 10u, 20u, 30u, 60u})
        comboInterval->add_item(v, QString());
    panelInterval->createLabel(QStringLiteral("sec"), false);
    checkAutoScroll =
        panelInterval->createCheckBox(QStringLiteral("autoScroll"), autoScroll, QString());
    comboInterval->listenerValue.add([this](unsigned value) {
        Logger::logFormatted<TEST>("REFRESH time now:$", value);
        timerRefresh->setInterval(int(value * 1000));
        node->setUInt(keyInterval, value);
    });
    checkAutoScroll->listenerChecked.add([this](bool on) {
        autoScroll = on;
        node->setBool(keyAutoScroll, on);
    });

    panelRefresh = panelSettings->createPanelHorizontal(false);
    buttonRefresh = panelRefresh->createButton(QStringLiteral("Refresh"), QString());
    buttonRefresh->listenerClick.add([this] { refresh(); });

    XCheckBox *fps = controls->createCheckBox(
        QStringLiteral("FPS"), false, QStringLiteral("FPS as inverse function of delta time"));
    // fillTable reads showFps, so rows take on the new unit when they are next written.
    fps->listenerChecked.add([this](bool on) {
        showFps = on;
        table->setHeader(DELTA, on ? QStringLiteral("FPS") : QStringLiteral("Delta (sec)"));
        table->viewport()->update();
    });
    // The two sample buttons depend on the debug flag at the time the window is built; switching
    // it later doesn't add or remove them.
    if (atomicFlagDebug.load()) {
        const QString style =
            QStringLiteral("background-color: yellow; color: black; font-size: 8pt;");
        XButton *task = controls->createButton(QStringLiteral("task"), QString());
        XButton *threaded = controls->createButton(QStringLiteral("threaded/task"), QString());
        task->setStyleSheet(style);
        threaded->setStyleSheet(style);
        task->listenerClick.add([] { DummyTasks::foreground_LittleCalc(); });
        threaded->listenerClick.add([] { DummyTasks::backGround_Tasks(); });
    }
    controls->createSpacer();
    // Empties the collected statistics themselves, not just the view, so the next refresh doesn't
    // bring the old rows back. The ampersand marks the letter l as the button's shortcut key.
    controls->createButton(QStringLiteral("C&lear"), QString())->listenerClick.add([this] {
        XTimeStats::getInstance().clear();
        table->setRowCount(0);
    });

    // The stored settings.
    const unsigned interval = node->getUInt(keyInterval, 1);
    // If the stored interval is already the selected one, there is nothing to select, so the timer
    // is set directly: 1 gives 1000 ms.
    if (interval != comboInterval->selected())
        comboInterval->select(interval);
    else
        timerRefresh->setInterval(int(interval * 1000));
    bool ok = false;
    int mode = node->getString(keyMode, QString()).toInt(&ok);
    // A missing or non-numeric entry fails the conversion. The 0 used in its place is also stored,
    // so the next start finds a valid number.
    if (!ok) {
        node->setString(keyMode, QStringLiteral("0"));
        mode = 0;
    }
    // Comes after all controls are built, because onModeChanged uses the refresh button, both
    // panels and the timer.
    groupMode->select(REFRESH_TYPE(mode));
    autoScroll = node->getBool(keyAutoScroll, autoScroll);
    checkAutoScroll->setChecked(autoScroll);
}

// Shows only the controls that fit the mode: the interval for automatic, the button for manual.
// The timer stops for MANUAL and runs for any other value.
void XStatsWindow::onModeChanged(REFRESH_TYPE mode)
{
    Logger::logFormatted<TEST>("refresh:$", refreshToString(mode));
    buttonRefresh->setEnabled(mode == MANUAL);
    panelInterval->setVisible(mode == AUTOMATIC);
    panelRefresh->setVisible(mode == MANUAL);
    if (mode == MANUAL)
        timerRefresh->stop();
    else
        timerRefresh->start();
    // Written as a number but read back by setup as text, which it then converts; both sides use
    // the same key.
    node->setInt(keyMode, int(mode));
}

// A click on the current sort column reverses the direction, while a click on another column keeps
// it: from NUMBER descending, a click on DELTA gives DELTA descending. Three columns have no sort
// order and leave everything as it was.
void XStatsWindow::onSectionClicked(int column)
{
    if (column == TIME || column == PERCENT || column == MESSAGE) {
        Logger::logFormatted<TEST>("SORTING $ not implemented", columnType_toString(column));
        return;
    }
    if (column == sortColumn)
        sortAscending = !sortAscending;
    // The table doesn't sort by itself. refresh passes this column and the direction to
    // XTimeStats, so the rows take the new order when it next runs.
    sortColumn = column;
    table->set_sort_column(column, !sortAscending);
    table->viewport()->update();
}

// Works on a copy of the slots, so the rows, percentages and sum of one pass all belong to the
// same state. The table must have been built by setup.
void XStatsWindow::refresh()
{
    const int rowsBefore = table->rowCount();
    const std::vector<XTimeSlot_Impl> copies = XTimeStats::getInstance().getSortedSlotsCopy(
        XTimeStats::SORT::SORT_TYPE(columnType_to_sortType(sortColumn)), sortAscending);
    table->setRowCount(int(copies.size()));
    fillTable(copies);
    // Scrolls only if the number of rows has changed, so that a reader who has scrolled up isn't
    // pulled down by a refresh without new slots.
    if (autoScroll && rowsBefore != int(copies.size()))
        table->scrollToBottom();
    const QString sum =
        formatMicrosecond_as_Sec(XTimeStats::getSumOfDeltas(copies)) + QStringLiteral(" sec");
    // The label may be gone by the time the call runs in the GUI thread. The QPointer then reads
    // as null, and the lambda holds its own copy of the text and doesn't need the window.
    QPointer<XLabel> label(labelSum);
    qt::run_in_Gui_Thread(
        [label, sum] {
            if (label)
                label->setText(sum);
        },
        0);
}

QString XStatsWindow::sumText() const
{
    return labelSum ? labelSum->text() : QString();
}

// Writes one row per slot from row 0 on. The caller sets the row count beforehand, since setItem
// can't place an item in a row that doesn't exist.
void XStatsWindow::fillTable(const std::vector<XTimeSlot_Impl> &copies)
{
    const unsigned long long sum = XTimeStats::getSumOfDeltas(copies);
    if (copies.empty())
        return;
    const auto cell = [this](int row, int column, const QString &text) {
        QTableWidgetItem *item = table->item(row, column);
        // Items are created once and then reused, so later passes only change the text. setItem
        // hands the new item over to the table, which deletes it.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(int(alignment[column]));
            table->setItem(row, column, item);
        }
        item->setText(text);
    };
    int row = 0;
    for (const XTimeSlot_Impl &slot : copies) {
        const unsigned long long elapsed = slot.delta();
        cell(row, NUMBER, QString::number(slot.getSlotNumber()));
        cell(row, THREAD, QString::number(slot.getThreadID()));
        cell(row, SLOT_TYPE, XTimeSlot_Impl::slot_type_to_string(slot.getSlotType()));
        cell(row, TIME, OrvTime(slot.getStopwatch().getTimeStart()).getTimeString(0x170));
        QString delta;
        // Checked before the FPS case, so a slot still running shows no rate. For a finished one,
        // the rate is one second in microseconds divided by its length: 20000 gives 50 FPS.
        if (slot.isStartedButNotStopped())
            delta = QStringLiteral("RUNNING");
        else if (showFps)
            // A slot of no measurable length has no rate.
            delta =
                elapsed ? formatFloatAsDouble(1000000.0 / double(elapsed), 2) : QStringLiteral("-");
        else
            delta = formatMicrosecond_as_Sec(elapsed);
        cell(row, DELTA, delta);
        // The share of all slots in this copy: 250 of a sum of 1000 gives 25 percent. A sum of 0
        // would divide by zero, so it gives 0.
        cell(row, PERCENT, formatPercent(sum ? double(elapsed) / double(sum) * 100.0 : 0.0, 3));
        QString message = slot.messageBegin();
        if (!slot.messageEnd().isEmpty())
            message += QStringLiteral(", ") + slot.messageEnd();
        cell(row, MESSAGE, message);
        ++row;
    }
}

// ---- sample tasks ----

namespace {

// Leaves one slot in the statistics for a sleep of msWait. The type is set only after the sleep,
// so until then the slot shows the type it was started with.
void someAction(unsigned msWait, const QString &message, XTimeSlot_Impl::SLOT::SLOT_TYPE type)
{
    Logger::logFormatted<TEST>("someAction, msWait:$, strMessage:$", msWait, message);
    XTimeSlot slot = XTimeStats::start_slot(message);
    xSleep(msWait);
    slot->setSlotType(type);
}

} // namespace

// Hands four sleeps of 12 to 2500 ms to the thread pool, so that their slots can overlap and carry
// different thread numbers.
void DummyTasks::backGround_Tasks()
{
    Logger::logFormatted<DEBUG>("testing for xStats only - dummy_addThreadedTasks");
    using S = XTimeSlot_Impl::SLOT;
    XThreadPool::start_function_global(
        [] { someAction(1200, QStringLiteral("MemgCalc"), S::CALC); });
    XThreadPool::start_function_global(
        [] { someAction(200, QStringLiteral("BMP => JPG"), S::CONVERT); });
    XThreadPool::start_function_global(
        [] { someAction(12, QStringLiteral("Rendering"), S::OPENGL); });
    XThreadPool::start_function_global(
        [] { someAction(2500, QStringLiteral("Write Big File"), S::WRITE); });
}

// Runs its 200 ms task in the calling thread, as a contrast to the pool tasks.
void DummyTasks::foreground_LittleCalc()
{
    Logger::logFormatted<DEBUG>("testing for xStats only - dummy_addTasks");
    someAction(200, QStringLiteral("littleCalc"), XTimeSlot_Impl::SLOT::CALC);
}

void DummyTasks::backGround_Task_intensive(unsigned, unsigned, unsigned)
{
    Logger::logFormatted<TEST>("DummyTasks::backGround_Task_intensive - not implemented yet");
}

} // namespace orv
