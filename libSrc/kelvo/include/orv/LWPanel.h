#pragma once

#include <orv/LWComponent.h>
#include <orv/kelvo_export.h>

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class XTokenizer;

namespace LW {

class Panel;

// Places the children of one panel.
class ORV_KELVO_EXPORT Layout
{
public:
    // 0 stands for a horizontal layout.
    enum TypeLayout : int { Horizontal = 0, HorizontalToo = 1 };

    explicit Layout(int distance = 10);
    Layout(const Layout &) = delete;
    Layout &operator=(const Layout &) = delete;
    virtual ~Layout();
    virtual QSize prefSize() = 0;
    virtual void do_layout(const QSize &extra) = 0;

    Panel *panel = nullptr;
    int distance;
};

class ORV_KELVO_EXPORT LayoutHorz : public Layout
{
public:
    using Layout::Layout;
    QSize prefSize() override;
    void do_layout(const QSize &extra) override;
};

class ORV_KELVO_EXPORT LayoutVert : public Layout
{
public:
    using Layout::Layout;
    QSize prefSize() override;
    void do_layout(const QSize &extra) override;
};

// Holds components in the order of adding and lays them out through its layout. It deletes
// its children and its layout when it goes.
class ORV_KELVO_EXPORT Panel : public Component
{
public:
    Panel();
    ~Panel() override;
    QString toString() override;
    bool isPanel() override;
    bool eatsMouseEvents() override;
    void do_layout(const QSize &extra) override;
    QString type() override;
    QSize prefSize() override;
    void draw(XPainter &painter) override;
    void lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev) override;
    void dump(unsigned indent, bool withQuery) override;
    Component *from_tok(const QStringRef &token) override;

    // A null component stops the program.
    template<typename T>
    T *add(T *c)
    {
        addComponent(c);
        return c;
    }
    Layout *setLayout(Layout *lay);
    LayoutHorz *setLayoutHorz(unsigned distance, const QMargins &margins);
    LayoutVert *setLayoutVert(unsigned distance, const QMargins &margins);
    void setArgs(Layout::TypeLayout type, int distance, const QMargins &margins);
    void setArgs(const QMargins &margins);
    void setArgs(const QString &name);
    void setDistance(unsigned distance);
    // Every growable visible component of the subtree.
    unsigned count_can_grow_width();
    unsigned count_can_grow_height();
    // Path query from the root: "/Type@name/Type/...".
    Component *query(const QString &q);
    Component *fromTokens(const XTokenizer &tokens);
    Component *from_type_name(const QString &type, const QString &name);
    bool isRoot() const { return parentPanel == nullptr; }
    const std::vector<Component *> &children() const { return componentChildren; }
    Layout *layout() const { return lay; }

protected:
    void addComponent(Component *c);
    unsigned countGrowable(bool width);
    Layout *lay = nullptr;
    std::vector<Component *> componentChildren;
};

// Clicking one member deselects the others.
class ORV_KELVO_EXPORT GroupSelectable
{
public:
    GroupSelectable();
    GroupSelectable(GroupSelectable &&other) noexcept;
    GroupSelectable &operator=(GroupSelectable &&other) noexcept;

    Component *add(Component *c);

    std::vector<Component *> members;
    XEventListener<std::function<void(Component *)>> listenerSelected;

private:
    // The members' click listeners reach the group through this cell, which follows a move.
    std::shared_ptr<GroupSelectable *> self;
};

} // namespace LW
} // namespace orv
