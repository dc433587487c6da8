#pragma once

#include <orv/kelvo_export.h>

#include <orv/EventFilter.h>
#include <orv/Kernel.h>
#include <orv/XEventListener.h>

#include <QApplication>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace orv {

class OrvaneEngine;
class XNode;

// The widgets that lost and gained the focus.
class ORV_KELVO_EXPORT XFocusChanged
{
public:
    explicit XFocusChanged(QWidget *old = nullptr, QWidget *now = nullptr)
        : wOld(old)
        , wNow(now)
    { }

    QWidget *old_widget() const { return wOld; }
    QWidget *current_widget() const { return wNow; }

private:
    QWidget *wOld;
    QWidget *wNow;
};

// Batches the key events of 10 ms into one notification of a listener list. It runs on the GUI
// thread from a single-shot timer, so keyboard notifications never queue behind pool work.
struct ORV_KELVO_EXPORT LWThread_Key_Press
{
    using Listeners = XEventListener<std::function<void()>>;

    static constexpr int batchMilliseconds = 10;

    // Queues the modifier word; the first event of a batch starts its timer.
    void add(unsigned modifiers);
    // Ends the batch: fires the list once when anything was queued.
    void runCustom();
    // Forgets a batch whose timer died with the previous application object.
    void reset(Listeners *list);

    std::vector<unsigned> queue;
    Listeners *listeners = nullptr;
    bool started = false;

    static LWThread_Key_Press &pressThread();
    static LWThread_Key_Press &releaseThread();
};

// The application object of every GUI program: the Qt application and the framework kernel in
// one, with the application-wide event filter, the program-wide listener lists, the style in force
// and the program's node in the configuration tree.
class ORV_KELVO_EXPORT KernelGUI : public QApplication, public Kernel
{
    Q_OBJECT
public:
    using Listeners = XEventListener<std::function<void()>>;

    KernelGUI(int &argc, char **argv, char **envp, bool insertPlaceHolder);
    ~KernelGUI() override;

    // Kernel events first, then Qt's own delivery.
    bool notify(QObject *receiver, QEvent *event) override;
    QString toString() override;
    // The event loop; after a request to end from outside it is not started again: the quit's
    // listeners run and the answer is 0.
    int execute() override;

    // The process kernel; ends the process when it is no GUI kernel.
    static KernelGUI &kernelGui();
    EventFilter &event_filter() { return eventFilter; }

    static bool isAppStateActive();
    static bool isAppStateInActive();
    static bool isAppStateHidden();
    static bool isAppStateSuspended();
    static QString app_state_as_toString(Qt::ApplicationState state);

    static unsigned modifier() { return key_modifiers; }
    static void set_modifier(unsigned modifiers) { key_modifiers = modifiers; }

    // Styles: "dark", "standard" or empty (standard).
    static QString orvStyle() { return strOrvStyle; }
    static QString orvStyleNew() { return strOrvStyleNew; }
    static bool isOrvStyleDark();
    static bool isValidOrvStyle(const QString &style);
    static void setOrvStyleNew(const QString &style) { strOrvStyleNew = style; }
    static void setOrvStyleNewDark();
    static void setOrvStyleNewStandard();
    // The next read of the configuration file replaces it by the default tree.
    static void set_generate_config_always();

    // Each setting from the command-line key of its name, else the program node's attribute,
    // else the environment variable.
    void setupOrvStyle();
    void setupXToolsDebugFlag();
    // Frames round panel layouts; their colour follows the style, so call it after setupOrvStyle.
    void setupDrawLayout();

    // Nodes below the program's node; the getters end the process while it is not set.
    XNode *getNodeApp() { return nApp; }
    OrvaneEngine *getNodeRoot();
    XNode *getNodeLogger();
    XNode *getCreateNodeApplication();
    XNode *getCreateNodeTest(const QString &name);
    XNode *getNodeTest(const QString &name);
    XNode *getCreateNodeXTools(const QString &name);
    XNode *getNodeXTools(const QString &name);
    bool hasNodeTools(const QString &name) { return getNodeXTools(name) != nullptr; }
    // Drops the tool nodes that are disabled or hidden, and "XTools" itself when it ends empty.
    void checkRemoveEmptyToolsNode();
    void startTools();

    Listeners listenerAboutToQuit;
    Listeners listenerLastWindowClosed;
    Listeners listenerApplicationStateChanged;
    Listeners listenerFocusChanged;
    Listeners listenerKeysPressed;
    Listeners listenerKeysReleased;

    static unsigned key_modifiers;
    static QString strOrvStyle;
    static QString strOrvStyleNew;

protected:
    // The runner sets the program's node once it has read the configuration.
    friend class KelvoTesting;
    void setNodeApp(XNode *node) { nApp = node; }
    // Key events feed the two batches; nothing is swallowed.
    static bool keyHook(QObject *receiver, QEvent *event);
    XNode &requireNodeApp();
    // A boolean setting by the precedence above.
    bool flagSetting(const QString &key);
    QString testKey(const QString &name) const;

protected slots:
    void on_quit();

private:
    EventFilter eventFilter;
    XNode *nApp = nullptr;
};

} // namespace orv
