/*
 * Shows two components with a draggable bar between them and can build or undo such splits inside
 * a running widget tree. SplitLayout holds the state that counts: the items in the order first,
 * bar, second, the percentage and the orientation. The bar is a Splitter whose SplitMouse turns
 * drags into percentages on the owning panel and tells listenerSplit. The static methods split and
 * removeComponent are a pair: one puts a panel in a widget's place, the other puts the surviving
 * widget back in the panel's place.
 */
#include <orv/XPanelOldSplit.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/SplitLayout.h>
#include <orv/XEnterEvent.h>
#include <orv/XMouseEvent.h>
#include <orv/XRai.h>
#include <orv/XTools.h>

#include <QCursor>
#include <QMenu>

namespace orv {

namespace {

constexpr const char *source = "libSrc/kelvo/src/panel/XPanelOldSplit";

} // namespace

// XSplitPanelEvent

XSplitPanelEvent::XSplitPanelEvent(XPanelOldSplit *, float percent, LIMITS limits)
    : valuePercent(percent)
    , valueLimits(limits)
{ }

QString XSplitPanelEvent::toString() const
{
    const char *name = valueLimits == MIN_REACHED ? "MIN_REACHED"
        : valueLimits == MAX_REACHED              ? "MAX_REACHED"
                                                  : "AREA_ NEUTRAL";
    return xprintF("[$ %, type:$]", valuePercent, name);
}

// XPanelOldSplit

XPanelOldSplit::XPanelOldSplit(bool flagVert)
    : XPanel(static_cast<QLayout *>(new SplitLayout))
    , layoutSplit(static_cast<SplitLayout *>(lay))
{
    // layoutSplit is the layout that the base constructor has just stored in lay, under its real
    // type. The two must stay the same object, so no other layout may be installed on this panel.
    layoutSplit->setVertical(flagVert);
    setAutoFillBackground(true);
    setGrowablePolicy(this);
    const bool dark = XTools::isOrvStyleDark();
    colSplitter = dark ? QColor(Qt::yellow) : QColor(QStringLiteral("#d3d1cf"));
    colHighlight = dark ? QColor(Qt::blue) : QColor(Qt::gray);
}

XPanelOldSplit::~XPanelOldSplit() = default;

QString XPanelOldSplit::toString() const
{
    return QStringLiteral("XPanelSplit");
}

// Expects an empty layout. The adding order matters: SplitLayout and the getters here know the
// parts by index 0, 1 and 2. The percentage is passed on as given; only setPercentDevider limits
// it.
void XPanelOldSplit::setWidgets(QWidget *first, QWidget *second, float percent)
{
    if (first == this) {
        Logger::logFormatted<ERROR>("XPanelSplit::setWidgets, qw1 == this");
        return;
    }
    if (second == this) {
        Logger::logFormatted<ERROR>("XPanelSplit::setWidgets, qw2 == this");
        return;
    }
    if (!layoutSplit)
        nullPointerHandling(source, __LINE__, QStringLiteral("layoutSplit == NULL"));
    layoutSplit->addWidget(first);
    bar = new Splitter(this);
    layoutSplit->addWidget(bar);
    layoutSplit->addWidget(second);
    layoutSplit->setPercent(percent);
}

// First half of a build in two steps. It fills slot 0 only while the layout is empty, and
// setWidget2 then adds the bar and the second component.
void XPanelOldSplit::setWidget1(QWidget *widget)
{
    if (layoutSplit->count() != 0) {
        Logger::logFormatted<DEBUG>("XPanelSplit::setWidget1 - more than 0 widgets");
        return;
    }
    layoutSplit->addWidget(widget);
}

// Needs the first component in place, since otherwise the bar would land at index 0.
void XPanelOldSplit::setWidget2(QWidget *widget)
{
    if (layoutSplit->count() == 0) {
        Logger::logFormatted<DEBUG>("XPanelSplit::setWidget2 - 0 widgets!");
        return;
    }
    bar = new Splitter(this);
    layoutSplit->addWidget(bar);
    layoutSplit->addWidget(widget);
}

QWidget *XPanelOldSplit::getWidget1()
{
    return layoutSplit->count() > 0 ? layoutSplit->itemAt(0)->widget() : nullptr;
}

// Index 2 exists only in a complete split; with two items the last may be the bar, so the answer
// is null.
QWidget *XPanelOldSplit::getWidget2()
{
    return layoutSplit->count() == 3 ? layoutSplit->itemAt(2)->widget() : nullptr;
}

bool XPanelOldSplit::isWidget1(QWidget *w) const
{
    return w && layoutSplit->count() >= 1 && layoutSplit->itemAt(0)->widget() == w;
}

bool XPanelOldSplit::isWidget2(QWidget *w) const
{
    return w && layoutSplit->count() >= 3 && layoutSplit->itemAt(2)->widget() == w;
}

QWidget *XPanelOldSplit::getWidgetOpposite(QWidget *w)
{
    return const_cast<QWidget *>(static_cast<const XPanelOldSplit *>(this)->getWidgetOpposite(w));
}

// Any widget other than the first, the bar included, gets the first as its opposite. The first
// gets the second, or null while the split is incomplete.
const QWidget *XPanelOldSplit::getWidgetOpposite(QWidget *w) const
{
    if (!w)
        nullPointerHandling(source, __LINE__, QStringLiteral("qw == NULL"));
    const int n = layoutSplit->count();
    if (!isWidget1(w))
        return n > 0 ? layoutSplit->itemAt(0)->widget() : nullptr;
    return n == 3 ? layoutSplit->itemAt(2)->widget() : nullptr;
}

int XPanelOldSplit::countComponents() const
{
    return layoutSplit->count();
}

// The percentage stays with the position, not the widget: if A has 70 percent and B the rest, B
// has 70 after the swap.
void XPanelOldSplit::swapWidgets()
{
    layoutSplit->swap();
    updateGeometry();
    layoutSplit->invalidate();
}

// True puts the components side by side with an upright bar; false stacks them.
void XPanelOldSplit::setFlagVert(bool vert)
{
    layoutSplit->setVertical(vert);
    updateGeometry();
    layoutSplit->invalidate();
}

bool XPanelOldSplit::isFlagVert() const
{
    return layoutSplit->isVertical();
}

float XPanelOldSplit::getPercentDevider() const
{
    return layoutSplit->percent();
}

void XPanelOldSplit::setPercentDevider(float p)
{
    // Kept between percentMin and percentMax; invalidate then makes the layout place its items
    // with the new value.
    layoutSplit->setPercent(std::min(std::max(p, percentMin), percentMax));
    updateGeometry();
    layoutSplit->invalidate();
}

int XPanelOldSplit::getDimDevider() const
{
    return layoutSplit->barThickness();
}

bool XPanelOldSplit::widgetReplace(QWidget *oldWidget, QWidget *newWidget)
{
    return XTools::widgetReplace(layoutSplit, oldWidget, newWidget);
}

// Does the same as widgetReplace but takes the new widget first, so mind the argument order.
bool XPanelOldSplit::replaceWidget(QWidget *newWidget, QWidget *oldWidget)
{
    return XTools::widgetReplace(layoutSplit, oldWidget, newWidget);
}

int XPanelOldSplit::widgetsFromLayout(std::vector<QWidget *> &out)
{
    return XTools::widgetsFromLayout(layoutSplit, out);
}

// Deletes both components along with the bar, not just their layout items, so bar must be reset to
// keep it from dangling.
void XPanelOldSplit::removeAll()
{
    layoutSplit->clear();
    bar = nullptr;
}

// Deletes only the layout item. The widget survives as a child of this panel, and the caller
// decides what becomes of it. False means it wasn't in the layout.
bool XPanelOldSplit::takeOut(QWidget *w)
{
    for (int i = 0; i < layoutSplit->count(); ++i) {
        if (layoutSplit->itemAt(i)->widget() == w) {
            delete layoutSplit->takeAt(i);
            return true;
        }
    }
    return false;
}

// Tidies up after one component has gone: if just the bar and one widget are left, the bar is
// removed and the widget gets the whole area. Any other count is only logged.
void XPanelOldSplit::checkSplitterLogic()
{
    Logger::logFormatted<DEBUG>("XPanelSplit::checkSplitterLogic");
    const int n = layoutSplit->count();
    if (n != 2) {
        Logger::logFormatted<DEBUG>("XPanelSplit::checkSplitterLogic - $ compos", n);
        return;
    }
    Logger::logFormatted<DEBUG>("XPanelSplit::checkSplitterLogic -2 compos");
    if (!bar) {
        Logger::logFormatted<ERROR>("XPanelSplit::checkSplitterLogic - splitter == nullptr");
        return;
    }
    QWidget *remaining = nullptr;
    for (int i = 0; i < n; ++i) {
        QWidget *w = layoutSplit->itemAt(i)->widget();
        if (w && w != bar)
            remaining = w;
    }
    if (!remaining) {
        Logger::logFormatted<WARNING>("XPanelSplit::checkSplitterLogic - w1 == nullptr");
        Logger::logFormatted<WARNING>("XPanelSplit::checkSplitterLogic - w2 == nullptr");
        return;
    }
    // The item has to leave the layout before the bar is deleted.
    takeOut(bar);
    delete bar;
    bar = nullptr;
    // The remaining component is the only item, so the first one.
    layoutSplit->invalidate();
}

// The menu has no parent, so the caller owns it. addAction takes no ownership, so the actions are
// made children of the menu and die with it.
QMenu *XPanelOldSplit::createContextMenu()
{
    auto *menu = new QMenu;
    auto *swap = new ActionSwap(this);
    swap->setText(QStringLiteral("swap views"));
    swap->setObjectName(QStringLiteral("orv.swap"));
    swap->setParent(menu);
    auto *orientation = new ActionOrientation(this);
    orientation->setText(QStringLiteral("swap vert/horz"));
    orientation->setObjectName(QStringLiteral("orv.split.orientation"));
    orientation->setParent(menu);
    menu->addAction(swap);
    menu->addSeparator();
    menu->addAction(orientation);
    return menu;
}

// The current widget needs a parent with a layout. Returns the new panel, or null if nothing was
// split; newComponent then still belongs to the caller.
XPanelOldSplit *XPanelOldSplit::split(QWidget *current, QWidget *newComponent, bool flagVert)
{
    if (!current) {
        Logger::logFormatted<WARNING>("XPanelSplit::split, componentCurrent == nullptr !");
        return nullptr;
    }
    if (!newComponent) {
        Logger::logFormatted<WARNING>("XPanelSplit::split, componentNew == nullptr !");
        return nullptr;
    }
    QWidget *parent = current->parentWidget();
    if (!parent || !parent->layout()) {
        Logger::logFormatted<WARNING>("XPanelSplit::split, componentCurrent has no parent !");
        return nullptr;
    }
    auto *panel = new XPanelOldSplit(flagVert);
    // Replace first, fill afterwards: setWidgets moves current into the new panel, and after that
    // the parent's layout would no longer hold it to be replaced. On failure the panel is still
    // empty, so deleting it harms neither widget.
    if (!XTools::widgetReplace(parent->layout(), current, panel)) {
        delete panel;
        return nullptr;
    }
    panel->setWidgets(current, newComponent, 50.0f);
    parent->updateGeometry();
    return panel;
}

// Returns the surviving neighbour, which moves up into the split panel's place. Null doesn't
// always mean that nothing happened: in a plain XPanel the component is removed and null is
// returned as well. With deleteComponent false the component ends without a parent and belongs to
// the caller.
QWidget *XPanelOldSplit::removeComponent(QWidget *component, bool deleteComponent)
{
    if (!component)
        nullPointerHandling(source, __LINE__, QStringLiteral("component == NULL"));
    QWidget *parent = component->parentWidget();
    if (!parent) {
        Logger::logFormatted<WARNING>("XPanelSplit::removeComponent - parent == nullptr");
        return nullptr;
    }
    auto *splitPanel = qobject_cast<XPanelOldSplit *>(parent);
    if (!splitPanel) {
        if (auto *panel = qobject_cast<XPanel *>(parent)) {
            panel->removeWidget(component, deleteComponent);
            if (!deleteComponent)
                component->setParent(nullptr);
            panel->re_Layout(true);
        }
        return nullptr;
    }
    QWidget *grandParent = splitPanel->parentWidget();
    if (!grandParent || !grandParent->layout())
        return nullptr;
    QWidget *opposite = splitPanel->getWidgetOpposite(component);
    if (!opposite) {
        Logger::logFormatted<ERROR>("XPanelSplit::removeComponent - opposite not found");
        return nullptr;
    }
    // Out of the split layout first, which deletes what it still holds.
    splitPanel->takeOut(opposite);
    if (!XTools::widgetReplace(grandParent->layout(), splitPanel, opposite)) {
        splitPanel->layoutSplit->addWidget(opposite);
        return nullptr;
    }
    // Whatever is still in the split panel dies with it, so a component to be kept has to leave
    // both the layout and the parent first. One to be deleted just stays inside.
    if (!deleteComponent) {
        splitPanel->takeOut(component);
        component->setParent(nullptr);
    }
    delete splitPanel;
    grandParent->updateGeometry();
    XTools::syncEvents();
    return opposite;
}

// SplitMouse

SplitMouse::SplitMouse(XPanelOldSplit *o)
    : owner(o)
{ }

// Stores the percentage and the size at the press; the drag computes from these fixed values, so
// rounding doesn't add up from move to move.
void SplitMouse::mousePressLeft(const XMouseEvent &)
{
    owner->mouseDelta().reset();
    percentAtPress = owner->getPercentDevider();
    rectAtPress = owner->rect();
}

void SplitMouse::mousePressRight(const XMouseEvent &e)
{
    Logger::logFormatted<DEBUG>("context menu");
    XRai<QMenu> menu(owner->createContextMenu());
    menu->exec(e.posGlobal());
    Logger::logFormatted<DEBUG>("MouseSplitContext::~mouseContextMenu");
}

void SplitMouse::mouseReleaseLeft(const XMouseEvent &) { }

// Turns the distance moved into a percentage of the length without the bar. With 50 percent at the
// press, a width of 405 and a bar of 5, a move of 40 gives 40 / 400 * 100 + 50 = 60. Beyond a
// limit the divider keeps its last position and only the listener is told.
void SplitMouse::mouseDragLeft(const XMouseEvent &e)
{
    XMouseDelta &delta = owner->mouseDelta();
    // Read before fromPoint; the first move only supplies the starting point and shifts nothing.
    const bool first = !delta.flagStart;
    delta.fromPoint(e.posGlobal(), XMouseDelta::DELTA_XY);
    if (first)
        return;
    const int bar = owner->getDimDevider();
    const bool vert = owner->isFlagVert();
    const float d = float(vert ? delta.dx : delta.dy);
    const float length = float(vert ? rectAtPress.width() - bar : rectAtPress.height() - bar);
    // A panel no longer than its bar would mean dividing by zero or a reversed direction.
    if (length <= 0.0f)
        return;
    const float p = d / length * 100.0f + percentAtPress;
    const float min = owner->getPercentMin();
    const float max = owner->getPercentMax();
    if (p < min) {
        owner->listenerSplit.fire(XSplitPanelEvent(owner, min, XSplitPanelEvent::MIN_REACHED));
        return;
    }
    if (p > max) {
        owner->listenerSplit.fire(XSplitPanelEvent(owner, max, XSplitPanelEvent::MAX_REACHED));
        return;
    }
    owner->setPercentDevider(p);
    owner->listenerSplit.fire(XSplitPanelEvent(owner, p, XSplitPanelEvent::AREA_NEUTRAL));
}

// The cursor shows the direction of the drag, so an upright bar gets the horizontal one. The bar
// is null while the split is incomplete.
void SplitMouse::mouseEnter(const XEnterEvent &)
{
    if (Splitter *bar = owner->splitter()) {
        bar->setCursor(owner->isFlagVert() ? Qt::SplitHCursor : Qt::SplitVCursor);
        bar->setBackground(owner->colorHighlightSplitter());
    }
    owner->update();
}

void SplitMouse::mouseLeave(const XEnterEvent &)
{
    if (Splitter *bar = owner->splitter()) {
        bar->setCursor(Qt::ArrowCursor);
        bar->setBackground(owner->colorSplitter());
    }
    owner->update();
}

// Flips the orientation and keeps the percentage, as the menu's ActionOrientation does.
void SplitMouse::mouseDoubleClick(const XMouseEvent &)
{
    Logger::logFormatted<DEBUG>("SplitMouse::mouseDoubleClick, vert:$", owner->isFlagVert());
    owner->setFlagVert(!owner->isFlagVert());
}

// Splitter

Splitter::Splitter(XPanelOldSplit *owner)
    : XPanel(true)
    , mouseListener(new SplitMouse(owner))
{
    // The bar is worked by mouse alone and must not take the focus from the components.
    setFocusPolicy(Qt::NoFocus);
    setBackground(owner->colorSplitter());
    setAutoFillBackground(true);
    attachMouseListener(this, mouseListener);
}

// The bar created its listener and deletes it here; the listener's pointer to the owning panel is
// only borrowed.
Splitter::~Splitter()
{
    delete mouseListener;
}

QString Splitter::toString() const
{
    return QStringLiteral("Splitter");
}

// The menu's actions

ActionSwap::ActionSwap(XPanelOldSplit *p)
    : XAction(nullptr, QString(), nullptr)
    , panel(p)
{ }

void ActionSwap::doAction()
{
    Logger::logFormatted<DEBUG>("ActionSwap::doAction");
    panel->swapWidgets();
}

ActionOrientation::ActionOrientation(XPanelOldSplit *p)
    : XAction(nullptr, QString(), nullptr)
    , panel(p)
{ }

void ActionOrientation::doAction()
{
    Logger::logFormatted<DEBUG>("ActionOrientation::doAction");
    panel->setFlagVert(!panel->isFlagVert());
}

} // namespace orv
