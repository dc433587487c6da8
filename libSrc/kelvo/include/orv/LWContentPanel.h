#pragma once

#include <orv/LWPanel.h>
#include <orv/XEventDispatcher.h>
#include <orv/kelvo_export.h>

#include <functional>

class QEvent;
class QWidget;

namespace orv::LW {

// The root of a tree on a host widget: laid out on each resize of the host, painted by the host,
// and fed with the host's mouse events as one of its event dispatchers.
class ORV_KELVO_EXPORT ContentPanel : public Panel, public XEventDispatcher
{
public:
    // A null owner stops the program.
    explicit ContentPanel(QWidget *owner);
    ~ContentPanel() override;

    QString toString() override;
    QString type() override;
    bool dispatchEvent(QWidget *widget, QEvent *event) override;
    bool handle_event(QEvent *event);
    void on_resize(const QSize &newSize);
    // Lays out the whole tree.
    void do_layout();
    using Panel::do_layout;
    void lw_mouse_press(const LWMouseEvent &ev);
    void lw_mouse_release(const LWMouseEvent &ev);
    void lw_mouse_move(const LWMouseEvent &ev);
    void lw_mouse_double_click(const LWMouseEvent &ev);
    void draw(XPainter &painter) override;

    QWidget *owner() const { return widgetOwner; }
    Component *hover() const { return componentHover; }
    Component *pressed() const { return componentPressed; }

    // Set by the host to place and size the tree itself.
    std::function<void(ContentPanel *, const QSize &)> functionResize;
    // Where the panel's origin lies in the host.
    QPoint position {0, 0};
    // The size the tree is laid out to.
    QSize sizeContent;

private:
    // The component under the event, or null outside the panel.
    Component *hit(const LWMouseEvent &ev, bool &inside);
    void hoverTo(Component *c);

    QWidget *widgetOwner;
    Component *componentHover = nullptr;
    Component *componentPressed = nullptr;
};

} // namespace orv::LW
