#pragma once

#include <orv/kelvo_export.h>

#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QString>

class QEvent;

namespace orv {

class XAction;

// A menu whose factories make XAction entries and sub-menus in one call, and whose entries show
// their tool tips while hovered. Entries belong to the menu's parent widget; a deferred run of
// one, also of a sub-menu's entry, is dropped only with the nearest owner that is no menu.
class ORV_KELVO_EXPORT XMenu : public QMenu
{
    Q_OBJECT

public:
    XMenu();
    explicit XMenu(QWidget *parent);
    XMenu(const QString &title, QWidget *parent);
    ~XMenu() override;

    XAction *createAction(const QString &text, bool checkable = false, bool state = false,
                          bool enabled = true, unsigned long long waitMs = 200);
    static XAction *createAction(QMenu *menu, const QString &text, bool checkable = false,
                                 bool state = false, bool enabled = true,
                                 unsigned long long waitMs = 200);
    XAction *createAction(const QIcon &icon, const QString &text, bool checkable = false,
                          bool state = false, bool enabled = true, unsigned long long waitMs = 200);
    static XAction *createAction(QMenu *menu, const QIcon &icon, const QString &text,
                                 bool checkable = false, bool state = false, bool enabled = true,
                                 unsigned long long waitMs = 200);
    // An empty tool tip leaves it unset.
    XAction *createActionTT(const QString &text, bool checkable, bool state, bool enabled,
                            const QString &toolTip, unsigned long long waitMs = 200);

    static XMenu *createSubMenu(QMenu *parent, const QIcon &icon, const QString &title);
    XMenu *createSubMenu(const QString &title);
    static XMenu *createSubMenu(QMenu *parent, const QString &title);

    // Modal at the mouse cursor: the chosen entry when it is an XAction, else null.
    XAction *exec_at_mouse_Pos();
    // Where a menu the user asked for opens: beside the row whose list serves a menu key right
    // now (KeyRequest), else at the mouse cursor.
    static QPoint requestPos();

    // Held by a list while it serves a menu asked for with the keyboard, so that the menu opens
    // at its row rather than wherever the mouse pointer was left.
    class ORV_KELVO_EXPORT KeyRequest
    {
    public:
        explicit KeyRequest(const QPoint &global);
        ~KeyRequest();
        KeyRequest(const KeyRequest &) = delete;
        KeyRequest &operator=(const KeyRequest &) = delete;

    private:
        QPoint at;
        const QPoint *outer;
    };

    bool enabledToolTips = true;

protected:
    bool event(QEvent *event) override;
};

// The framework's menu bar, with the same hovered tool tips.
class ORV_KELVO_EXPORT XMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    XMenuBar();
    explicit XMenuBar(QWidget *parent);
    ~XMenuBar() override;

    XMenu *createMenu(const QString &title);
    bool is_enabled_tool_tips() const { return enabledToolTips; }

    bool enabledToolTips = true;

protected:
    bool event(QEvent *event) override;
};

} // namespace orv
