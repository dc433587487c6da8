// The GUI library's objects built at load, in the order they are built (and destroyed in
// reverse); no code of the library relies on one of them before its turn. The compiled-in
// resources come last.
#include <orv/AbstractProperties.h>
#include <orv/AppenderGui.h>
#include <orv/BaseEventPropagation.h>
#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/OrvaneEngine.h>
#include <orv/XDialog.h>
#include <orv/XMouseEventListener.h>
#include <orv/XPanel.h>
#include <orv/XRuntime.h>
#include <orv/XTools.h>

#include <QtGlobal>

namespace orv {

// Language.
QString XTools::lang = QStringLiteral("en");
XNode *XTools::nGUI = nullptr;

// Theme colours.
const QColor XTools::colorWindowStandard {0xef, 0xef, 0xef};
const QColor XTools::colorBaseStandard {Qt::white};
const QColor XTools::colorWindowDark {0x2d, 0x33, 0x39};
const QColor XTools::colorBaseDark {0x1d, 0x21, 0x25};

// Configuration root.
const QString OrvaneEngine::strConfigName = QStringLiteral("Riziz");
const QString OrvaneEngine::strType = QStringLiteral("OrvaneEngine");

// Dialogs.
XAtomic<bool> XDialog::atomicFlagDebug {false};

// Program entry.
char XRuntime::helpBuffer[16384] = {};
XRuntime::MessageVisualisation XRuntime::logMsgVisualisation;
QDir XRuntime::dirConfig;
QMutex XRuntime::visualisationMutex;
bool XLibKelvo::flagInitialized = false;

// Events.
XAtomic<bool> BaseEventPropagation::atomicFlagEnterEventsEnabled {true};
XAtomic<bool> XMouseEventListener::atomicDebugFlag {false};

// GUI kernel: keys and styles.
unsigned KernelGUI::key_modifiers = 0;
QString KernelGUI::strOrvStyle;
QString KernelGUI::strOrvStyleNew;

// Start-up settings and hooks.
bool KernelGUIConfig::flagConsoleOnly = false;
bool KernelGUIConfig::flagTesting = false;
bool KernelGUIConfig::flagWindowsConsole = false;
bool KernelGUIConfig::flagLoggerExit = false;
bool KernelGUIConfig::flagLoggerApplicationQuit = false;
QString KernelGUIConfig::mainMethod;
std::function<bool(KernelGUI &)> KernelGUIConfig::extraInitialization = [](KernelGUI &) {
    return true;
};
std::function<bool()> KernelGUIConfig::askShowConfigInfo;
std::function<bool(KernelGUI &)> KernelGUIConfig::lang_ini;
std::function<int(KernelGUI &)> KernelGUIConfig::callBackBeforeTest;

// Panels.
XAtomic<bool> XPanel::atomicFlagDrawDebugRect {false};
QColor XPanel::colFlickerDebug {Qt::red};
QColor XPanel::colFrameDebug {Qt::black};

// Properties and the configuration file.
XAtomic<bool> AbstractProperties::atomicFlagDebug {false};
XAtomic<bool> KelvoTesting::flagAlwaysDefaultConfig {false};

// Log window.
std::atomic<bool> AppenderGui::atomicFlagReady {false};

// Debug flag of the GUI helpers.
XAtomic<bool> XTools::atomicFlagDebug {false};

} // namespace orv

// Outside any namespace: the resource functions are global ones.
static void registerResources()
{
    Q_INIT_RESOURCE(kelvo);
}

static void unregisterResources()
{
    Q_CLEANUP_RESOURCE(kelvo);
}

namespace {

// The library's resources under ":/res/", registered once the objects above exist.
struct KelvoResources
{
    KelvoResources() { registerResources(); }
    ~KelvoResources() { unregisterResources(); }
} kelvoResources;

} // namespace
