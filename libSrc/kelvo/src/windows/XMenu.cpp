/*
 * Provides menus and menu bars whose entries are XActions, with tool tips on request. The
 * createAction() overloads all lead to the one taking a menu and an icon, which sets up the action
 * and adds it to the menu. Apart from that, a chain of KeyRequest objects holds the position at
 * which a menu is wanted; requestPos() reads the innermost one and falls back to the mouse.
 */
#include <orv/XMenu.h>

#include <orv/XAction.h>

#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>

namespace orv {

namespace {

// The hovered entry's tool tip, when it says more than its text.
void showEntryToolTip(bool enabled, QEvent *event, const QAction *active)
{
    if (!enabled || event->type() != QEvent::ToolTip || !active)
        return;
    // Without a tip of its own, QAction derives one from its text: "Copy" gives "Copy", which
    // would tell nothing new and is not shown.
    const QString tip = active->toolTip();
    if (tip.isEmpty() || tip == active->text())
        return;
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip);
}

// Where the request a list serves now wants its menu; GUI thread only.
const QPoint *keyRequestPos = nullptr;

} // namespace

// Sets the position for as long as this object lives and remembers the previous one, so requests
// can nest. The global pointer refers to the member at, so the object has to stay in place, and
// nested requests have to end in reverse order.
XMenu::KeyRequest::KeyRequest(const QPoint &global)
    : at(global)
    , outer(keyRequestPos)
{
    keyRequestPos = &at;
}

XMenu::KeyRequest::~KeyRequest()
{
    // Brings back the surrounding request's position, or null after the outermost one, which
    // returns requestPos() to the mouse.
    keyRequestPos = outer;
}

QPoint XMenu::requestPos()
{
    return keyRequestPos ? *keyRequestPos : QCursor::pos();
}

XMenu::XMenu() = default;

XMenu::XMenu(QWidget *parent)
    : QMenu(parent)
{ }

XMenu::XMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{ }

XMenu::~XMenu() = default;

XAction *XMenu::createAction(const QString &text, bool checkable, bool state, bool enabled,
                             unsigned long long waitMs)
{
    return createAction(this, QIcon(), text, checkable, state, enabled, waitMs);
}

XAction *XMenu::createAction(QMenu *menu, const QString &text, bool checkable, bool state,
                             bool enabled, unsigned long long waitMs)
{
    return createAction(menu, QIcon(), text, checkable, state, enabled, waitMs);
}

XAction *XMenu::createAction(const QIcon &icon, const QString &text, bool checkable, bool state,
                             bool enabled, unsigned long long waitMs)
{
    return createAction(this, icon, text, checkable, state, enabled, waitMs);
}

XAction *XMenu::createAction(QMenu *menu, const QIcon &icon, const QString &text, bool checkable,
                             bool state, bool enabled, unsigned long long waitMs)
{
    // The parent is the widget the menu belongs to, not the menu itself. getActionWidgetOwner()
    // therefore gives that widget: the window for a menu created on it, the menu above for a
    // sub-menu, null for a menu without a parent.
    auto *action = new XAction(menu->parentWidget(), text, {});
    if (!icon.isNull())
        action->setIcon(icon);
    // The state has no effect on an entry that is not checkable.
    if (checkable) {
        action->setCheckable(true);
        if (state)
            action->setChecked(true);
    }
    // A value above 0 makes XAction::_doAction() run the entry's functions after that delay
    // instead of at once.
    action->setWaitAsync_Milliseconds(waitMs);
    menu->addAction(action);
    action->setEnabled(enabled);
    return action;
}

// An empty toolTip leaves Qt's default, and a tip is shown only in a menu whose enabledToolTips is
// set.
XAction *XMenu::createActionTT(const QString &text, bool checkable, bool state, bool enabled,
                               const QString &toolTip, unsigned long long waitMs)
{
    XAction *action = createAction(text, checkable, state, enabled, waitMs);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    return action;
}

// The parent menu owns the new one; addMenu() alone would not take ownership.
XMenu *XMenu::createSubMenu(QMenu *parent, const QIcon &icon, const QString &title)
{
    auto *menu = new XMenu(title, parent);
    menu->setIcon(icon);
    parent->addMenu(menu);
    return menu;
}

XMenu *XMenu::createSubMenu(const QString &title)
{
    auto *menu = new XMenu(title, this);
    addMenu(menu);
    return menu;
}

XMenu *XMenu::createSubMenu(QMenu *parent, const QString &title)
{
    auto *menu = new XMenu(title, parent);
    parent->addAction(menu->menuAction());
    return menu;
}

// Blocks until the menu closes. Null means that nothing was chosen or that the chosen entry is no
// XAction, such as a ColorAction.
XAction *XMenu::exec_at_mouse_Pos()
{
    return qobject_cast<XAction *>(exec(QCursor::pos()));
}

bool XMenu::event(QEvent *event)
{
    // The tip is shown in addition: the event still goes on to QMenu.
    showEntryToolTip(enabledToolTips, event, activeAction());
    return QMenu::event(event);
}

XMenuBar::XMenuBar() = default;

XMenuBar::XMenuBar(QWidget *parent)
    : QMenuBar(parent)
{ }

XMenuBar::~XMenuBar() = default;

// The bar is the menu's parent and deletes it; adding the menu's action alone would not transfer
// ownership.
XMenu *XMenuBar::createMenu(const QString &title)
{
    auto *menu = new XMenu(title, this);
    addAction(menu->menuAction());
    return menu;
}

bool XMenuBar::event(QEvent *event)
{
    showEntryToolTip(enabledToolTips, event, activeAction());
    return QMenuBar::event(event);
}

} // namespace orv
