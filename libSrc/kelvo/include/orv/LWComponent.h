#pragma once

#include <orv/NameAble.h>
#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringRef>

#include <cstdint>
#include <functional>
#include <stack>

namespace orv {

class XMouseEvent;
class XPainter;

// Widget-less components that a host widget lays out, paints and feeds with its mouse events.
namespace LW {

class Component;
class Panel;

// The host's mouse event as one component sees it.
class ORV_KELVO_EXPORT LWMouseEvent
{
public:
    explicit LWMouseEvent(const XMouseEvent &event);
    QString toString() const;

    const XMouseEvent *event;
    // In the coordinates of the component asked.
    QPoint localPos;
    // Indent of the debug lines.
    int depth;
};

struct ORV_KELVO_EXPORT Component_Event_Pair
{
    Component *component;
    LWMouseEvent event;
};

class ORV_KELVO_EXPORT Component : public NameAble
{
public:
    enum Flag : uint32_t {
        FlagVisible = 1u << 1,
        FlagGrowWidth = 1u << 2,
        FlagGrowHeight = 1u << 3,
        FlagHover = 1u << 4,
        FlagSelectable = 1u << 5,
        FlagSelected = 1u << 6,
    };

    Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;
    ~Component() override;

    QString toString() override;
    virtual bool isPanel();
    virtual bool eatsMouseEvents();
    virtual void do_layout(const QSize &extra);
    virtual QString type();
    virtual QSize prefSize();
    virtual void draw(XPainter &painter);
    virtual void drawBorder(XPainter &painter);
    virtual void lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev);
    virtual void clicked();
    // Its own font when usable (point or pixel size of 6 and more), else the parent's.
    virtual QFont font();
    virtual QString text();
    virtual void setText(const QString &text);
    virtual QRect bounding_rect_text();
    virtual int width();
    virtual int height();
    virtual QSize size();
    virtual void dump(unsigned indent, bool withQuery);
    virtual Component *from_tok(const QStringRef &token);

    Component *set_visible(bool on) { return setFlag(FlagVisible, on); }
    Component *set_can_grow_width(bool on) { return setFlag(FlagGrowWidth, on); }
    Component *set_can_grow_height(bool on) { return setFlag(FlagGrowHeight, on); }
    Component *set_hoover(bool on) { return setFlag(FlagHover, on); }
    Component *set_selectable(bool on) { return setFlag(FlagSelectable, on); }
    Component *set_selected(bool on) { return setFlag(FlagSelected, on); }
    bool is_visible() const { return flags & FlagVisible; }
    bool is_can_grow_width() const { return flags & FlagGrowWidth; }
    bool is_can_grow_height() const { return flags & FlagGrowHeight; }
    bool is_hoover() const { return flags & FlagHover; }
    bool is_selectable() const { return flags & FlagSelectable; }
    bool is_selected() const { return flags & FlagSelected; }

    Component *setName(const QString &name);
    Component *setWBorder(int width);
    void setFont(const QFont &font);
    void setArgs() { }
    void setArgs(const QColor &background, const QColor &textColour, const QColor &borderColour,
                 int borderWidth, Qt::PenStyle penStyle);
    Panel *parent() const { return parentPanel; }
    void setParent(Panel *panel) { parentPanel = panel; }

    // "type@name", or the type alone without a name.
    QString type_name();
    // "/" and the type name of each component from the top of the tree down to this one.
    QString createQuery();
    bool is_tok(const QStringRef &token);
    bool is_type_name(const QString &type, const QString &name);
    // The topmost panel above (this one when it is a parentless panel); null when that is no
    // panel.
    Panel *root();

    static void setDebug(bool on) { atomicFlagDebug.store(on); }
    static bool isDebug() { return atomicFlagDebug.load(); }

    uint32_t flags = FlagVisible;
    // In the coordinates of the parent panel.
    QRect bounds;
    XEventListener<std::function<void()>> listenerClicked;
    QMargins margins {10, 10, 10, 10};
    QColor background {222, 222, 222, 120};
    QColor colorHover {222, 50, 50, 120};
    QColor colorText {Qt::black};
    QColor colorBorder {Qt::black};
    int widthBorder = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QFont fontOwn;

    static XAtomic<bool> atomicFlagDebug;

protected:
    Component *setFlag(Flag flag, bool on);
    Panel *parentPanel = nullptr;
};

} // namespace LW
} // namespace orv
