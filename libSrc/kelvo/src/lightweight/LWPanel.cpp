/*
 * Arranges, draws and searches a tree of components. Layout takes two passes: prefSize() gathers
 * sizes from the children upwards, then do_layout() hands positions and a share of the spare room
 * downwards, so a panel needs a layout before either runs. Bounds are relative to the parent
 * panel, and drawing and mouse handling shift the origin at each level. Paths are resolved from
 * the root one token at a time, and GroupSelectable keeps at most the clicked member selected.
 */
#include <orv/LWPanel.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XPainter.h>
#include <orv/XTokenizer.h>

#include <algorithm>

namespace orv::LW {

namespace {

const char *const sourceName = "LWPanel";

} // namespace

Layout::Layout(int d)
    : distance(d)
{ }

Layout::~Layout() = default;

namespace {

// Margins, the children's sizes along the axis with a distance after each visible child that
// does not stand last, and the largest size across it.
QSize preferredAlong(Panel *panel, int distance, bool horizontal)
{
    const QMargins m = panel->margins;
    const std::vector<Component *> &children = panel->children();
    int along = 0;
    int across = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Component *c = children[i];
        if (!c->is_visible())
            continue;
        const QSize s = c->prefSize();
        along += horizontal ? s.width() : s.height();
        // The test looks at the position in the list, not at visibility. With distance 5, widths
        // 20 and 30 take 55, but 60 when a hidden third child follows.
        if (i + 1 != children.size())
            along += distance;
        across = std::max(across, horizontal ? s.height() : s.width());
    }
    if (horizontal)
        return QSize(m.left() + along + m.right(), m.top() + across + m.bottom());
    return QSize(m.left() + across + m.right(), m.top() + along + m.bottom());
}

} // namespace

QSize LayoutHorz::prefSize()
{
    return preferredAlong(panel, distance, true);
}

QSize LayoutVert::prefSize()
{
    return preferredAlong(panel, distance, false);
}

namespace {

// Steps 1 to 3 of both layouts; the size before the growth of a nested panel.
QSize placeChild(Component *c, QPoint at, const QSize &extra)
{
    QSize s = c->prefSize();
    if (c->is_can_grow_width())
        s.rwidth() += extra.width();
    if (c->is_can_grow_height())
        s.rheight() += extra.height();
    c->bounds = QRect(at, s);
    if (c->isPanel()) {
        auto *p = static_cast<Panel *>(c);
        p->do_layout(extra);
        QRect grown = c->bounds;
        const unsigned cw = p->count_can_grow_width();
        const unsigned ch = p->count_can_grow_height();
        // Growing children inside widen the nested panel by one share each: 100 wide with two of
        // them and an extra of 25 becomes 150. countGrowable() counts the same way, so both must
        // change together.
        if (cw > 0)
            grown.setWidth(grown.width() + extra.width() * int(cw));
        if (ch > 0)
            grown.setHeight(grown.height() + extra.height() * int(ch));
        c->bounds = grown;
    }
    return s;
}

} // namespace

void LayoutHorz::do_layout(const QSize &extra)
{
    int x = panel->margins.left();
    const int y = panel->margins.top();
    for (Component *c : panel->children()) {
        if (!c->is_visible())
            continue;
        x += placeChild(c, QPoint(x, y), extra).width() + distance;
    }
}

void LayoutVert::do_layout(const QSize &extra)
{
    const int x = panel->margins.left();
    int y = panel->margins.top();
    for (Component *c : panel->children()) {
        if (!c->is_visible())
            continue;
        y += placeChild(c, QPoint(x, y), extra).height() + distance;
    }
}

Panel::Panel()
{
    widthBorder = 0;
    background = Qt::transparent;
}

Panel::~Panel()
{
    // The panel owns its children and its layout, so children must come from new and belong to one
    // panel only.
    for (Component *c : componentChildren)
        delete c;
    delete lay;
}

QString Panel::toString()
{
    return hasName() ? QStringLiteral("Panel@") + getName() : QStringLiteral("Panel");
}

bool Panel::isPanel()
{
    return true;
}

bool Panel::eatsMouseEvents()
{
    return false;
}

void Panel::do_layout(const QSize &extra)
{
    if (!lay)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("layout == NULL"));
    lay->do_layout(extra);
}

QString Panel::type()
{
    return QStringLiteral("Panel");
}

QSize Panel::prefSize()
{
    if (!lay)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("layout == NULL"));
    return lay->prefSize();
}

void Panel::draw(XPainter &painter)
{
    for (Component *c : componentChildren) {
        if (!c->is_visible())
            continue;
        painter.save();
        // A nested panel's border uses bounds in this panel's coordinates and is drawn before the
        // shift; its children then count from its own corner. Other components paint straight into
        // their bounds.
        if (c->isPanel()) {
            c->drawBorder(painter);
            painter.translate(c->bounds.topLeft());
        }
        c->draw(painter);
        painter.restore();
    }
}

void Panel::lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev)
{
    stack.push({this, ev});
    if (isDebug())
        Logger::logFormatted<DEBUG>(ev.depth, "$@$::lw_mouse_action:$", type(), getName(),
                                    ev.toString());
    for (Component *c : componentChildren) {
        if (!c->bounds.contains(ev.localPos))
            continue;
        LWMouseEvent inner = ev;
        // The position becomes relative to the child: (30, 12) with a child at (20, 10) turns into
        // (10, 2).
        inner.localPos -= c->bounds.topLeft();
        inner.depth += 4;
        // This entry keeps the panel on top of the stack if the child pushes nothing. The loop
        // goes on after a match, so among overlapping children a later one that pushes itself
        // wins, as it is also painted last.
        stack.push({this, inner});
        c->lw_mouse_action(stack, inner);
    }
}

void Panel::dump(unsigned indent, bool withQuery)
{
    Component::dump(indent, withQuery);
    for (Component *c : componentChildren)
        c->dump(indent + 4, withQuery);
}

Component *Panel::from_tok(const QStringRef &token)
{
    if (token.isEmpty())
        return nullptr;
    const int at = token.indexOf(QLatin1Char('@'));
    const QString t = at < 0 ? token.toString() : token.left(at).toString();
    const QString n = at < 0 ? QString() : token.mid(at + 1).toString();
    return from_type_name(t, n);
}

void Panel::addComponent(Component *c)
{
    if (!c)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("c == NULL"));
    // The parent link is what font(), root() and createQuery() climb, so a child missing it would
    // be cut off from all three. Adding a child does not lay out the panel again.
    c->setParent(this);
    componentChildren.push_back(c);
}

Layout *Panel::setLayout(Layout *layout)
{
    if (!layout)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("lay == NULL"));
    // The panel takes ownership and deletes the layout it replaces. Setting the same layout again
    // must not delete it, since it is stored and used right below.
    if (layout != lay)
        delete lay;
    lay = layout;
    lay->panel = this;
    return lay;
}

LayoutHorz *Panel::setLayoutHorz(unsigned distance, const QMargins &m)
{
    margins = m;
    auto *layout = new LayoutHorz(int(distance));
    setLayout(layout);
    return layout;
}

LayoutVert *Panel::setLayoutVert(unsigned distance, const QMargins &m)
{
    margins = m;
    auto *layout = new LayoutVert(int(distance));
    setLayout(layout);
    return layout;
}

void Panel::setArgs(Layout::TypeLayout typeLayout, int distance, const QMargins &m)
{
    // The margins change even when the layout type is rejected below; the previous layout then
    // stays in place.
    margins = m;
    if (typeLayout == Layout::Horizontal || typeLayout == Layout::HorizontalToo) {
        setLayout(new LayoutHorz(distance));
        return;
    }
    Logger::logFormatted<ERROR>("Panel::setArgs, layout <$>  not supported", int(typeLayout));
}

void Panel::setArgs(const QMargins &m)
{
    margins = m;
}

void Panel::setArgs(const QString &name)
{
    setName(name);
}

void Panel::setDistance(unsigned distance)
{
    if (!lay)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("layout == NULL"));
    lay->distance = int(distance);
}

unsigned Panel::count_can_grow_width()
{
    return countGrowable(true);
}

unsigned Panel::count_can_grow_height()
{
    return countGrowable(false);
}

unsigned Panel::countGrowable(bool width)
{
    unsigned n = 0;
    for (Component *c : componentChildren) {
        if (!c->is_visible())
            continue;
        // A growing panel counts once for itself and once more for each growing component inside:
        // with two spacers in it that makes 3 shares. A hidden panel is skipped with everything in
        // it.
        if (width ? c->is_can_grow_width() : c->is_can_grow_height())
            ++n;
        if (c->isPanel())
            n += static_cast<Panel *>(c)->countGrowable(width);
    }
    return n;
}

Component *Panel::query(const QString &q)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("Panel::query, query: '$'", q);
    if (q.isEmpty())
        return nullptr;
    if (q == QLatin1String("."))
        return this;
    const XTokenizer tokens(q, QStringLiteral("/"), true, false);
    return fromTokens(tokens);
}

Component *Panel::fromTokens(const XTokenizer &tokens)
{
    if (tokens.size() == 0 || tokens[0] != QLatin1String("/")) {
        Logger::logFormatted<ERROR>("Panel::fromTokens, relative queries actually not supported");
        return nullptr;
    }
    // The search starts at the root whichever panel was asked, so "/" alone returns the root, and
    // the first name in the path must match it.
    Component *c = root();
    if (!c)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("c == NULL"));
    if (tokens.size() == 1)
        return c;
    if (!c->is_tok(tokens[1]))
        return nullptr;
    for (size_t i = 2; i < tokens.size(); ++i) {
        const QStringRef &token = tokens[unsigned(i)];
        if (token == QLatin1String("/"))
            continue;
        Logger::logFormatted<DEBUG>(4u, "'$'", token.toString());
        // Each step takes the first matching child and does not go back.
        // "/ContentPanel/Panel/Button@ok" fails if the button sits in the second of two panels,
        // unless the path names that panel.
        c = c->from_tok(token);
        if (!c)
            return nullptr;
    }
    return c;
}

Component *Panel::from_type_name(const QString &typeText, const QString &name)
{
    for (Component *c : componentChildren) {
        if (c->is_type_name(typeText, name))
            return c;
    }
    return nullptr;
}

// self is a shared cell that holds the group's current address. Click listeners keep only a weak
// pointer to it, so they follow the group when it moves and do nothing once it is gone.
GroupSelectable::GroupSelectable()
    : self(std::make_shared<GroupSelectable *>(this))
{ }

GroupSelectable::GroupSelectable(GroupSelectable &&other) noexcept
    : members(std::move(other.members))
    , self(std::move(other.self))
{
    listenerSelected.swapListeners(other.listenerSelected);
    *self = this;
    // The emptied group gets a cell of its own, so components can still be added to it.
    other.self = std::make_shared<GroupSelectable *>(&other);
}

GroupSelectable &GroupSelectable::operator=(GroupSelectable &&other) noexcept
{
    if (this == &other)
        return *this;
    members = std::move(other.members);
    listenerSelected.swapListeners(other.listenerSelected);
    // The old members keep their listeners, which now reach a group without them.
    *self = nullptr;
    // Letting go of the old cell expires the weak pointers of the former members' listeners, so
    // clicks on those no longer reach this group.
    self = std::move(other.self);
    *self = this;
    other.self = std::make_shared<GroupSelectable *>(&other);
    return *this;
}

Component *GroupSelectable::add(Component *c)
{
    members.push_back(c);
    std::weak_ptr<GroupSelectable *> cell = self;
    // Component::clicked() has already toggled c when this runs, so only the others are cleared
    // here. Clicking the selected member again leaves none selected, and listenerSelected still
    // fires. The group holds plain pointers, so members must stay alive as long as it can receive
    // clicks.
    c->listenerClicked += [cell, c]() {
        const std::shared_ptr<GroupSelectable *> group = cell.lock();
        if (!group || !*group)
            return;
        for (Component *m : (*group)->members) {
            if (m != c)
                m->set_selected(false);
        }
        (*group)->listenerSelected.fire(c);
    };
    return c;
}

} // namespace orv::LW
