/*
 * Shows an XML tree as rows and lets the mouse select, open, close and drag them. Events reach it
 * through listeners set up in the constructor, a mouse position becomes a row by way of the scroll
 * position and line step, and paintEvent hands the rows in view to the line renderer. The
 * selection is kept twice, as flags on the model's lines and as nodes in vSelection, and both must
 * be changed together. The hover and drag pointers refer to lines of the model, so they are
 * dropped before those lines are deleted. After lines are added or removed, the scroll dimension
 * is updated before the repaint.
 */
#include <orv/XMLTreeComponent.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XClipboard.h>
#include <orv/XEnterEvent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XMouseEvent.h>
#include <orv/XPainter.h>
#include <orv/XResizeEvent.h>
#include <orv/XScrollPane.h>
#include <orv/XTools.h>
#include <orv/XWheelEvent.h>

#include <QPaintEvent>

#include <algorithm>

namespace orv {

// A node of type A named x and an unnamed one of type B give "Selection 2 Nodes {A@x, B}".
QString xNodeSelectionAsString(const XSelectionEvent<XNode *> &e)
{
    QStringList parts;
    for (const XNode *n : e.items) {
        QString part = n->getType();
        const QString name = n->getName();
        if (!name.isEmpty())
            part += QLatin1Char('@') + name;
        parts << part;
    }
    // Both texts go into one arg call, so a node name that contains %1 or %2 is not itself taken
    // for a place marker.
    return QStringLiteral("Selection %1 Nodes {%2}")
        .arg(QString::number(e.items.size()), parts.join(QStringLiteral(", ")));
}

XMLTreeComponent::XMLTreeComponent()
    : model(new ModelXMLFlatNodes)
    , rendererLine(new XRendererLine(this))
    , infoCollector(&XNodeInfoCollectorStandard::collectorStandard)
{
    setFont(XTools::getMonoFont(14));

    listenerWidgetResize += [this](const XResizeEvent &) {
        updateScrollDimension();
    };
    listenerMousePress += [this](const XMouseEvent &e) {
        mousePress(e);
    };
    listenerMouseDoubleClick += [this](const XMouseEvent &e) {
        const int row = indexFromMouse(e.pos());
        // Only rows past the end are stopped here; a negative row is turned away by getAt in
        // doubleClick.
        if (row < getRows())
            doubleClick(row, e.isControl());
    };
    listenerMouseRelease += [this](const XMouseEvent &e) {
        mouseRelease(e);
    };
    listenerMouseDrag += [this](const XMouseEvent &e) {
        mouseDrag(e);
    };
    listenerMouseMove += [this](const XMouseEvent &e) {
        mouseMove(e);
    };
    listenerWheel += [this](const XWheelEvent &e) {
        // Stored before the early return, because listenerWheelForward is told only the direction
        // and has to read here whether Ctrl was held.
        wheelWithControl = e.isControl();
        if (e.isAnyMetaKey())
            return;
        if (XScrollPane *pane = getScrollPane())
            pane->scrollRelative(e.isNegative() ? 1 : -1);
    };
    // Leaving the widget brings no further move event for a line, so the last hovered line is
    // unmarked here.
    listenerEnter += [this](const XEnterEvent &e) {
        if (!e.isExitedComponent() || !fNodeMouseOver)
            return;
        fNodeMouseOver->setMouseOver(false);
        fNodeMouseOver = nullptr;
        updateWidget2D();
    };
    listenerWheelForward += [this](bool larger) {
        if (!wheelWithControl)
            return;
        // The limits are tested before the step, so the steps end at 65 and 5: 64 grows to 65 and
        // stays there, 6 shrinks to 5 and stays there.
        int size = XTools::fontSize(this, 12);
        if (larger && size < 65)
            ++size;
        else if (!larger && size >= 6)
            --size;
        setFont(XTools::getMonoFont(size));
    };
}

XMLTreeComponent::~XMLTreeComponent()
{
    delete model;
    delete rendererLine;
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XTreeComponent::~XTreeComponent");
    // A config handed in with owns == false stays the caller's and is not deleted.
    if (ownsCfg && _cfg) {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>("XTreeComponent::~XTreeComponent, _cfg");
        delete _cfg;
    }
}

// The new config is filled before the old one goes, and it is installed whatever fromXML returns.
// A null cfgNode gives the built-in values of XMLTreeConfig.
void XMLTreeComponent::configFromXML(XNode *cfgNode)
{
    auto *fresh = new XMLTreeConfig;
    if (cfgNode)
        fresh->fromXML(cfgNode);
    if (ownsCfg)
        delete _cfg;
    _cfg = fresh;
    ownsCfg = true;
}

// Passing the current config again keeps the object and changes only who owns it. With owns ==
// true the component deletes it later, so the caller must not.
void XMLTreeComponent::setCfg(XMLTreeConfig *cfg, bool owns)
{
    if (cfg && cfg != _cfg && ownsCfg)
        delete _cfg;
    _cfg = cfg;
    ownsCfg = owns;
}

// Creates a config with built-in values on first use, so callers need no null test. The reference
// is good only until setCfg or configFromXML replaces the object.
XMLTreeConfig &XMLTreeComponent::cfg() const
{
    if (!_cfg) {
        _cfg = new XMLTreeConfig;
        ownsCfg = true;
    }
    return *_cfg;
}

void XMLTreeComponent::setFont(const QFont &font)
{
    QWidget::setFont(font);
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XMLTreeComponent::setFont");
}

// The height follows the widget's font and not the config: a font size of 14 gives 18.
int XMLTreeComponent::get_line_height() const
{
    return XTools::fontSize(this, 14) + 4;
}

// The distance from one row's top to the next. It is kept at 1 or more because indexFromMouse and
// getLinesPerClientRect divide by it; a height of 18 with a lineDist of -18 would otherwise give
// 0.
int XMLTreeComponent::lineStep() const
{
    return std::max(1, get_line_height() + cfg().lineDist);
}

// Takes ownership of r and deletes the renderer it replaces, unless r is the one already in use.
void XMLTreeComponent::setRendererLine(XRendererLine *r)
{
    if (!r)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("r == NULL"));
    if (r != rendererLine)
        delete rendererLine;
    rendererLine = r;
}

void XMLTreeComponent::setIconRenderer(XRendererLine::IconRenderer renderer)
{
    if (rendererLine)
        rendererLine->setIconRenderer(std::move(renderer));
}

void XMLTreeComponent::setIconMapper(IconMapper *mapper)
{
    if (rendererLine)
        rendererLine->setIconMapper(mapper);
}

IconMapper *XMLTreeComponent::getIconMapper() const
{
    return rendererLine ? rendererLine->getIconMapper() : nullptr;
}

// The collector is not owned: neither this call nor the destructor deletes it, so it must live as
// long as it is set here.
void XMLTreeComponent::setXNodeInfoCollector(XNodeInfoCollector *collector)
{
    infoCollector = collector;
}

XNodeInfoCollector *XMLTreeComponent::getXNodeInfoCollector() const
{
    return infoCollector;
}

void XMLTreeComponent::setDragDropCallback(std::function<void(XNode *, XNode *)> callback)
{
    dragDropCallback = std::move(callback);
}

void XMLTreeComponent::setFDropAllowed(std::function<bool(const XNode *, const XNode *)> f)
{
    fDropAllowed = std::move(f);
}

std::function<bool(const XNode *, const XNode *)> XMLTreeComponent::getFDropAllowed() const
{
    return fDropAllowed;
}

void XMLTreeComponent::setInternalDragDropAllowed(bool on)
{
    internalDragDropAllowed = on;
}

bool XMLTreeComponent::isInternalDragDropAllowed() const
{
    return internalDragDropAllowed;
}

// Replaces the shown tree, which stays the caller's and must outlive its display. Null empties the
// view and fires nothing.
void XMLTreeComponent::showXMLNode(const XNode *root)
{
    nodeRoot = const_cast<XNode *>(root);
    // Both pointers refer to lines that model->clear() is about to delete.
    fNodeMouseOver = nullptr;
    fNodeDragOver = nullptr;
    model->clear();
    vSelection.clear();
    if (nodeRoot)
        model->addRoot(nodeRoot);
    updateScrollDimension();
    updateWidget2D();
    // Fired last, when the root already has its line, so a listener can expand or select nodes at
    // once.
    if (nodeRoot)
        listenersRootShown.fire(nodeRoot);
}

bool XMLTreeComponent::hasContents() const
{
    return model->size() > 0;
}

// Compares roots, so a node hidden below a collapsed line counts as present too.
bool XMLTreeComponent::hasNode(XNode *n) const
{
    if (!n) {
        Logger::logFormatted<WARNING>("XTreeComponent::hasNode, nSel == nullptr");
        return false;
    }
    if (!nodeRoot) {
        Logger::logFormatted<WARNING>("XTreeComponent::hasNode, nRoot == nullptr");
        return false;
    }
    return n->root() == nodeRoot;
}

bool XMLTreeComponent::containsNodeRecursive(const XNode *n) const
{
    return n && nodeRoot && nodeRoot->containsNodeRecursive(n);
}

int XMLTreeComponent::getRows() const
{
    return model->size();
}

int XMLTreeComponent::getColumns() const
{
    return 1000;
}

// The 1 added is for a row cut off at the bottom. A height of 370 with borders of 20 and a step of
// 18 gives 330 / 18 + 1 = 19. In a widget smaller than its borders the sum can fall below 0, and
// std::max keeps that from turning into a huge unsigned number.
unsigned XMLTreeComponent::getLinesPerClientRect() const
{
    if (!rendererLine) {
        Logger::logFormatted<ERROR>("XTreeComponent::getLinesPerClientRect, !XRendererLine");
        return 30;
    }
    const XMLTreeConfig &c = cfg();
    return unsigned(std::max(0, (height() - c.borderBottom - c.borderTop) / lineStep() + 1));
}

void XMLTreeComponent::updateScrollDimension()
{
    if (XScrollPane *pane = getScrollPane())
        pane->updateScrollDimension();
}

// Opening n also opens the ancestors on the way to it, while closing touches n's own line only.
void XMLTreeComponent::expand(XNode *n, bool open)
{
    fNodeMouseOver = nullptr;
    if (open)
        model->expand(n);
    else
        collapse(n);
    updateScrollDimension();
    updateWidget2D();
}

void XMLTreeComponent::expand(XMLFlatNode *f)
{
    model->expand(f);
    updateScrollDimension();
    updateWidget2D();
}

void XMLTreeComponent::collapseRoot()
{
    if (nodeRoot)
        collapse(nodeRoot);
}

// Expects a valid index of an open line, and leaves scroll update and repaint to the caller.
// Descendants follow their ancestor directly and lie deeper, so the block ends at the first line
// that is no deeper. With depths 0, 1, 2, 2, 1 and index 1, the two lines of depth 2 go and the
// last one stays.
void XMLTreeComponent::collapseLine(int index)
{
    fNodeMouseOver = nullptr;
    XMLFlatNode *f = model->flatNodes[size_t(index)];
    const unsigned depth = f->node->getDepth();
    const auto first = model->flatNodes.begin() + index + 1;
    auto last = first;
    while (last != model->flatNodes.end() && (*last)->node->getDepth() > depth)
        ++last;
    for (auto it = first; it != last; ++it) {
        // The drag pointer is compared before the delete, as it may refer to this very line.
        if (*it == fNodeDragOver)
            fNodeDragOver = nullptr;
        delete *it;
    }
    model->flatNodes.erase(first, last);
    // f lies outside the erased range and the list holds pointers, so f is still valid after the
    // erase.
    f->setCollapsed(true);
}

void XMLTreeComponent::collapse(XNode *n)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    fNodeMouseOver = nullptr;
    const int index = model->indexOf(n);
    if (index < 0) {
        Logger::logFormatted<WARNING>("XTreeComponent::collapse, n not found");
        return;
    }
    if (model->flatNodes[size_t(index)]->isCollapsed()) {
        Logger::logFormatted<WARNING>("XTreeComponent::collapse, n already collapsed");
        return;
    }
    collapseLine(index);
    updateScrollDimension();
    updateWidget2D();
}

void XMLTreeComponent::clearSelectedBits()
{
    model->selectAll(false);
}

// vSelection takes the node even when it has no line, whereas fireSelection reports flagged lines
// only. A node that should appear in the event therefore has to be made visible first, as
// restoreSelectedNode and moveNode do.
void XMLTreeComponent::select(XNode *n, bool on, bool fire)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    model->select(n, on);
    updateWidget2D();
    Logger::logFormatted<TEST>("XTreeComponent::select");
    // The search keeps a node from being entered twice, since getSelectedNode and dropInternal go
    // by the exact size of vSelection.
    const auto it = std::find(vSelection.begin(), vSelection.end(), n);
    if (on && it == vSelection.end())
        vSelection.push_back(n);
    else if (!on && it != vSelection.end())
        vSelection.erase(it);
    if (fire)
        fireSelection(nullptr);
}

void XMLTreeComponent::selectAll(bool on, bool fire)
{
    model->selectAll(on);
    updateWidget2D();
    if (fire)
        fireSelection(nullptr);
    vSelection.clear();
    // Only nodes that have a line are entered; those below collapsed lines are left out.
    if (on) {
        for (const XMLFlatNode *f : model->flatNodes)
            vSelection.push_back(f->node);
    }
}

// Empties the node list only. The flags on the lines, which fireSelection reads, are cleared by
// clearSelectedBits.
void XMLTreeComponent::clearSelection()
{
    Logger::logFormatted<DEBUG>("XTreeComponent::clearSelection");
    vSelection.clear();
}

// Null means either no selection or more than one node.
XNode *XMLTreeComponent::getSelectedNode() const
{
    return vSelection.size() == 1 ? vSelection.front() : nullptr;
}

// The nodes are gathered from the line flags, so they come in display order and not in the order
// of the clicks.
void XMLTreeComponent::fireSelection(const QMouseEvent *e)
{
    XSelectionEvent<XNode *> event(this, e);
    for (const XMLFlatNode *f : model->flatNodes) {
        if (f->isSelected())
            event.items.push_back(f->node);
    }
    listenersSelection.fire(event);
}

// Keeps the node's position in the tree and not its pointer, so the place can be looked up again
// after another root is shown. A null n stands for the single selected node.
void XMLTreeComponent::saveSelectedNode(XNode *n)
{
    if (!nodeRoot)
        return;
    // Cleared before a node is looked for, so a save with nothing selected turns the next restore
    // into a no-op.
    savedPosition.clear();
    XNode *node = n ? n : getSelectedNode();
    if (!node)
        return;
    node->getNodePosition(savedPosition);
}

void XMLTreeComponent::restoreSelectedNode()
{
    if (!nodeRoot || savedPosition.isEmpty())
        return;
    XNode *node = nodeRoot->nodeFromStackPos(savedPosition);
    if (!node)
        return;
    fNodeMouseOver = nullptr;
    // Must come before select, which can flag the node only once it has a line.
    model->expand(node);
    updateScrollDimension();
    updateWidget2D();
    select(node, true, true);
}

// Leaves the view as it is when the row is already shown. With first = 10, 19 lines per view and
// 100 rows, indexes 10 to 28 stay put, and 29 is scrolled to.
void XMLTreeComponent::scrollTo(XNode *n)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    const int index = model->indexOf(n);
    if (index < 0)
        return;
    const int first = getPosV();
    updateWidget2D();
    const int end = std::min<long long>(getRows(), (long long)first + getLinesPerClientRect());
    if (first <= index && index < end)
        return;
    if (XScrollPane *pane = getScrollPane())
        pane->scrollToPosV(index);
}

void XMLTreeComponent::moveNode(XNode *nSel, STACKING how)
{
    if (!nSel) {
        Logger::logFormatted<WARNING>("XTreeComponent::moveNode, nSel == nullptr");
        return;
    }
    if (!hasNode(nSel)) {
        Logger::logFormatted<WARNING>("XTreeComponent::moveNode, nSel not within this object");
        return;
    }
    XNode *parent = nSel->parent();
    if (!parent) {
        Logger::logFormatted<WARNING>("XTreeComponent::moveNode, nParent == nullptr");
        return;
    }
    // The lines still show the old order of children after this call. Collapsing the root throws
    // them away and expanding the parent builds them anew from its children, so these steps must
    // keep this order. Other branches that were open are closed afterwards.
    parent->moveWithinStack(nSel, how);
    fNodeMouseOver = nullptr;
    collapse(nodeRoot);
    updateScrollDimension();
    updateWidget2D();
    fNodeMouseOver = nullptr;
    model->expand(parent);
    updateScrollDimension();
    updateWidget2D();
    select(nSel, true, true);
    updateWidget2D();
}

// The division cuts towards zero, so the top border counts as the first row in view: with
// borderTop 20 and step 18, y = 5 gives -15 / 18 = 0. A y of 60 gives 40 / 18 = 2, and the scroll
// position is added to that. The result can be negative or past the last row, so callers check it.
int XMLTreeComponent::indexFromMouse(const QPoint &p)
{
    XScrollPane *pane = getScrollPane();
    if (!pane)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("scrollPane == NULL"));
    return (p.y() - cfg().borderTop) / lineStep() + pane->getPosV();
}

// Left and right button change the selection; the middle one only tells its listeners about the
// node and leaves the selection alone.
void XMLTreeComponent::mousePress(const XMouseEvent &e)
{
    if (model->size() == 0)
        return;
    const int row = indexFromMouse(e.pos());
    if (!e.isLeftButton() && !e.isRightButton()) {
        if (!e.isMiddleButton())
            return;
        if (row >= model->size()) {
            Logger::logFormatted<WARNING>("index:$ out of range:0-$", row, model->size() - 1);
            return;
        }
        if (const XMLFlatNode *f = model->getAt(row))
            listenersMiddleClick.fire(f->node);
        return;
    }
    // A click below the last row clears the selection, and listeners get an event without nodes.
    if (row >= model->size()) {
        clearSelectedBits();
        vSelection.clear();
        updateWidget2D();
        fireSelection(e.event());
        return;
    }
    XMLFlatNode *f = model->getAt(row);
    if (!f)
        return;
    XNode *node = f->node;
    // Tested before Ctrl alone, which would match as well. The selection is left as it was, but
    // the event at the end is still fired.
    if (e.isControl() && e.isShift()) {
        const QString query = node->getQuery();
        XClipboard::setText(query);
        Logger::logFormatted<INFO>("Copied to clipboard: '$'", query);
        // An address is no business of the user's log at its usual levels.
        Logger::logFormatted<DEBUG>("Address of selected XNode: $",
                                    QString::asprintf("%p", static_cast<const void *>(node)));
    } else if (e.isControl()) {
        // Ctrl toggles this one line and keeps the others; flag and vSelection are brought to the
        // same state.
        const bool on = !f->isSelected();
        f->setSelected(on);
        const auto it = std::find(vSelection.begin(), vSelection.end(), node);
        if (on && it == vSelection.end())
            vSelection.push_back(node);
        else if (!on && it != vSelection.end())
            vSelection.erase(it);
    } else {
        clearSelectedBits();
        f->setSelected(true);
        vSelection.assign(1, node);
    }
    updateWidget2D();
    fireSelection(e.event());
}

// Moves one mark from line to line and returns the line only when it is newly marked. Null stands
// for a position outside the rows or the same line as before, so mouseMove fires once per line
// entered and not for every small movement. The mark stays on the old line while the pointer is
// outside the rows.
XMLFlatNode *XMLTreeComponent::markLine(const XMouseEvent &e, XMLFlatNode *&marked,
                                        void (XMLFlatNode::*mark)(bool))
{
    const int row = indexFromMouse(e.pos());
    if (row < 0 || row >= model->size())
        return nullptr;
    XMLFlatNode *f = model->flatNodes[size_t(row)];
    if (f == marked)
        return nullptr;
    if (marked)
        (marked->*mark)(false);
    (f->*mark)(true);
    marked = f;
    updateWidget2D();
    return f;
}

void XMLTreeComponent::mouseMove(const XMouseEvent &e)
{
    const XMLFlatNode *f = markLine(e, fNodeMouseOver, &XMLFlatNode::setMouseOver);
    if (!f)
        return;
    XSelectionEvent<XNode *> event(this, e.event());
    event.items.push_back(f->node);
    listenersMouseOver.fire(event);
}

void XMLTreeComponent::mouseDrag(const XMouseEvent &e)
{
    markLine(e, fNodeDragOver, &XMLFlatNode::setDragOver);
}

void XMLTreeComponent::mouseRelease(const XMouseEvent &e)
{
    // Both marks are removed before dropInternal runs, because its callback may change the tree
    // and so delete the lines they refer to.
    if (fNodeMouseOver) {
        fNodeMouseOver->setMouseOver(false);
        fNodeMouseOver = nullptr;
    }
    if (fNodeDragOver) {
        fNodeDragOver->setDragOver(false);
        fNodeDragOver = nullptr;
        updateWidget2D();
    }
    const int row = indexFromMouse(e.pos());
    if (row < model->size())
        dropInternal(row);
}

// A plain click ends here too: its press has just selected the node under the pointer, so dragged
// equals the target and nothing happens. The callback gets the target first and the dragged node
// second.
void XMLTreeComponent::dropInternal(int row)
{
    const XMLFlatNode *f = model->getAt(row);
    if (!f)
        return;
    if (vSelection.size() != 1) {
        Logger::logFormatted<DEBUG>("XTreeComponent::dropInternal, index:$, vSelection.size() == $",
                                    row, vSelection.size());
        return;
    }
    XNode *dragged = vSelection.front();
    if (dragged != f->node && dragDropCallback)
        dragDropCallback(f->node, dragged);
}

void XMLTreeComponent::doubleClick(int row, bool control)
{
    if (row >= model->size()) {
        Logger::logFormatted<ERROR>("XTreeComponent::doubleClick, index:$ ?", row);
        return;
    }
    XMLFlatNode *f = model->getAt(row);
    if (!f)
        return;
    // Ctrl with a double click is reported to its own listeners and does not open or close the
    // line.
    if (control) {
        clearSelectedBits();
        updateWidget2D();
        vSelection.clear();
        f->setSelected(true);
        XSelectionEvent<XNode *> event(this, nullptr);
        event.items.push_back(f->node);
        listenersControlDoubleClick.fire(event);
        return;
    }
    if (!f->node->hasChildren())
        return;
    if (f->isCollapsed()) {
        expand(f);
        return;
    }
    // The row is known, so the node search in collapse is skipped; that leaves the scroll update
    // and repaint to be done here.
    collapseLine(row);
    updateScrollDimension();
    updateWidget2D();
}

void XMLTreeComponent::paintEvent(QPaintEvent *event)
{
    XPainter painter(this);
    const QRect r = event->rect().adjusted(0, 0, -1, -1);
    painter.setFont(font());
    const XMLTreeConfig &c = cfg();
    // Painted before the test for an empty model, so that emptying the tree also wipes the old
    // rows.
    painter.fillRect(r, c.bg);
    if (!model || model->size() == 0)
        return;
    painter.setClipRect(QRect(r.x() + c.borderLeft, r.y() + c.borderTop,
                              r.width() - c.borderLeft - c.borderRight,
                              r.height() - c.borderTop - c.borderBottom));
    painter.setPen(c.vg);

    const int first = std::max(0, getPosV());
    // Added as long long so that a large scroll position cannot overflow, then limited to the
    // existing rows.
    const int end = int(std::min<long long>((long long)first + getLinesPerClientRect(), getRows()));
    // Horizontal scrolling shifts the rows to the left. Vertical scrolling goes by whole rows, so
    // y starts at the top border whatever row comes first.
    const int x = c.borderLeft - getPosH();
    int y = c.borderTop;
    const int lineHeight = get_line_height();
    const int step = lineStep();
    const QPoint pointer = getCurrentMousePos();
    for (int row = first; row < end; ++row) {
        const QRect line(x, y, r.width() - c.borderLeft - c.borderRight, lineHeight);
        // The first position means the tree's first row, not the first one in view: scrolled down
        // to row 5, every row drawn gets LINE_POS_OTHER.
        rendererLine->drawLine(painter, r, line, pointer,
                               row == 0 ? LINE_POS_FIRST : LINE_POS_OTHER, row);
        y += step;
    }
    // Drawn last, so the faint red lies over the rows as long as a drag is over a line.
    if (fNodeDragOver)
        painter.fillRect(r, QColor(255, 0, 0, 20));
}

} // namespace orv
