// The GUI library's objects built at load, in the order they are built (and destroyed in
// reverse); no code of the library relies on one of them before its turn. The compiled-in
// resources come last.
#include <orv/AbstractProperties.h>
#include <orv/AppenderGui.h>
#include <orv/BaseEventPropagation.h>
#include <orv/BasicGLView.h>
#include <orv/Basic_GL_View.h>
#include <orv/DiaAbout.h>
#include <orv/KelvoTesting.h>
#include <orv/KelvoVersion.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/LWComponent.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/Preview.h>
#include <orv/XBasicTouchEventFilter.h>
#include <orv/XBrowserWindow.h>
#include <orv/XDialog.h>
#include <orv/XLogWindow.h>
#include <orv/XMouseEventListener.h>
#include <orv/XPanel.h>
#include <orv/XRuntime.h>
#include <orv/XSearchMachines.h>
#include <orv/XSerialPort.h>
#include <orv/XStatsWindow.h>
#include <orv/XSurfHistory.h>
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
XAtomic<bool> DiaAbout::atomicFlagCloseButton {false};

// Program entry.
char XRuntime::helpBuffer[16384] = {};
XRuntime::MessageVisualisation XRuntime::logMsgVisualisation;
QDir XRuntime::dirConfig;
QMutex XRuntime::visualisationMutex;
bool XLibKelvo::flagInitialized = false;

// Lightweight components.
XAtomic<bool> LW::Component::atomicFlagDebug {false};

// Events.
XAtomic<bool> BaseEventPropagation::atomicFlagEnterEventsEnabled {true};
XAtomic<bool> XMouseEventListener::atomicDebugFlag {false};
XAtomic<bool> XBasicTouchEventFilter::atomicDebugFlag {false};
XAtomic<bool> XBasicTouchEventFilter::atomicEnableFilter {true};

// Previews: how many hold a file opened now.
XAtomic<int> Preview::atomicOpenCounter {0};

// OpenGL views; the named colours and materials fill their registries on first use.
std::atomic<bool> BasicGLView::atomicDebugFlag {false};
std::atomic<bool> Basic_GL_View::atomicDebugFlag {false};

// Serial link.
XAtomic<bool> XSerialPort::atomicFlagDebug {false};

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
std::function<void()> KernelGUIConfig::quitOnSignal;
bool KernelGUIConfig::flagQuitBySignal = false;
bool KernelGUIConfig::flagSaveAtEnd = true;

// Panels.
XAtomic<bool> XPanel::atomicFlagDrawDebugRect {false};
QColor XPanel::colFlickerDebug {Qt::red};
QColor XPanel::colFrameDebug {Qt::black};
const QMargins XPanel::QMARGINS_INVALID {-1, -1, -1, -1};
unsigned XPanel::widthFrameDebug = 2;

// Properties and the configuration file.
XAtomic<bool> AbstractProperties::atomicFlagDebug {false};
XAtomic<bool> KelvoTesting::flagAlwaysDefaultConfig {false};

// Help browser.
std::atomic<bool> XBrowserWindow::atomicFlagDebug {false};
std::atomic<bool> XSurfHistory::atomicFlagDebug {false};

// Log window and statistics window.
std::atomic<bool> AppenderGui::atomicFlagReady {false};
const QString XLogWindow::nameLogWindow = QStringLiteral("log_window");
std::atomic<bool> XStatsWindow::atomicFlagDebug {false};

// The library's version, announced at the head of every log output.
const QString KelvoVersion::version = QStringLiteral("1.12.02");
const QString KelvoVersion::versionSuffix;
// When this file was compiled, in the C preprocessor's forms ("Nov 20 2022", "15:18:34").
const QString KelvoVersion::buildDate = QStringLiteral(__DATE__);
const QString KelvoVersion::buildTime = QStringLiteral(__TIME__);
[[maybe_unused]] static const bool kelvoAnnounced =
    XAdditionalLibInfos::addLibInfo(KelvoVersion::all(), false);

// Web search machines.
QString XSearchMachines::resourceFile = QStringLiteral(":/res/search/search_machines.txt");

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
