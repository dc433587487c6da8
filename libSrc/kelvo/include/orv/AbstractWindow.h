#pragma once

#include <orv/NameAble.h>
#include <orv/XEventListener.h>
#include <orv/XResizeEvent.h>
#include <orv/kelvo_export.h>

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace orv {

class XAction;
class XMainPanel;
class XNode;

// What every framework window shares beside its Qt widget: the standard actions and their keys,
// its configuration node with the remembered bounds and full-screen state, listener lists for
// show, hide, move, resize and close, names, title, icon, help and about pages and the content
// panel. A main window or a dialog derives from its Qt class and from this.
class ORV_KELVO_EXPORT AbstractWindow : public NameAble
{
public:
    using VoidListeners = XEventListener<std::function<void()>>;

    ~AbstractWindow() override;

    QString orvType() override;
    virtual XMainPanel *create_main_panel(Qt::Orientation orientation) = 0;
    virtual void aboutProgram();
    virtual void helpProgram();
    virtual void refreshGUI() = 0;
    virtual void re_Layout() = 0;
    virtual void checkKillToolWindows();
    virtual bool isToolWindow();

    QWidget *mainWidget() { return widgetWindow; }
    const QWidget *mainWidget() const { return widgetWindow; }

    // The object name of the window's widget.
    QString getName() const;
    void setName(const QString &name);
    bool hasName() const;
    bool isName(const QString &name) const;

    QString title() const;
    void setTitle(const QString &text);
    void setTitleStd(const QString &text);
    // False, with a warning, when the path gives no image.
    bool set_icon(const QString &path, const QSize &size);
    // An empty home is the page itself.
    void setHtmlHelpPage(const QString &page, const QString &home);

    XMainPanel *contentPanel() { return panContent; }
    XMainPanel &main_panel();
    XMainPanel *createContentPanel(bool vertical);
    XMainPanel &create_main_panelRef(Qt::Orientation orientation);

    QRect getBounds() const;
    // Bounds remembered in the window node win over the requested ones; the result is kept on
    // the screen.
    void setBounds(const QRect &rect);
    void setBounds(int x, int y, int w, int h);
    // The largest inside the window may have on the screen it lies on: the free area less the
    // frame the window manager puts around it.
    QSize room_on_screen() const;
    // The window's least size kept within room from now on, also when its content changes: where
    // the content needs more, its growable panes shrink and then it scrolls inside the window.
    // Every window keeps to room_on_screen by itself; an empty room gives it back to that.
    void keep_least_size_within(const QSize &room);
    XNode *getNodeWin() { return nodeWin; }
    void setNodeWin(XNode *node) { nodeWin = node; }

    // The remembered full-screen state wins over the argument.
    void showWindow(bool fullScreen);
    bool is_full_screen() const;
    void show_full_screen();
    // The new state.
    bool toggle_full_screen();
    void setWidgetFirstFocus(QWidget *widget) { widgetFirstFocus = widget; }
    void setDeleteOnClose(bool on);
    bool isDeleteOnClose() const;
    void closeAbstractWindow();
    bool isDialog() const;
    bool isWindow() const;
    bool isAbstractWin(QWidget *widget) const;
    void update();
    // Repaints the visible main windows.
    static void updateAll();

    // The window's actions by their object names.
    XAction *actionByName(const QString &id) const;
    QList<QString> listActionNames() const;
    void showActions(unsigned space) const;
    XAction *addHotKeyMethod(int key, std::function<void()> fn);
    bool replaceActionKey(const QString &id, const QString &key);
    bool replaceActionKey(const QString &id, int key);
    // The keys of the program node's "ActionsGlobal" children, by action name.
    void remapActionKeys();

    XEventListener<std::function<void(const XResizeEvent &)>> listenerResizeEvent;
    VoidListeners listenerAfterShown;
    VoidListeners listenerHide;
    VoidListeners listenerMove;
    VoidListeners listenerResize;
    VoidListeners listenerClose;
    XEventListener<std::function<void(unsigned long long)>> listenerFirstShown;
    XEventListener<std::function<void(bool)>> listenerFullScreen;
    VoidListeners listenerUpdateInGui;

protected:
    explicit AbstractWindow(QWidget *window);

    virtual bool updateInGuiThread();
    virtual void cleanupBeforeFinalClose() = 0;
    // Hooks for the window's own state in its node.
    virtual void save_state(XNode *node);
    virtual void restore_state(XNode *node);

    // "type@name", or the type alone for a window without name.
    QString typeAndName();
    XNode *getCreateNodeConfigWin(XNode *parent, const QString &name, const QString &value);
    void saveStateToXml();
    void restoreStateFromXml();
    void setStandardActions();

    QWidget *widgetWindow;
    unsigned long long timeCreated;
    QWidget *widgetFirstFocus = nullptr;
    bool flagShownOnce = false;
    XMainPanel *panContent = nullptr;
    QString str_html_help;
    QString str_html_help_home;
    XNode *nodeWin = nullptr;

private:
    QWidget &requireWidget(const char *text, int line) const;
};

} // namespace orv
