/*
 * Shows the messages of the GUI appender's model in a tool window where they can be filtered,
 * paused, measured, copied and cleared. The static operations work on one window kept in logWin,
 * which comes either from a configuration node or from the first showLog, and both ways need a GUI
 * appender beforehand. The level check boxes are the working copy of the filter: a mask is first
 * put into the boxes, then read back from them and handed to the model. Mouse handlers turn
 * positions into rows through the renderer and select ranges in the model, which the copy commands
 * then read.
 */
#include <orv/AppenderGui.h>
#include <orv/ContentLogPanel.h>
#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/LogFilter.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/LoggerComponent.h>
#include <orv/ModelLogMessageGui.h>
#include <orv/RendererLine.h>
#include <orv/RendererModelLogMessages.h>
#include <orv/WindowMessage.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XClipboard.h>
#include <orv/XComboBox.h>
#include <orv/XError.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XLogWindow.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XRuntime.h>
#include <orv/XStringStream.h>
#include <orv/XTimer.h>

#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orv {

namespace {

const QString keyAppenderGui = QStringLiteral("AppenderGUI");
const QString keyLogWindow = QStringLiteral("LogWindow");
const QString keyWindowMessage = QStringLiteral("WindowMessage");
const QString keyLogFilter = QStringLiteral("logFilter");
const QString keyBounds = QStringLiteral("bounds");
const QString keyAlwaysOnTop = QStringLiteral("alwaysOnTop");
// With a text colour of their own: the style's text need not read on green or red. A darker
// green than the web's, on which white reads.
const QString styleChecked =
    QStringLiteral("QPushButton:checked { background-color: darkgreen; color: white; }");
const QString styleRed = QStringLiteral("QPushButton { background-color: red; color: black; }");
// The sum of all twelve levelBits (0x1FFE), so a configuration without a stored filter checks
// every box.
constexpr unsigned defaultLogFilter = 8190;

// Entry i names the box whose bit is levelBits[i], so both arrays must be changed together. The
// bits do not simply rise with the index: STATE is 0x800, DESTRUCT 0x1000 and the last entry,
// QEvent, 0x400.
const char *const levelNames[ContentLogPanel::levelBoxes] = {
    "FATAL",   "ERROR", "WARNING",  "INFO",  "DEBUG",    "TEST",
    "COMMAND", "XSEND", "XRECEIVE", "STATE", "DESTRUCT", "QEvent"};

// Bounds recorded when the window is hidden or closed.
QRect &savedBounds()
{
    // Starts as an empty rectangle whose width of 0 fails the test in showLog, so nothing is
    // restored before real bounds have been recorded.
    static QRect bounds;
    return bounds;
}

// Belongs to the process, not to a window: the work for the first showing is done once, even if
// another window is created later.
bool flagFirstShown = false;

// The bottom row scrolls sideways where the screen leaves the window less room than the row
// needs, so that the window's least width stays within the screen and the messages keep the
// window's width. It is as high as the row, with the scroll bar below it while that shows, and
// takes no focus of its own.
class RowStrip : public QScrollArea
{
public:
    explicit RowStrip(QWidget *row)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        // Lets the row grow with the strip when there is more room than it needs; scrolling starts
        // only below its least width.
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(row);
        // The bar's appearing and vanishing changes the height the strip needs, and eventFilter
        // learns of it this way.
        horizontalScrollBar()->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        return QSize(widget()->sizeHint().width(), minimumSizeHint().height());
    }

    // Asks for the row's least width, but no more than the screen allows. A row of 900 by 40 with
    // room for 800 and a visible bar 15 high gives 800 by 55; with room for 1900 and no bar it
    // gives 900 by 40.
    QSize minimumSizeHint() const override
    {
        const QSize least = QWidgetItem(widget()).minimumSize();
        const int bar = horizontalScrollBar()->isVisibleTo(this)
            ? horizontalScrollBar()->sizeHint().height()
            : 0;
        // Remembered so that eventFilter can tell whether the room has changed since the layout
        // last asked.
        room = room_width();
        return QSize(std::min(least.width(), room), least.height() + bar);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QScrollArea::showEvent(event);
        // Waits for the first showing because window() returns the strip itself until it has been
        // placed in a window. The flag keeps later showings from installing the filter again.
        if (!watching) {
            window()->installEventFilter(this);
            watching = true;
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Makes the layout ask for the size hints again, as the height in them includes the bar
        // only while it shows.
        if (watched == horizontalScrollBar() && (type == QEvent::Show || type == QEvent::Hide))
            updateGeometry();
        // The room is known once the window manager has framed the window, and changes with
        // its screen.
        if (watched == window() && (type == QEvent::Move || type == QEvent::Resize)
            && room_width() != room)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int room_width() const
    {
        auto *win = dynamic_cast<const AbstractWindow *>(window());
        // In any other kind of window the room counts as unlimited, so the row's own least width
        // wins in minimumSizeHint.
        return win ? win->room_on_screen().width() : QWIDGETSIZE_MAX;
    }

    // Mutable because minimumSizeHint, which is const, records the value it worked with.
    mutable int room = QWIDGETSIZE_MAX;
    bool watching = false;
};

// Null when the logger has no GUI appender or one of another type. It is looked up afresh on each
// call, and the static operations use it as their test for whether there is anything to work on.
AppenderGui *guiAppender()
{
    return dynamic_cast<AppenderGui *>(Logger::getLogger().getAppenderGUI());
}

void printThrice(const char *text)
{
    // The indent is the field width of an empty string, so the copies start after 0, 1 and 2
    // spaces.
    for (int indent = 0; indent < 3; ++indent)
        std::printf("%*s%s\n", indent, "", text);
    std::fflush(stdout);
}

// Null while the program has no configuration node yet (the kernel would end the process).
XNode *toolsNode()
{
    auto *kernel = dynamic_cast<KernelGUI *>(Kernel::_kernel);
    if (!kernel || !kernel->getNodeApp())
        return nullptr;
    XNode *tools = kernel->getCreateNodeXTools(QString());
    if (!tools)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nTools == NULL"));
    return tools;
}

} // namespace

const unsigned XLogWindow::levelBits[12] = {2,   4,     8,     16,    32,     64,
                                            128, 0x100, 0x200, 0x800, 0x1000, 0x400};
XLogWindow *XLogWindow::logWin = nullptr;

ContentLogPanel::ContentLogPanel()
    : XMainPanel(true)
{ }

ContentLogPanel::~ContentLogPanel() = default;

// Builds the window without an appender: fromNode and showLog supply it afterwards, so the
// handlers that use the model test for it first. The logger component and the options panel must
// exist before their setup methods run, since these attach listeners and fill in the fields of
// contentPanel.
XLogWindow::XLogWindow()
    : XToolWindow(nullptr, Qt::WindowFlags())
    , timerScroll(new XTimer(this))
{
    setName(nameLogWindow);
    contentPanel = new ContentLogPanel;
    contentPanel->setMargins(0, 0, 0, 0);
    contentPanel->setSpacing(0);
    setCentralWidget(contentPanel);
    panContent = contentPanel;

    loggerComponent = contentPanel->add(new LoggerComponent(*this), true);
    renderer = loggerComponent->getScrollLogger();
    setupLoggerComponent();

    panelOptions = contentPanel->createPanelVertical(false);
    setupPanelOptions();
    panelOptions->hide();

    auto *row = new XPanel(false);
    contentPanel->add(new RowStrip(row));
    row->setMargins(8, 0, 8, 8);
    setupTimeInfo(row);
    row->createSpacer();
    row->createLabel(QStringLiteral("Copy:"), false);
    contentPanel->buttonAll = row->createButton(QStringLiteral("All"), QString());
    contentPanel->buttonSel = row->createButton(QStringLiteral("Sel"), QString());
    row->createSpacer();
    contentPanel->buttonPause = row->createButton(QStringLiteral("pause"), QString());
    contentPanel->buttonPause->setCheckable(true);
    contentPanel->buttonPause->setStyleSheet(styleChecked);
    // The exit and quit buttons exist only if their flags are set, so code outside these blocks
    // must test the pointers before use.
    if (KernelGUIConfig::flagLoggerExit) {
        contentPanel->buttonExit = row->createButton(QStringLiteral("e&xit"), QString());
        contentPanel->buttonExit->setCheckable(true);
        contentPanel->buttonExit->setStyleSheet(styleRed);
        contentPanel->buttonExit->setMinimumWidth(150);
        contentPanel->buttonExit->listenerClick.add([] {
            Logger::logFormatted<WARNING>("Forced Application to exit(9) !");
            std::fflush(stdout);
            // Ends the process at once, without destructors, exit handlers or flushing of streams,
            // which is why stdout is flushed just before. The quit button below only asks the
            // event loop to end.
            std::_Exit(9);
        });
    }
    if (KernelGUIConfig::flagLoggerApplicationQuit) {
        contentPanel->buttonQuit =
            row->createButton(QStringLiteral("&Quit Application"), QString());
        contentPanel->buttonQuit->setCheckable(true);
        contentPanel->buttonQuit->setStyleSheet(styleRed);
        contentPanel->buttonQuit->setMinimumWidth(150);
        contentPanel->buttonQuit->listenerClick.add([] {
            Logger::logFormatted<WARNING>("Forced Application to quit");
            QCoreApplication::quit();
        });
    }
    row->createSpacer();
    contentPanel->buttonAlwaysOnTop = row->createButton(QStringLiteral("always on top"), QString());
    contentPanel->buttonAlwaysOnTop->setCheckable(true);
    contentPanel->buttonAlwaysOnTop->setStyleSheet(styleChecked);
    contentPanel->buttonOptions = row->createButton(QStringLiteral("options"), QString());
    contentPanel->buttonOptions->setCheckable(true);
    contentPanel->buttonOptions->setStyleSheet(styleChecked);
    contentPanel->buttonClear = row->createButton(QStringLiteral("clear"), QString());

    setWindowIcon(QIcon(QStringLiteral(":/res/icons/L_64x64.png")));
    setTitle(QStringLiteral("Orv Logger"));

    // Each move or resize stores the whole state, including options and level filter, not just the
    // bounds.
    listenerMove.add([this] { saveStateIntoXNode(); });
    listenerResize.add([this] { saveStateIntoXNode(); });

    contentPanel->buttonAll->listenerClick.add([this] { onCopyToClipboardMain(false); });
    contentPanel->buttonSel->listenerClick.add([this] { onCopyToClipboardMain(true); });
    contentPanel->buttonPause->listenerClick.add([this] {
        const bool paused = contentPanel->buttonPause->isChecked();
        if (appender)
            appender->model.setPause(paused);
        // On resuming, the view jumps to the newest line and the time differences are emptied; on
        // pausing, both stay as they are.
        if (!paused) {
            if (renderer)
                renderer->scrollToLastLine();
            setTimeFields(QString(), QString());
        }
    });
    // isHidden tells the panel's own state, whereas isVisible would also be false whenever the
    // window itself is not shown.
    contentPanel->buttonOptions->listenerClick.add(
        [this] { panelOptions->setVisible(panelOptions->isHidden()); });
    contentPanel->buttonClear->listenerClick.add([this] { onClearMessages(); });
}

XLogWindow::~XLogWindow()
{
    // Only the registered window clears the pointer; the static operations would otherwise go on
    // using a deleted window.
    if (logWin == this)
        logWin = nullptr;
}

QString XLogWindow::orvType()
{
    return QStringLiteral("XLogWindow");
}

// Besides passing the mouse events on, this sets up scrolling during a drag: onDragMouse picks the
// direction and starts the timer, each tick moves the view by one row, and releasing the button
// stops it. At 100 ms per tick that is about ten rows a second.
void XLogWindow::setupLoggerComponent()
{
    RendererModelLogMessages *r = loggerComponent->getScrollLogger();
    r->listenerMousePress.add([this](const XMouseEvent &e) { onLeftMouseButtonPress(e); });
    r->listenerMouseDoubleClick.add([this](const XMouseEvent &e) { onDoubleClick(e); });
    r->listenerMouseDrag.add([this](const XMouseEvent &e) { onDragMouse(e); });
    r->listenerContextPress.add([this](const XMouseEvent &e) { onContextMenu(e); });
    r->listenerMouseRelease.add([this](const XMouseEvent &) {
        scrollDown = true;
        timerScroll->stop();
        loggerComponent->repaintLoggerCompo();
    });
    timerScroll->setInterval(100);
    connect(timerScroll, &QTimer::timeout, this, [this] {
        if (RendererModelLogMessages *rr = loggerComponent->getScrollLogger())
            rr->scrollRelative(scrollDown ? 1 : -1);
    });
}

void XLogWindow::setupPanelOptions()
{
    panelOptions->setMargins(10, 0, 10, 10);
    XPanel *boxes = panelOptions->createPanelHorizontal(false);
    // Four columns of three boxes, filled downwards in array order: column 1 takes entries 3 to 5,
    // which are INFO, DEBUG and TEST.
    for (int column = 0; column < 4; ++column) {
        XPanel *col = boxes->createPanelVertical(false);
        for (int i = column * 3; i < column * 3 + 3; ++i) {
            XCheckBox *box =
                col->createCheckBox(QString::fromLatin1(levelNames[i]), false, QString());
            contentPanel->levels[i] = box;
            // A click takes effect in the model at once; the Apply button is needed for the time
            // formats and for storing the filter along with them.
            box->listenerClick.add([this] { logLevelChanged(); });
        }
    }
    XPanel *formats = panelOptions->createPanelVertical(false);
    XPanel *rowTime = formats->createPanelHorizontal(false);
    rowTime->createLabel(QStringLiteral("Time Format"), false)->setMinimumWidth(100);
    contentPanel->comboTimeFormat = rowTime->createComboBox(
        QStringLiteral("Format according to 'strftime'\n"
                       "see https://en.cppreference.com/w/c/chrono/strftime"));
    contentPanel->comboTimeFormat->setMinimumWidth(200);
    contentPanel->comboTimeFormat->setEditable(true);
    contentPanel->comboTimeFormat->addItems(
        {QStringLiteral("%d.%m.%Y-%H:%M:%S"), QStringLiteral("%A-%H:%M:%S"),
         QStringLiteral("%H:%M:%S"), QStringLiteral("%M:%S"), QStringLiteral("%S")});
    XPanel *rowSecond = formats->createPanelHorizontal(false);
    rowSecond->createLabel(QStringLiteral("Second Format"), false)->setMinimumWidth(100);
    contentPanel->comboSecondFormat = rowSecond->createComboBox(QString());
    contentPanel->comboSecondFormat->setMinimumWidth(200);
    // The index of the chosen item is stored as config.afterComma, so reordering the items would
    // change the meaning of stored configurations.
    contentPanel->comboSecondFormat->addItems(
        {QStringLiteral("-"), QStringLiteral("Millisecond"), QStringLiteral("Microsecond")});
    contentPanel->buttonApply = panelOptions->createButtonImageIcon(
        QStringLiteral(":/res/icons/ok-apply.png"), QStringLiteral("Apply"), QSize(16, 16));
    contentPanel->buttonApply->setText(QStringLiteral("Apply"));
    contentPanel->buttonApply->setStyleSheet(
        QStringLiteral("QPushButton { color: red; } QPushButton:hover { color: blue; }"));
    contentPanel->buttonApply->listenerClick.add([this] { applyOptions(); });
}

void XLogWindow::applyOptions()
{
    const QString text = contentPanel->comboTimeFormat->currentText();
    const int index = contentPanel->comboSecondFormat->currentIndex();
    // An empty format or a combo box without a choice leaves both settings as they were, yet the
    // filter is still applied and the state saved.
    if (!text.isEmpty() && index >= 0) {
        Logger::logFormatted<TEST>("strFormat: '$', index second format:$", text, index);
        config.afterComma = unsigned(index);
        const QByteArray utf8 = text.toUtf8();
        // A format that is too long is skipped rather than cut, which could split a UTF-8
        // character, and the old one stays. If formatTimeSize were 10, eight ASCII characters
        // would pass, while eight characters of two bytes each would fail the second test with 16
        // bytes.
        if (text.size() <= Config_XLogWindow::formatTimeSize - 2
            && utf8.size() < Config_XLogWindow::formatTimeSize) {
            qstrncpy(config.formatTime, utf8.constData(), Config_XLogWindow::formatTimeSize);
        }
    }
    logLevelChanged();
    saveStateIntoXNode();
    panelOptions->hide();
}

// The first field is for the time between the row under the mouse and the one above it, the second
// for the time from the start of the drag to that row. onDragMouse fills both.
void XLogWindow::setupTimeInfo(XPanel *row)
{
    const QString delta = QString(QChar(0x0394));
    row->createLabel(delta + QStringLiteral("t:1"), false);
    contentPanel->timeOne = row->createLineEdit(QString(), false);
    contentPanel->timeOne->setFixedWidth(100);
    row->createLabel(QStringLiteral("sec"), false);
    row->createLineVertical(1, Qt::gray);
    row->createLabel(delta + QStringLiteral("t:all"), false);
    contentPanel->timeAll = row->createLineEdit(QString(), false);
    contentPanel->timeAll->setFixedWidth(100);
    row->createLabel(QStringLiteral("sec"), false);
}

void XLogWindow::setTimeFields(const QString &one, const QString &all)
{
    // The lambda is handed over to run in the GUI thread, and the window may be gone by then. The
    // QPointer turns null in that case, and the texts are captured by value, so they outlive the
    // caller.
    QPointer<XLogWindow> self(this);
    qt::run_in_Gui_Thread(
        [self, one, all] {
            if (!self)
                return;
            self->contentPanel->timeOne->setText(one);
            self->contentPanel->timeAll->setText(all);
        },
        0);
}

// ---- static operations ----

XLogWindow *XLogWindow::fromNode(XNode *nAppender)
{
    if (!nAppender)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nAppender == NULL"));
    // logWin can hold just one window, so a second call is treated as fatal: the message stays
    // readable for five seconds before the process ends.
    if (logWin) {
        std::printf("XLogWindow::from_node, ERROR - logWin already exist - exit in 5 sec\n");
        std::fflush(stdout);
        QThread::msleep(5000);
        std::_Exit(ORV_ERROR_NOT_INITIALIZED);
    }
    XNode *lw = nAppender->getCreateNode(keyLogWindow, QString(), nullptr);
    const QRect bounds = lw->getQRect(keyBounds, XRecord::QRECT_DEFAULT);
    const bool visible = lw->isVisible(false);
    // The appender node is enabled or disabled to match the stored visibility of the window.
    nAppender->setEnabled(visible);

    AppenderGui *a = guiAppender();
    if (!a) {
        std::printf("XLogWindow::from_node, ERROR - NO GUI Appender\n");
        std::fflush(stdout);
        return nullptr;
    }
    auto *window = new XLogWindow;
    logWin = window;
    // Must precede setLogFilter, as logLevelChanged does nothing without an appender. The model's
    // mask set next is only provisional: setConfig replaces it with the stored one, or with the
    // default filter if none is stored.
    window->appender = a;
    window->setLogFilter(a->model.getLevelMask());
    window->setConfig(nAppender);
    // Keeps the bounds for a later showLog, which puts them back.
    window->listenerClose.add([window] { savedBounds() = window->getBounds(); });
    // Done before the window is shown, because Qt hides a visible window when its flags change.
    if (lw->getBool(keyAlwaysOnTop, false))
        window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    // The combo boxes show the loaded values, so that pressing Apply without an edit writes the
    // same ones back.
    window->contentPanel->comboTimeFormat->setCurrentText(
        QString::fromUtf8(window->config.formatTime));
    window->contentPanel->comboSecondFormat->setCurrentIndex(int(window->config.afterComma));
    // Bounds without a positive width and height are of no use, so the window then gets 800 by
    // 600.
    if (bounds.width() > 0 && bounds.height() > 0)
        window->setBounds(bounds);
    else
        window->resize(800, 600);
    window->setVisible(visible);
    window->nodeLogWindow = lw;
    return window;
}

// Returns the one window, creating it if needed even when show is false, or null without a GUI
// appender. A window created here has no configuration node yet; saveStateIntoXNode finds or
// creates one on its first save.
XLogWindow *XLogWindow::showLog(bool show, bool saveState)
{
    AppenderGui *a = guiAppender();
    if (!a) {
        printThrice("XLogWindow::showLog - no appender GUI");
        return nullptr;
    }
    if (!logWin) {
        printThrice("XLogWindow::showLog - create_growable XLogWindow");
        logWin = new XLogWindow;
        logWin->setAppenderGUI(a);
    }
    // Hiding records the bounds and showing restores them. A window hidden at 800 wide comes back
    // there; with nothing recorded the width is 0 and the window stays where it is.
    if (!show)
        savedBounds() = logWin->getBounds();
    else if (savedBounds().width() > 100)
        logWin->setBounds(savedBounds());
    logWin->setVisible(show);
    if (saveState)
        logWin->saveStateIntoXNode();
    return logWin;
}

bool XLogWindow::isLogShown()
{
    return logWin && logWin->isVisible();
}

// Without a window nothing happens, and the messages stay in the model.
void XLogWindow::clearMessages()
{
    if (guiAppender() && logWin)
        logWin->onClearMessages();
}

void XLogWindow::setPause(bool pause)
{
    AppenderGui *a = guiAppender();
    if (!a)
        return;
    // The model is paused even if no window exists; the button merely follows when there is one.
    a->model.setPause(pause);
    if (logWin)
        logWin->contentPanel->buttonPause->setChecked(pause);
}

bool XLogWindow::isPause()
{
    AppenderGui *a = guiAppender();
    return a && a->model.isPaused();
}

void XLogWindow::setLogWinTitle(const QString &title)
{
    if (guiAppender() && logWin)
        logWin->setTitle(title);
}

// Needs no window: it stores a default configuration and the recorded bounds, not the current
// values of an open window.
void XLogWindow::saveStateToXML(bool visible)
{
    XNode *tools = guiAppender() ? toolsNode() : nullptr;
    if (!tools)
        return;
    XNode *gui = tools->getCreateNode(keyAppenderGui, QString(), nullptr);
    gui->setEnabled(visible);
    XNode *lw = gui->getCreateNode(keyLogWindow, QString(), nullptr);
    lw->setVisible(visible);
    Config_XLogWindow().toXNode(lw);
    lw->setQRect(keyBounds, savedBounds());
}

// Despite the name the nodes stay in the configuration and are only disabled.
void XLogWindow::removeAppenderGuiNode()
{
    Logger::logFormatted<DEBUG>("XLogWindow::removeAppenderGuiNode - DEPRECATED");
    auto *kernel = dynamic_cast<KernelGUI *>(Kernel::_kernel);
    XNode *tools = kernel && kernel->getNodeApp() ? kernel->getNodeXTools(QString()) : nullptr;
    if (!tools)
        return;
    for (XNode *gui : tools->getTypedChildren(keyAppenderGui))
        gui->setEnabled(false);
}

// ---- members ----

void XLogWindow::setAppenderGUI(AppenderGui *a)
{
    if (!a)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("a == NULL"));
    appender = a;
    setLogFilter(a->model.getLevelMask());
}

void XLogWindow::setConfig(XNode *nAppGui)
{
    if (!nAppGui)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nAppGui == NULL"));
    // Set first, since logLevelFromXNode reads the filter from this node. The configuration is
    // likewise loaded before the component takes it over.
    nodeAppenderGui = nAppGui;
    logLevelFromXNode();
    config = Config_XLogWindow::fromXNode(nAppGui->getCreateNode(keyLogWindow, QString(), nullptr));
    loggerComponent->fromConfig();
}

// A box is enabled if the logger produces its level and checked if the mask contains it. With mask
// 6 and only bit 4 produced, FATAL is checked but disabled and ERROR is checked and enabled. Bits
// of the mask that belong to no box are lost, as the model gets the mask rebuilt from the boxes.
void XLogWindow::setLogFilter(const unsigned &mask)
{
    const unsigned produced = Logger::getLogLevel();
    for (int i = 0; i < ContentLogPanel::levelBoxes; ++i) {
        XCheckBox *cb = contentPanel->levels[i];
        if (!cb)
            nullPointerHandling(__FILE__, __LINE__, QStringLiteral("cb == NULL"));
        cb->setEnabled((produced & levelBits[i]) != 0);
        cb->setChecked((mask & levelBits[i]) != 0);
    }
    logLevelChanged();
}

// Touches only whether the boxes can be clicked, not their check marks, so the filter in use stays
// the same.
void XLogWindow::updateToRealLogfilter()
{
    const unsigned produced = Logger::getLogLevel();
    for (int i = 0; i < ContentLogPanel::levelBoxes; ++i) {
        if (XCheckBox *cb = contentPanel->levels[i])
            cb->setEnabled((produced & levelBits[i]) != 0);
    }
}

// Disabled boxes count too, so a level that is not produced at the moment keeps its place in the
// filter. FATAL and WARNING checked give 2 | 8 = 10.
unsigned XLogWindow::logLevelFromGui() const
{
    unsigned mask = 0;
    for (int i = 0; i < ContentLogPanel::levelBoxes; ++i) {
        if (contentPanel->levels[i] && contentPanel->levels[i]->isChecked())
            mask |= levelBits[i];
    }
    return mask;
}

// Every change of the boxes ends up here on its way to the model. The mask is not stored in the
// configuration; that takes saveStateIntoXNode.
void XLogWindow::logLevelChanged()
{
    if (!appender)
        return;
    const unsigned mask = logLevelFromGui();
    appender->model.setFilter(std::shared_ptr<LogFilterList>(filterListFromGui()));
    appender->model.setLevelMask(mask);
    // A new filter changes which message a row number stands for, so the old scroll position means
    // nothing any more.
    if (renderer)
        renderer->scrollToLastLine();
}

void XLogWindow::logLevelFromXNode()
{
    if (nodeAppenderGui)
        setLogFilter(nodeAppenderGui->getUInt(keyLogFilter, defaultLogFilter));
}

void XLogWindow::afterShownEvent()
{
    // Runs at each showing, before the test for the first one, because the produced levels may
    // have changed in between.
    updateToRealLogfilter();
    if (flagFirstShown) {
        std::printf("XLogWindow::afterShownEvent - not need\n");
        std::fflush(stdout);
        return;
    }
    flagFirstShown = true;
    XToolWindow::afterShownEvent();
    LoggerComponent::setReadyToApend();
    if (contentPanel->buttonExit)
        contentPanel->buttonExit->setFocus();
    // If both buttons exist, this one ends up with the focus, as it is set last.
    if (contentPanel->buttonQuit)
        contentPanel->buttonQuit->setFocus();
}

void XLogWindow::saveStateIntoXNode()
{
    XNode *tools = toolsNode();
    if (!tools && !nodeAppenderGui) {
        Logger::logFormatted<DEBUG>("XLogWindow::saveStateIntoXNode, no configuration yet");
        return;
    }
    // Here tools cannot be null, since the case with neither node has returned above. Once found,
    // the node is kept for later saves.
    if (!nodeAppenderGui) {
        printThrice("XLogWindow::saveStateIntoXNode, nAppenderGui == nullptr");
        nodeAppenderGui = tools->getCreateNode(keyAppenderGui, QString(), nullptr);
        nodeAppenderGui->setEnabled(isVisible());
        // Writes default values first; the window's own settings go over them further down.
        Config_XLogWindow().toXNode(
            nodeAppenderGui->getCreateNode(keyLogWindow, QString(), nullptr));
    }
    XNode *lw = nodeAppenderGui->getCreateNode(keyLogWindow, QString(), nullptr);
    lw->setQRect(keyBounds, getBounds());
    lw->setVisible(true);
    lw->setBool(keyAlwaysOnTop, contentPanel->buttonAlwaysOnTop->isChecked());
    config.toXNode(lw);
    nodeAppenderGui->setUInt(keyLogFilter, logLevelFromGui());
}

// ---- copies ----

QString XLogWindow::wholeLine(LogMessage *message) const
{
    if (!message)
        return QString();
    QString line;
    {
        // The inner block destroys the stream before line is read, so that text still in its
        // buffer reaches the string.
        XStringStream out(&line, QIODevice::WriteOnly);
        RendererLine::writeHeader(out, message, config.formatTime, config.afterComma);
    }
    return line + QLatin1Char(' ') + message->toString();
}

void XLogWindow::onCopyToClipboardMain(bool selectedOnly)
{
    if (!appender)
        return;
    const std::vector<LogMessage *> list =
        selectedOnly ? appender->model.selectedMessages() : appender->model.shownMessages();
    // A single message is not copied and the clipboard keeps its content; the context menu serves
    // that case.
    if (list.size() < 2)
        return;
    QString text;
    for (LogMessage *message : list)
        text += wholeLine(message) + QLatin1Char('\n');
    XClipboard::setText(text);
}

void XLogWindow::onClearMessages()
{
    if (appender)
        appender->model.clearMessages();
    if (renderer)
        renderer->scrollToLastLine();
    setTimeFields(QString(), QString());
    // Clearing also ends a pause. The button and the model are both reset so that they agree.
    contentPanel->buttonPause->setChecked(false);
    if (appender)
        appender->model.setPause(false);
}

// ---- mouse ----

void XLogWindow::onLeftMouseButtonPress(const XMouseEvent &event)
{
    renderer = loggerComponent->getScrollLogger();
    if (!appender || !renderer)
        return;
    if (event.isLeftButton(true)) {
        const int row = renderer->rowAt(event.pos());
        dragStartRow = row;
        // A press outside the messages forgets the drag rows but leaves the present selection
        // alone.
        if (row < 0 || row >= appender->model.shownCount()) {
            dragStartRow = -1;
            dragEndRow = -1;
            return;
        }
        dragEndRow = row;
        appender->model.selectRange(row, row, true);
    } else if (event.isMiddleButton(true)) {
        appender->model.selectRange(-1, -1, true);
    } else {
        // Other buttons keep the selection, which the context menu needs to work on.
        return;
    }
    setTimeFields(QString(), QString());
    loggerComponent->repaintLoggerCompo();
}

void XLogWindow::onDragMouse(const XMouseEvent &event)
{
    renderer = loggerComponent->getScrollLogger();
    if (!appender || !renderer)
        return;
    const int row = renderer->rowAt(event.pos());
    dragEndRow = row;
    // Returns without touching the timer, so scrolling already under way goes on when the mouse
    // leaves the rows, until it comes back or the button is released.
    if (row < 0 || row >= appender->model.shownCount()) {
        dragEndRow = -1;
        return;
    }
    // Scrolling down needs the last shown row and the lowest 50 pixels: in a renderer 400 high, y
    // must exceed 350. Scrolling up needs only the first shown row, and any row in between stops
    // the timer.
    if (row == renderer->getLastShownRow() && event.pos().y() > renderer->height() - 50) {
        scrollDown = true;
        timerScroll->start();
    } else if (row == renderer->getFirstShownRow()) {
        scrollDown = false;
        timerScroll->start();
    } else {
        timerScroll->stop();
    }
    const long long all = appender->model.selectRange(dragStartRow, row, true);
    const long long one = appender->model.selectRange(row - 1, row, false);
    // A negative result from either call empties both fields. Otherwise the values are scaled down
    // by a million, so 1500000 is shown as 1.500000.
    if (all >= 0 && one >= 0)
        setTimeFields(QString::asprintf("%.6f", double(one) / 1000000.0),
                      QString::asprintf("%.6f", double(all) / 1000000.0));
    else
        setTimeFields(QString(), QString());
    loggerComponent->repaintLoggerCompo();
}

void XLogWindow::onDoubleClick(const XMouseEvent &event)
{
    renderer = loggerComponent->getScrollLogger();
    if (!appender || !renderer)
        return;
    const int row = renderer->rowAt(event.pos());
    if (row < 0 || row >= appender->model.shownCount()) {
        dragEndRow = -1;
        return;
    }
    LogMessage *lm = appender->model.messageAt(row);
    // The row has been checked against the count, so a missing message here counts as an error and
    // not as a click beside the list.
    if (!lm)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("lm == NULL"));
    show_log_message(lm);
}

void XLogWindow::onContextMenu(const XMouseEvent &event)
{
    renderer = loggerComponent->getScrollLogger();
    if (!appender)
        return;
    // The menu acts on the selection, not on the row under the mouse, and does not open without
    // one.
    const std::vector<LogMessage *> selection = appender->model.selectedMessages();
    if (selection.empty())
        return;
    if (selection.size() == 1)
        onContextMenuOneMessage(event.posGlobal(), selection.front());
    else
        onContextMenuOneMessage(event.posGlobal(), selection);
}

void XLogWindow::onContextMenuOneMessage(const QPoint &global, LogMessage *message)
{
    XMenu menu(this);
    XAction *info = menu.createAction(QStringLiteral("showInfo message"));
    menu.addSeparator();
    XAction *copy = menu.createAction(QStringLiteral("copy message"));
    XAction *whole = menu.createAction(QStringLiteral("copy whole message"));
    // The menu runs its own event loop, during which the window could be deleted, hence the
    // QPointer. The message is held by bare pointer and must stay alive until the menu closes.
    QPointer<XLogWindow> self(this);
    *info += [self, message] {
        if (self)
            self->show_log_message(message);
    };
    *copy += [message] {
        XClipboard::setText(message->toString());
    };
    *whole += [self, message] {
        if (self)
            XClipboard::setText(self->wholeLine(message));
    };
    menu.exec(global);
}

// The plain copy asks the model for the selection when it is chosen, while the whole copy uses the
// list taken when the menu opened. Both join the lines, so three messages give two line breaks and
// none at the end, and a null message leaves an empty line.
void XLogWindow::onContextMenuOneMessage(const QPoint &global,
                                         const std::vector<LogMessage *> &messages)
{
    XMenu menu(this);
    const QString count = QString::number(messages.size());
    XAction *copy = menu.createAction(QStringLiteral("copy %1 messages").arg(count));
    XAction *whole = menu.createAction(QStringLiteral("copy %1 messages (whole)").arg(count));
    QPointer<XLogWindow> self(this);
    *copy += [self] {
        if (!self || !self->appender)
            return;
        QStringList lines;
        for (LogMessage *m : self->appender->model.selectedMessages())
            lines << (m ? m->toString() : QString());
        XClipboard::setText(lines.join(QLatin1Char('\n')));
    };
    *whole += [self, messages] {
        if (!self)
            return;
        QStringList lines;
        for (LogMessage *m : messages)
            lines << self->wholeLine(m);
        XClipboard::setText(lines.join(QLatin1Char('\n')));
    };
    menu.exec(global);
}

void XLogWindow::show_log_message(const LogMessage *message)
{
    QColor text(Qt::black);
    QColor background(Qt::white);
    config.mapLogMessageToColors(message, text, background);
    // An installed visualisation gets the message with the colours found so far. If it returns
    // true it has dealt with the message, and no window is opened here.
    if (XRuntime::has_extra_Message_Visualisation()) {
        if (XRuntime::get_log_Message_Visualisation()(message, text, background))
            return;
    }
    auto *window = new WindowMessage(this, Qt::WindowFlags());
    // Only fromNode sets nodeLogWindow; in a window made by showLog the message window gets no
    // node.
    if (nodeLogWindow)
        window->setNodeWin(nodeLogWindow->getCreateNode(keyWindowMessage, QString(), nullptr));
    window->setLogMessage(message, text, background);
    window->setBounds(50, 50, 400, 200);
    window->show();
}

} // namespace orv
