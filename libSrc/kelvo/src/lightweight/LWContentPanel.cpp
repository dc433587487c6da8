/*
 * Hosts a tree of light components inside one QWidget and turns the widget's events into layout
 * and mouse calls. A resize places the content and lays out the tree; a mouse event is hit-tested,
 * moves the hover and pressed marks and asks the widget for a repaint. The tree works in
 * coordinates relative to this panel, so draw() and hit() must both apply position.
 */
#include <orv/LWContentPanel.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XMouseEvent.h>
#include <orv/XPainter.h>

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

namespace orv::LW {

ContentPanel::ContentPanel(QWidget *owner)
    : widgetOwner(owner)
{
    if (!owner)
        nullPointerHandling("LWContentPanel", __LINE__, QStringLiteral("widgetOwner == NULL"));
    background = Qt::transparent;
    widthBorder = 0;
}

ContentPanel::~ContentPanel() = default;

QString ContentPanel::toString()
{
    return hasName() ? QStringLiteral("ContentPanel@") + getName() : QStringLiteral("ContentPanel");
}

QString ContentPanel::type()
{
    return QStringLiteral("ContentPanel");
}

bool ContentPanel::dispatchEvent(QWidget *, QEvent *event)
{
    return handle_event(event);
}

bool ContentPanel::handle_event(QEvent *event)
{
    if (!is_visible())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        on_resize(static_cast<QResizeEvent *>(event)->size());
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // ev points to mouse, so mouse has to stay alive until the handler has returned and
        // isConsumed() has been read.
        const XMouseEvent mouse(widgetOwner, static_cast<QMouseEvent *>(event));
        const LWMouseEvent ev(mouse);
        switch (event->type()) {
        case QEvent::MouseMove:
            lw_mouse_move(ev);
            break;
        case QEvent::MouseButtonPress:
            lw_mouse_press(ev);
            break;
        case QEvent::MouseButtonRelease:
            lw_mouse_release(ev);
            break;
        default:
            lw_mouse_double_click(ev);
            break;
        }
        widgetOwner->update();
        return mouse.isConsumed();
    }
    default:
        return false;
    }
}

void ContentPanel::on_resize(const QSize &newSize)
{
    Logger::logFormatted<DEBUG>("ContentPanel::on_resize, sz_new:$", qt::toString(newSize));
    if (!functionResize) {
        sizeContent = prefSize();
        // Without a handler the content keeps its preferred size in the lower right corner, 10
        // pixels from the edges: 120 by 40 in a 400 by 300 widget lands at (270, 250).
        position = QPoint(newSize.width() - sizeContent.width() - 10,
                          newSize.height() - sizeContent.height() - 10);
    } else {
        Logger::logFormatted<DEBUG>("resize handler set");
        functionResize(this, newSize);
    }
    do_layout();
}

void ContentPanel::do_layout()
{
    // After on_resize() this is the handler's second call for the same size, so it must give the
    // same result when repeated.
    if (functionResize && widgetOwner)
        functionResize(this, widgetOwner->size());
    const QSize pref = prefSize();
    const QSize spare = sizeContent.isValid() ? sizeContent - pref : QSize(0, 0);
    QSize extra(0, 0);
    const unsigned growWidth = count_can_grow_width();
    const unsigned growHeight = count_can_grow_height();
    // Spare room is split evenly over the growing components, nested ones included: 300 wide with
    // 200 preferred and 4 growing gives each 25. The division drops the remainder, and a negative
    // spare, when the content is too small, shrinks nothing.
    if (spare.width() >= 2 && growWidth >= 1)
        extra.setWidth(spare.width() / int(growWidth));
    if (spare.height() >= 2 && growHeight >= 1)
        extra.setHeight(spare.height() / int(growHeight));
    if (sizeContent.width() > 1 && sizeContent.height() > 1)
        bounds = QRect(QPoint(0, 0), sizeContent);
    else
        bounds = QRect(QPoint(0, 0), pref);
    Panel::do_layout(extra);
}

Component *ContentPanel::hit(const LWMouseEvent &ev, bool &inside)
{
    const QPoint local = ev.event->pos() - position;
    inside = bounds.contains(local);
    if (!inside)
        return nullptr;
    std::stack<Component_Event_Pair> stack;
    LWMouseEvent start = ev;
    start.localPos = local;
    start.depth = 4;
    // Panel::lw_mouse_action() pushes the panel first and its children later, so the top of the
    // stack is the innermost hit. A point on bare background yields this panel.
    lw_mouse_action(stack, start);
    return stack.empty() ? nullptr : stack.top().component;
}

void ContentPanel::hoverTo(Component *c)
{
    if (componentHover)
        componentHover->set_hoover(false);
    componentHover = c;
    if (componentHover)
        componentHover->set_hoover(true);
}

void ContentPanel::lw_mouse_press(const LWMouseEvent &ev)
{
    bool inside = false;
    Component *c = hit(ev, inside);
    if (!inside || !c)
        return;
    hoverTo(c);
    componentPressed = c;
    Logger::logFormatted<DEBUG>("ContentPanel::lw_mouse_press, component:$", c->toString());
    ev.event->setConsumed(c->eatsMouseEvents());
}

void ContentPanel::lw_mouse_release(const LWMouseEvent &ev)
{
    bool inside = false;
    Component *c = hit(ev, inside);
    if (inside && c) {
        if (componentHover)
            componentHover->set_hoover(false);
        // A click counts only if press and release hit the same component; dragging off it before
        // releasing cancels the click.
        if (c == componentPressed)
            c->clicked();
        hoverTo(c);
        Logger::logFormatted<DEBUG>("ContentPanel::lw_mouse_release, component:$", c->toString());
        ev.event->setConsumed(c->eatsMouseEvents());
    }
    componentPressed = nullptr;
}

void ContentPanel::lw_mouse_move(const LWMouseEvent &ev)
{
    bool inside = false;
    Component *c = hit(ev, inside);
    if (inside && c) {
        hoverTo(c);
        ev.event->setConsumed(c->eatsMouseEvents());
        return;
    }
    hoverTo(nullptr);
}

// Qt sends this event in place of the second press. componentPressed stays null here, so the
// release that follows does not click again and a double click calls clicked() once.
void ContentPanel::lw_mouse_double_click(const LWMouseEvent &ev)
{
    bool inside = false;
    Component *c = hit(ev, inside);
    if (!inside || !c)
        return;
    hoverTo(c);
    Logger::logFormatted<DEBUG>("ContentPanel::lw_mouse_double_click, component:$", c->toString());
    ev.event->setConsumed(c->eatsMouseEvents());
}

void ContentPanel::draw(XPainter &painter)
{
    if (!is_visible())
        return;
    painter.save();
    painter.translate(position);
    painter.fillRect(bounds, background);
    drawBorder(painter);
    Panel::draw(painter);
    painter.restore();
}

} // namespace orv::LW
