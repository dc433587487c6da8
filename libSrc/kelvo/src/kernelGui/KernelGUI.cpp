/*
 * Runs the GUI application on top of the general kernel: it turns Qt's signals and key events into
 * listener calls, applies the configured style and finds the program's nodes in the configuration
 * tree. Key events pass through keyHook, which tracks the modifiers and hands them to two batches,
 * one for presses and one for releases, that fire their listeners after a short delay. Settings
 * are looked up on the command line, in the program's node and in the environment. The node must
 * exist before the methods that go through requireNodeApp are called.
 */
#include <orv/KernelGUI.h>

#include "FocusFrame_p.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/OrvaneEngine.h>
#include <orv/Replacer.h>
#include <orv/StringTools.h>
#include <orv/XLogWindow.h>
#include <orv/XNode.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XPanel.h>
#include <orv/XStatsWindow.h>
#include <orv/XTools.h>

#include <QKeyEvent>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace orv {

namespace {

const QString keyStyle = QStringLiteral("ORVSTYLE");
const QString keyDebugEvent = QStringLiteral("ORVDEBUG_EVENT");
const QString keyDrawLayout = QStringLiteral("ORVDEBUG_DRAW_LAYOUT");
const QString styleDark = QStringLiteral("dark");
const QString styleStandard = QStringLiteral("standard");
const QString nodeTesting = QStringLiteral("Testing");
const QString nodeXTools = QStringLiteral("XTools");

// By element type alone: a command may hold characters that a query path would read as syntax.
XNode *childOfType(XNode &node, const QString &type)
{
    for (XNode *child : node.children()) {
        if (child->isType(type))
            return child;
    }
    return nullptr;
}

} // namespace

// The first key starts the timer and later ones join its batch, so three presses within
// batchMilliseconds cause one call of the listeners, not three.
void LWThread_Key_Press::add(unsigned modifiers)
{
    queue.push_back(modifiers);
    if (started)
        return;
    started = true;
    // The application object is the timer's context: with it gone the batch is dropped.
    QTimer::singleShot(batchMilliseconds, QCoreApplication::instance(), [this] { runCustom(); });
}

void LWThread_Key_Press::runCustom()
{
    const bool any = !queue.empty();
    // Queue and flag are cleared before the listeners fire, so a key added from within a listener
    // starts a new batch of its own.
    queue.clear();
    started = false;
    if (any && listeners)
        listeners->fire();
}

// A timer already running is not stopped. It finds an empty queue and fires nothing, unless keys
// were added since; with a null list nothing is fired in either case.
void LWThread_Key_Press::reset(Listeners *list)
{
    queue.clear();
    started = false;
    listeners = list;
}

LWThread_Key_Press &LWThread_Key_Press::pressThread()
{
    static LWThread_Key_Press batch;
    return batch;
}

LWThread_Key_Press &LWThread_Key_Press::releaseThread()
{
    static LWThread_Key_Press batch;
    return batch;
}

KernelGUI::KernelGUI(int &argc, char **argv, char **envp, bool insertPlaceHolder)
    : QApplication(argc, argv)
    , Kernel(argc, argv, envp, insertPlaceHolder)
{
    // The program node is looked up by this name: the base name, as the node was created.
    QCoreApplication::setApplicationName(application_name());

    eventFilter.setParent(this);
    eventFilter.setObjectName(QStringLiteral("KernelGUI"));
    installEventFilter(&eventFilter);

    LWThread_Key_Press::pressThread().reset(&listenerKeysPressed);
    LWThread_Key_Press::releaseThread().reset(&listenerKeysReleased);
    eventFilter.add_general_filter(QStringLiteral("KernelGUI"), &KernelGUI::keyHook);

    // The connections here are direct, so the listeners have run by the time the signal's emission
    // returns. For aboutToQuit this matters, as the event loop is ending and a queued call might
    // not be delivered.
    connect(this, &QCoreApplication::aboutToQuit, this, &KernelGUI::on_quit, Qt::DirectConnection);
    connect(
        this, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState) { listenerApplicationStateChanged.fire(); },
        Qt::DirectConnection);
    connect(
        this, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) {
            // The ring moves first, so listeners already find it on the new pane.
            FocusFrame::follow(now);
            listenerFocusChanged.fire();
        },
        Qt::DirectConnection);
    connect(
        this, &QGuiApplication::lastWindowClosed, this, [this] { listenerLastWindowClosed.fire(); },
        Qt::DirectConnection);
}

KernelGUI::~KernelGUI()
{
    // Batches must not keep pointers into this kernel's lists.
    LWThread_Key_Press::pressThread().reset(nullptr);
    LWThread_Key_Press::releaseThread().reset(nullptr);
    // The application's own teardown still moves the focus and closes windows, after this
    // kernel's lists are gone: those signals must no longer reach them.
    disconnect(this, nullptr, this, nullptr);
}

bool KernelGUI::notify(QObject *receiver, QEvent *event)
{
    // Runs before Qt delivers the event and its result is not used here, so it cannot hold the
    // event back.
    filterOrvEvents(receiver, event);
    return QApplication::notify(receiver, event);
}

QString KernelGUI::toString()
{
    return QStringLiteral("KernelGUI");
}

int KernelGUI::execute()
{
    // A request to end that came before the loop (while a page or box of the start was open)
    // ended the loops running then; a loop started now would wait for an end already taken.
    if (KernelGUIConfig::flagQuitBySignal) {
        // Without exec() Qt does not emit aboutToQuit, so the shutdown steps are called by hand.
        on_quit();
        return 0;
    }
    return exec();
}

// Does not return without a GUI kernel: it logs, waits five seconds and ends the process with code
// 1. Callers therefore need no check of the reference.
KernelGUI &KernelGUI::kernelGui()
{
    auto *k = dynamic_cast<KernelGUI *>(_kernel);
    if (!k) {
        Logger::logFormatted<ERROR>(
            "KernelGUI::kernelGui, NO GUI KERNEL FOUND - exit Application within 5 sec");
        xSleep(5000);
        std::exit(1);
    }
    return *k;
}

// Returns false in both cases, so keys still reach their receiver. The modifiers are recorded for
// any receiver, but only widgets feed the batches, since windows that are not widgets see key
// events as well.
bool KernelGUI::keyHook(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const bool isWidget = receiver && receiver->isWidgetType();
    const XOrvKeyEvent key(isWidget ? static_cast<QWidget *>(receiver) : nullptr,
                           static_cast<QKeyEvent *>(event));
    const unsigned modifiers = unsigned(key.modifiers());
    if (type == QEvent::KeyPress) {
        key_modifiers = modifiers;
        if (isWidget)
            LWThread_Key_Press::pressThread().add(key_modifiers);
    } else {
        // Queued before the update, so a release passes on the modifiers that held until then,
        // whereas a press passes on the new ones.
        if (isWidget)
            LWThread_Key_Press::releaseThread().add(key_modifiers);
        key_modifiers = modifiers;
    }
    return false;
}

void KernelGUI::on_quit()
{
    listenerAboutToQuit.fire();
    // The listeners have already run, so they could still use the log window. A visible one is
    // left alone; a hidden one is deleted here.
    if (XLogWindow *log = XLogWindow::get_LogWindow(); log && !log->isVisible())
        delete log;
}

bool KernelGUI::isAppStateActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool KernelGUI::isAppStateInActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationInactive;
}

bool KernelGUI::isAppStateHidden()
{
    return QGuiApplication::applicationState() == Qt::ApplicationHidden;
}

bool KernelGUI::isAppStateSuspended()
{
    return QGuiApplication::applicationState() == Qt::ApplicationSuspended;
}

QString KernelGUI::app_state_as_toString(Qt::ApplicationState state)
{
    QString s;
    if (state & Qt::ApplicationHidden)
        s += QLatin1String("HIDDEN | ");
    if (state & Qt::ApplicationActive)
        s += QLatin1String("ACTIVE | ");
    if (state & Qt::ApplicationInactive)
        s += QLatin1String("INACTIVE | ");
    return format_toString_arguments(s);
}

bool KernelGUI::isOrvStyleDark()
{
    return strOrvStyle == styleDark;
}

// Empty is valid and means that no style was chosen; isOrvStyleDark then answers false.
bool KernelGUI::isValidOrvStyle(const QString &style)
{
    return style.isEmpty() || style == styleDark || style == styleStandard;
}

// Only notes the wish: strOrvStyle, the style in use, stays until setupOrvStyle runs, which makes
// both equal again.
void KernelGUI::setOrvStyleNewDark()
{
    strOrvStyleNew = styleDark;
}

void KernelGUI::setOrvStyleNewStandard()
{
    strOrvStyleNew = styleStandard;
}

void KernelGUI::set_generate_config_always()
{
    setEnv(QStringLiteral("ORV_NEW_CONFIG"), QStringLiteral("true"));
}

XNode &KernelGUI::requireNodeApp()
{
    if (!nApp)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nApp == NULL"));
    return *nApp;
}

// A valid command line value wins, then a valid attribute of the program's node, then the
// environment. With "dark" in the environment and "standard" in the node the result is standard.
// An invalid command line value also discards the environment's, so the node decides, and without
// a valid value there the style is empty. The node is needed only when the command line has not
// decided.
void KernelGUI::setupOrvStyle()
{
    strOrvStyle = getEnv(keyStyle);
    bool decided = false;
    if (hasKey(keyStyle)) {
        const QString value = getString(keyStyle, QString());
        decided = isValidOrvStyle(value);
        strOrvStyle = decided ? value : QString();
    }
    if (!decided) {
        XNode &app = requireNodeApp();
        if (app.hasAttribute(keyStyle)) {
            const QString value = app.getString(keyStyle, QString());
            if (isValidOrvStyle(value))
                strOrvStyle = value;
        }
    }
    if (isOrvStyleDark()) {
        const QString sheet = XTools::darkStyleSheetPath();
        if (fileExists(sheet)) {
            // Fusion under the sheet: the platform styles differ too much for one dark sheet.
            setStyle(QStyleFactory::create(QStringLiteral("fusion")));
            // Before the sheet: rows, pages and icons that take the palette's colours match it.
            setPalette(XTools::darkPalette());
            setStyleSheet(readAsciiFile(sheet));
        } else {
            Logger::logFormatted<ERROR>("KernelGUI::setupOrvStyle, '$' 404 ?", sheet);
        }
    } else if (const QPalette readable = XTools::readablePalette(palette());
               readable != palette()) {
        // Reached only when the readable palette differs, so a platform palette that needs no
        // change stays in force.
        setPalette(readable);
    }
    strOrvStyleNew = strOrvStyle;
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("KernelGUI::setupOrvStyle to '$'",
                                    isOrvStyleDark() ? styleDark : styleStandard);
}

// The first source that has the key decides, even when its value is false: a false on the command
// line beats a true in the program's node, and the environment is asked only when both lack the
// key.
bool KernelGUI::flagSetting(const QString &key)
{
    if (hasKey(key))
        return isBool(key, false);
    XNode &app = requireNodeApp();
    if (app.hasAttribute(key))
        return app.isBool(key, false);
    return isEnv(key);
}

void KernelGUI::setupXToolsDebugFlag()
{
    XTools::setDebug(flagSetting(keyDebugEvent));
}

// Must run after setupOrvStyle, because the frame colour is picked to stand out against the style
// in use.
void KernelGUI::setupDrawLayout()
{
    const bool flag = flagSetting(keyDrawLayout);
    if (flag)
        XPanel::colFrameDebug = isOrvStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XPanel::atomicFlagDrawDebugRect = flag;
}

OrvaneEngine *KernelGUI::getNodeRoot()
{
    auto *engine = dynamic_cast<OrvaneEngine *>(requireNodeApp().root());
    if (!engine)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("oe == NULL"));
    return engine;
}

XNode *KernelGUI::getNodeLogger()
{
    XNode *logger = childOfType(requireNodeApp(), QStringLiteral("Logger"));
    if (!logger)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nLogger == NULL"));
    return logger;
}

XNode *KernelGUI::getCreateNodeApplication()
{
    return requireNodeApp().getCreateNode(QStringLiteral("Application"), QString(), nullptr);
}

// Builds the element type of a test's node. The command "a.b" with the name "x" gives "a-b-x";
// dots are replaced before the name is added, so those in the name stay.
QString KernelGUI::testKey(const QString &name) const
{
    QString key = testName();
    // A node needs a type: without a command the program's node takes a new node's default type.
    if (key.isEmpty()) {
        key = XNode().getType();
        Logger::logFormatted<ERROR>("KernelGUI::testKey, no command, node '$' used", key);
    }
    key.replace(QLatin1Char('.'), QLatin1Char('-'));
    if (!name.isEmpty())
        key += QLatin1Char('-') + name;
    return key;
}

XNode *KernelGUI::getCreateNodeTest(const QString &name)
{
    XNode *testing = requireNodeApp().getCreateNode(nodeTesting, QString(), nullptr);
    return testing->getCreateNode(testKey(name), QString(), nullptr);
}

// Unlike getCreateNodeTest it creates nothing: when either level is missing it logs a warning and
// returns null, which callers must check.
XNode *KernelGUI::getNodeTest(const QString &name)
{
    XNode *testing = childOfType(requireNodeApp(), nodeTesting);
    if (!testing) {
        Logger::logFormatted<WARNING>("KernelGUI::getNodeTest, nTesting == nullptr");
        return nullptr;
    }
    const QString key = testKey(name);
    XNode *test = childOfType(*testing, key);
    if (!test)
        Logger::logFormatted<WARNING>(
            "KernelGUI::getNodeTest, n == nullptr, <Testing> <$> not found", key);
    return test;
}

XNode *KernelGUI::getCreateNodeXTools(const QString &name)
{
    return getCreateNodeTest(name)->getCreateNode(nodeXTools, QString(), nullptr);
}

XNode *KernelGUI::getNodeXTools(const QString &name)
{
    XNode *test = getNodeTest(name);
    return test ? childOfType(*test, nodeXTools) : nullptr;
}

// Drops the tools that are switched off or hidden, then the XTools node itself once it has no
// children. Only a flag the node really carries counts, so a child with neither flag stays.
// Pointers to removed nodes must not be used afterwards.
void KernelGUI::checkRemoveEmptyToolsNode()
{
    XNode *xtools = getNodeXTools(QString());
    if (!xtools)
        return;
    // Collected first, so that the child list does not change while the loop walks it.
    std::vector<XNode *> off;
    for (XNode *child : xtools->children()) {
        const bool disabled = child->hasEnabledFlag() && !child->isEnabled(true);
        const bool hidden = child->hasVisibleFlag() && !child->isVisible(true);
        if (disabled || hidden)
            off.push_back(child);
    }
    xtools->removeNodes(off, true);
    if (!xtools->hasChildren() && xtools->parent())
        xtools->parent()->removeNode(xtools, true);
}

void KernelGUI::startTools()
{
    XNode *xtools = getNodeXTools(QString());
    if (!xtools)
        return;
    for (const XNode *child : xtools->getTypedChildren(QStringLiteral("XStatsWindow"))) {
        // The default false means a node without the flag does not open the window.
        if (child->isVisible(false))
            XStatsWindow::toggle_show_stats();
    }
}

} // namespace orv
