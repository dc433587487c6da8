/*
 * Wraps one Qt layout, held in lay, behind a panel interface: adding, inserting, replacing and
 * removing widgets, walking the tree of nested panels, and setting margins, colours and sizes.
 * Indexes are positions in the layout, so spacers and nested layouts count too. lay may be null;
 * queries then give empty answers, while methods that change the content report it through
 * nullPointerHandling. Adding, removing and replacing fire listenerChanged once the change is
 * done. Events go to the propagation base first and reach QFrame only if it leaves them.
 */
#include <orv/XPanel.h>

#include <orv/FlowLayout.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XListBox.h>
#include <orv/XMainPanel.h>
#include <orv/XPainter.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>

#include <QBoxLayout>
#include <QLayoutItem>
#include <QPointer>
#include <QSizePolicy>
#include <QTimer>

namespace orv {

namespace {

const char *const source = "libSrc/kelvo/src/panel/XPanel";

// The theme's background: dark or light.
QColor themeBackground()
{
    return QColor(KernelGUI::isOrvStyleDark() ? "#2d3339" : "#efefef");
}

} // namespace

AbstractWidgetContainer::~AbstractWidgetContainer() = default;

// Leaves lay null, so a layout has to be installed before widgets can be added.
XPanel::XPanel()
    : XEventPropagation<XPanel>(this)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XPanel::XPanel, Layout: nullptr");
}

XPanel::XPanel(Qt::Orientation orientation)
    : XPanel(orientation == Qt::Vertical)
{ }

XPanel::XPanel(bool vertical)
    : XEventPropagation<XPanel>(this)
{
    // The cast gives both branches of the conditional one common type.
    lay = vertical ? static_cast<QLayout *>(new QVBoxLayout) : new QHBoxLayout;
    setLayout(lay);
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XPanel::XPanel, Layout:$", XTools::toString(lay));
}

// setLayout hands the layout over to the panel, which deletes it at its end. Null is allowed and
// gives a panel without a layout.
XPanel::XPanel(QLayout *layout)
    : XEventPropagation<XPanel>(this)
    , lay(layout)
{
    if (lay)
        setLayout(lay);
    if (XTools::isDebug()) {
        if (lay)
            Logger::logFormatted<DEBUG>("XPanel::XPanel, Layout:$", XTools::toString(lay));
        else
            Logger::logFormatted<DEBUG>("XPanel::XPanel");
    }
}

XPanel::~XPanel()
{
    if (XTools::isDebug())
        Logger::logFormatted<DESTRUCT>("XPanel::~XPanel");
}

// Built at the first call and shared by all later callers.
const QFont &XPanel::boldLabelFont()
{
    static const QFont font = [] {
        QFont f;
        f.setWeight(75);
        return f;
    }();
    return font;
}

void XPanel::setGrowablePolicy(QWidget *widget)
{
    applyGrowable(widget, XGrowableYes);
}

// The old layout must go first, since QWidget refuses a second layout while one is set. Any
// margins and spacing set on the old layout are lost with it.
void XPanel::installLayout(QLayout *layout)
{
    // Widgets of the old layout stay children of the panel, managed by none.
    delete lay;
    lay = layout;
    setLayout(lay);
}

// QMARGINS_INVALID and a negative spacing mean "not given" and leave the new layout's defaults.
// Both are applied before the layout is installed. A growable other than XGrowableYes leaves the
// present size policy alone.
void XPanel::set_args(Qt::Orientation orientation, XGrowable growable, const QMargins &margins,
                      int spacing)
{
    QLayout *layout =
        orientation == Qt::Vertical ? static_cast<QLayout *>(new QVBoxLayout) : new QHBoxLayout;
    if (margins != QMARGINS_INVALID) {
        Logger::logFormatted<DEBUG>("XPanel::set_args, margins:$", qt::toString(margins));
        layout->setContentsMargins(margins);
    }
    if (spacing >= 0) {
        Logger::logFormatted<DEBUG>("XPanel::set_args, spacing:$", spacing);
        layout->setSpacing(spacing);
    }
    if (growable == XGrowableYes)
        setGrowablePolicy(this);
    installLayout(layout);
}

void XPanel::set_vertical_layout()
{
    installLayout(new QVBoxLayout);
}

void XPanel::set_horizontal_layout()
{
    installLayout(new QHBoxLayout);
}

void XPanel::set_flow_layout()
{
    // The first -1 leaves the margins at their defaults; the other two let FlowLayout take its
    // gaps from the parent or the style.
    installLayout(new FlowLayout(-1, -1, -1));
}

void XPanel::set_orientation(Qt::Orientation orientation)
{
    if (orientation == Qt::Vertical)
        set_vertical_layout();
    else
        set_horizontal_layout();
}

// A flow or grid layout, or none, is neither horizontal nor vertical, so this and isVertical can
// both be false.
bool XPanel::isHorizontal() const
{
    return qobject_cast<QHBoxLayout *>(lay) != nullptr;
}

bool XPanel::isVertical() const
{
    return qobject_cast<QVBoxLayout *>(lay) != nullptr;
}

// Appends the widget, which becomes a child of the panel. A widget already in the layout is
// returned untouched and listenerChanged stays silent.
QWidget *XPanel::add_widget(QWidget *widget)
{
    if (!widget)
        nullPointerHandling(source, __LINE__, QStringLiteral("widget == NULL"));
    if (!lay)
        nullPointerHandling(source, __LINE__, QStringLiteral("lay == NULL"));
    if (containsWidget(widget)) {
        Logger::logFormatted<ERROR>("XPanel::add_widget, w already in container");
        return widget;
    }
    lay->addWidget(widget);
    listenerChanged.fire();
    return widget;
}

// Places the widget before the item now at index. Only box layouts know positions; any other
// layout appends.
QWidget *XPanel::insertAt(QWidget *widget, unsigned index)
{
    if (!widget) {
        Logger::logFormatted<ERROR>("XPanel::insertAt, widget == nullptr");
        return nullptr;
    }
    if (!lay)
        nullPointerHandling(source, __LINE__, QStringLiteral("lay == NULL"));
    if (containsWidget(widget)) {
        Logger::logFormatted<DEBUG>("XPanel::insertAt, widget already in container");
        return widget;
    }
    if (auto *box = qobject_cast<QBoxLayout *>(lay)) {
        // An index past the end means append: with 3 items, 7 becomes 3. The comparison is
        // unsigned, so a caller's -1 also arrives as a huge value and appends.
        const int at = index >= unsigned(box->count()) ? box->count() : int(index);
        box->insertWidget(at, widget, 0, Qt::Alignment());
    } else {
        lay->addWidget(widget);
    }
    listenerChanged.fire();
    return widget;
}

// A spacer's index or one out of range only logs a warning. Without deleteWidget the widget leaves
// the layout but stays a child of the panel, so the caller must hide, move or delete it.
void XPanel::removeAt(int index, bool deleteWidget)
{
    if (!lay)
        nullPointerHandling(source, __LINE__, QStringLiteral("lay == NULL"));
    Logger::logFormatted<DEBUG>("XPanel::removeAt:$, elements:$", index, lay->count());
    QWidget *w = widgetAt(index);
    if (!w) {
        Logger::logFormatted<WARNING>("XPanel::removeAt:$, w == nullptr", index);
        return;
    }
    lay->removeWidget(w);
    if (deleteWidget)
        delete w;
    listenerChanged.fire();
}

// In an empty layout the index is -1, which removeAt turns down with a warning.
void XPanel::removeLast(bool deleteWidget)
{
    removeAt(countChildren() - 1, deleteWidget);
}

// Removes the widgets only; spacers and nested layouts stay in place.
void XPanel::removeAll(bool deleteWidget)
{
    if (!lay)
        nullPointerHandling(source, __LINE__, QStringLiteral("lay == NULL"));
    // Collected first, because each removal shifts the indexes of the items behind it.
    // listenerChanged then fires once for the whole batch, even if nothing was removed.
    std::vector<QWidget *> widgets;
    for (int i = 0; i < lay->count(); ++i)
        if (QLayoutItem *item = lay->itemAt(i))
            if (QWidget *w = item->widget())
                widgets.push_back(w);
    for (QWidget *w : widgets) {
        lay->removeWidget(w);
        if (deleteWidget)
            delete w;
    }
    listenerChanged.fire();
}

void XPanel::removeWidget(QWidget *widget, bool deleteWidget)
{
    if (!widget)
        nullPointerHandling("libSrc/kelvo/include/orv/XPanel_inline", __LINE__,
                            QStringLiteral("w == NULL"));
    if (!lay)
        nullPointerHandling("libSrc/kelvo/include/orv/XPanel_inline", __LINE__,
                            QStringLiteral("lay == NULL"));
    lay->removeWidget(widget);
    if (deleteWidget)
        delete widget;
    listenerChanged.fire();
}

// Looks at the last item only. It has to be taken out to be deleted, so an item that is no spacer
// goes back to the end, where it was.
void XPanel::removeSpacerLast()
{
    auto *box = qobject_cast<QBoxLayout *>(lay);
    if (!box || box->count() == 0)
        return;
    QLayoutItem *item = box->takeAt(box->count() - 1);
    if (item->spacerItem())
        delete item;
    else
        box->addItem(item);
}

// Puts newWidget into the old one's cell, also when that lies in a nested layout. The old widget
// isn't deleted: it ends without a parent, so the caller has to keep or delete it.
QWidget *XPanel::replace(QWidget *oldWidget, QWidget *newWidget, bool growable)
{
    if (!oldWidget)
        nullPointerHandling(source, __LINE__, QStringLiteral("w1 == NULL"));
    if (!newWidget)
        nullPointerHandling(source, __LINE__, QStringLiteral("w2 == NULL"));
    if (!lay)
        nullPointerHandling(source, __LINE__, QStringLiteral("lay == NULL"));
    // replaceWidget returns the layout item that held the old widget, and the caller owns it;
    // deleting it leaves the widget alive.
    delete lay->replaceWidget(oldWidget, newWidget, Qt::FindChildrenRecursively);
    if (growable)
        setGrowablePolicy(newWidget);
    // Reparent only if the layout hasn't already brought the widget somewhere below this panel.
    if (newWidget->parentWidget() != this && !isAncestorOf(newWidget))
        newWidget->setParent(this);
    oldWidget->setParent(nullptr);
    listenerChanged.fire();
    return newWidget;
}

// Swaps two layout items, spacers included, and needs two different indexes within range.
// Otherwise it logs and changes nothing. It doesn't fire listenerChanged.
void XPanel::exchangeIndices(int index1, int index2)
{
    if (!lay)
        nullPointerHandling(source, __LINE__, QStringLiteral("lay == NULL"));
    Logger::logFormatted<DEBUG>("XPanel::exchangeIndices");
    const int count = lay->count();
    if (index1 == index2) {
        Logger::logFormatted<WARNING>("XPanel::exchangeIndices, index1 == index2");
        return;
    }
    if (index1 < 0 || index1 >= count) {
        Logger::logFormatted<ERROR>("XPanel::exchangeIndices, index1:$ out of range 0-$", index1,
                                    count);
        return;
    }
    if (index2 < 0 || index2 >= count) {
        Logger::logFormatted<ERROR>("XPanel::exchangeIndices, index2:$ out of range 0-$", index2,
                                    count);
        return;
    }
    // The later item goes first, so the earlier index stays right while both are out.
    const int low = qMin(index1, index2);
    const int high = qMax(index1, index2);
    QLayoutItem *itemHigh = lay->takeAt(high);
    QLayoutItem *itemLow = lay->takeAt(low);
    // Inserting the lower position first makes both indexes final. For A B C D with 1 and 3, D and
    // B are out and A C remain; D at 1 gives A D C, then B at 3 gives A D C B.
    if (auto *box = qobject_cast<QBoxLayout *>(lay)) {
        box->insertItem(low, itemHigh);
        box->insertItem(high, itemLow);
    } else {
        // A layout without positions: put every item back in the new order.
        std::vector<QLayoutItem *> rest;
        while (lay->count() > 0)
            rest.push_back(lay->takeAt(0));
        rest.insert(rest.begin() + low, itemHigh);
        rest.insert(rest.begin() + high, itemLow);
        for (QLayoutItem *item : rest)
            lay->addItem(item);
    }
    lay->invalidate();
}

void XPanel::exchangeIndicesLast2()
{
    const int count = countChildren();
    if (count < 2) {
        Logger::logFormatted<WARNING>("XPanel::exchangeIndicesLast2, countChildren() < 2");
        return;
    }
    exchangeIndices(count - 2, count - 1);
}

// Counts layout items, so a loop up to this number must expect widgetAt to return null for a
// spacer.
int XPanel::countChildren() const
{
    return lay ? lay->count() : 0;
}

QWidget *XPanel::widgetAt(int index) const
{
    if (!lay) {
        Logger::logFormatted<ERROR>("XPanel::widgetAt - lay == nullptr!");
        return nullptr;
    }
    const int count = lay->count();
    if (index < 0 || index >= count) {
        Logger::logFormatted<ERROR>("XPanel::widgetAt - index:$ out of range 0-$", index, count);
        return nullptr;
    }
    QLayoutItem *item = lay->itemAt(index);
    return item ? item->widget() : nullptr;
}

QWidget *XPanel::widgetLast() const
{
    return widgetAt(countChildren() - 1);
}

int XPanel::indexOfWidget(QWidget *widget) const
{
    return lay ? lay->indexOf(widget) : -1;
}

// Looks at the direct items only, not into nested panels or layouts.
bool XPanel::containsWidget(QWidget *widget) const
{
    if (!lay || !widget)
        return false;
    for (int i = 0; i < lay->count(); ++i)
        if (QLayoutItem *item = lay->itemAt(i))
            if (item->widget() == widget)
                return true;
    return false;
}

bool XPanel::containsName(const QString &name) const
{
    if (!lay)
        return false;
    for (int i = 0; i < lay->count(); ++i)
        if (QLayoutItem *item = lay->itemAt(i))
            if (item->widget() && item->widget()->objectName() == name)
                return true;
    return false;
}

// Searches the object tree rather than the layout, so it also finds child widgets that no layout
// manages; containsName sees only those in the layout.
bool XPanel::hasChild(const QString &name, bool recursive)
{
    return findChild<QWidget *>(
               name, recursive ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly)
        != nullptr;
}

// Returns a fresh list of the panels that are direct items of the layout, in layout order. The
// walk below runs over such a copy, so a callback may change the layout without upsetting the
// loop, as long as it deletes no panel still to come.
std::vector<XPanel *> XPanel::subPanels() const
{
    std::vector<XPanel *> panels;
    if (!lay)
        return panels;
    for (int i = 0; i < lay->count(); ++i)
        if (QLayoutItem *item = lay->itemAt(i))
            if (auto *p = qobject_cast<XPanel *>(item->widget()))
                panels.push_back(p);
    return panels;
}

// Null if the direct parent is of another type, even if a panel sits further up.
XPanel *XPanel::parentPanel() const
{
    return qobject_cast<XPanel *>(parentWidget());
}

// Climbs from this panel itself, so a main panel returns itself; null if none is found up to the
// window.
XMainPanel *XPanel::getContentPanel()
{
    for (QWidget *w = this; w; w = w->parentWidget())
        if (auto *main = qobject_cast<XMainPanel *>(w))
            return main;
    return nullptr;
}

const XMainPanel *XPanel::getContentPanel() const
{
    return const_cast<XPanel *>(this)->getContentPanel();
}

QMargins XPanel::getMargins() const
{
    return lay ? lay->contentsMargins() : QMargins(0, 0, 0, 0);
}

QColor XPanel::background() const
{
    return XTools::backgroundColor(this);
}

// Returns the panel so that calls can be chained. Without a layout the margins are dropped, not
// kept for a later one.
XPanel *XPanel::setMargins(int left, int top, int right, int bottom)
{
    if (lay)
        lay->setContentsMargins(left, top, right, bottom);
    return this;
}

XPanel *XPanel::setMargins(const QMargins &margins)
{
    if (lay)
        lay->setContentsMargins(margins);
    return this;
}

void XPanel::setMarginLeft(unsigned margin)
{
    if (lay) {
        QMargins m = lay->contentsMargins();
        m.setLeft(int(margin));
        lay->setContentsMargins(m);
    }
}

void XPanel::setMarginTop(unsigned margin)
{
    if (lay) {
        QMargins m = lay->contentsMargins();
        m.setTop(int(margin));
        lay->setContentsMargins(m);
    }
}

void XPanel::setMarginRight(unsigned margin)
{
    if (lay) {
        QMargins m = lay->contentsMargins();
        m.setRight(int(margin));
        lay->setContentsMargins(m);
    }
}

void XPanel::setMarginBottom(unsigned margin)
{
    if (lay) {
        QMargins m = lay->contentsMargins();
        m.setBottom(int(margin));
        lay->setContentsMargins(m);
    }
}

XPanel *XPanel::setSpacing(int spacing)
{
    if (lay)
        lay->setSpacing(spacing);
    return this;
}

XPanel *XPanel::setGrowable()
{
    setGrowablePolicy(this);
    return this;
}

XPanel *XPanel::setBackground(QColor color)
{
    XTools::setBackgroundColor(this, color);
    return this;
}

void XPanel::set_transparent()
{
    setStyleSheet(QStringLiteral("QFrame: {background-color:transparent;}"));
}

// Takes effect in the light theme only.
void XPanel::setSunken()
{
    if (!KernelGUI::isOrvStyleDark())
        XTools::setSunken(this);
}

// Does nothing in the dark theme. With recursive set it also reaches the buttons of direct child
// panels, but passes false on, so it goes no deeper than that one level.
void XPanel::setRollOverStyle(QColor colorA, QColor colorB, bool recursive)
{
    if (KernelGUI::isOrvStyleDark())
        return;
    for (int i = 0; i < countChildren(); ++i) {
        QWidget *w = lay->itemAt(i) ? lay->itemAt(i)->widget() : nullptr;
        if (auto *button = qobject_cast<XButton *>(w))
            button->setRollOverStyle(colorA, colorB, Qt::red);
        else if (auto *panel = qobject_cast<XPanel *>(w); panel && recursive)
            panel->setRollOverStyle(colorA, colorB, false);
    }
}

void XPanel::flash_alert(unsigned milliseconds)
{
    XTools::flash_widget(this, colFlash, themeBackground(), milliseconds);
}

// Sets the colour and returns at once; a timer restores it later. What comes back is the theme's
// background read at the start, not a colour set on this panel before.
void XPanel::flickerBackround(QColor color, unsigned long long milliseconds)
{
    const QColor theme = themeBackground();
    setBackground(color);
    // Bound to the panel: never fires once it is gone.
    QTimer::singleShot(int(qMin<unsigned long long>(milliseconds, INT_MAX)), this,
                       [this, theme]() { setBackground(theme); });
}

// Adds up size hints on a base height of 40. The margins and the spacing count once per widget.
// With margins of 5, spacing 6 and hints of 100x20 and 80x30, the height is 40 + 36 + 46 = 122 and
// the width 110. Spacers are left out, and without a vertical layout the answer is 10x10.
QSize XPanel::sizeOfVerticalContents() const
{
    if (!lay) {
        Logger::logFormatted<WARNING>("XPanel::sizeOfVerticalContents - lay == nullptr");
        return QSize(10, 10);
    }
    if (!qobject_cast<QVBoxLayout *>(lay)) {
        Logger::logFormatted<WARNING>("XPanel::sizeOfVerticalContents - layOut must be "
                                      "*QVBoxLayout");
        return QSize(10, 10);
    }
    int width = 10;
    int height = 40;
    const QMargins m = lay->contentsMargins();
    const int s = lay->spacing();
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem *item = lay->itemAt(i);
        if (!item || !item->widget())
            continue;
        const QSize hint = item->widget()->sizeHint();
        height += hint.height() + m.top() + m.bottom() + s;
        width = qMax(width, m.left() + m.right() + hint.width());
    }
    return QSize(width, height);
}

// Equal minimum and maximum pin the panel to the computed size. Call it again after the content
// changes, since nothing here follows it.
void XPanel::adaptMinimumMaximumSize()
{
    if (!lay) {
        Logger::logFormatted<WARNING>("XPanel::adaptMinimumMaximumSize - lay == nullptr");
        return;
    }
    if (!qobject_cast<QVBoxLayout *>(lay)) {
        Logger::logFormatted<WARNING>("XPanel::adaptMinimumMaximumSize - layOut must be "
                                      "*QVBoxLayout");
        return;
    }
    const QSize s = sizeOfVerticalContents();
    setMinimumSize(s);
    setMaximumSize(s);
}

// With recursive set, a child panel is done before this one adjusts, so the new size builds on its
// finished size. The adjusting sits inside the loop, so a panel without items is left as it is.
void XPanel::re_Layout(bool recursive)
{
    for (int i = 0; i < countChildren(); ++i) {
        auto *child = qobject_cast<XPanel *>(widgetAt(i));
        if (child && recursive)
            child->re_Layout(true);
        updateGeometry();
        adjustSize();
    }
}

// Only schedules a repaint and returns true. It doesn't switch threads, so the caller must already
// be in the GUI thread.
bool XPanel::updateInGuiThread()
{
    update();
    return true;
}

QString XPanel::type_as_string() const
{
    return QStringLiteral("XPanel");
}

// Visits each panel before the panels inside it. Levels from depth up to maxDepth - 1 are seen: a
// start at 0 with maxDepth 2 covers two levels.
void XPanel::walkPanelHierarchy(unsigned depth, std::function<bool(XPanel *, unsigned)> callback,
                                unsigned maxDepth)
{
    if (depth == maxDepth) {
        Logger::logFormatted<DEBUG>("XPanel::walkPanelHierarchy, depth == maxDepth, $ == $", depth,
                                    maxDepth);
        return;
    }
    for (XPanel *p : subPanels()) {
        // True skips this panel's inside and its remaining siblings, but the levels above carry
        // on, since nothing is returned to them.
        if (callback(p, depth))
            return;
        p->walkPanelHierarchy(depth + 1, callback, maxDepth);
    }
}

// Like walkPanelHierarchy, but for every layout item, and it goes on through splitters too. The
// same stop and depth rules hold at the panel levels.
void XPanel::walkWidgetHierarchy(unsigned depth, std::function<bool(QWidget *, unsigned)> callback,
                                 unsigned maxDepth)
{
    if (depth == maxDepth) {
        Logger::logFormatted<DEBUG>("XPanel::walkWidgetHierarchy, depth == maxDepth, $ == $", depth,
                                    maxDepth);
        return;
    }
    for (int i = 0; i < countChildren(); ++i) {
        QLayoutItem *item = lay->itemAt(i);
        QWidget *w = item ? item->widget() : nullptr;
        // The widget is null for a spacer or a nested layout, so the callback must check it.
        if (callback(w, depth))
            return;
        if (auto *p = qobject_cast<XPanel *>(w))
            p->walkWidgetHierarchy(depth + 1, callback, maxDepth);
        else if (auto *splitter = qobject_cast<XSplitter *>(w))
            splitter->walkWidgetHierarchy(depth + 1, callback, maxDepth);
    }
}

// A panel named main with two items gives "XPanel@main,{@main}, children:2".
QString XPanel::toString() const
{
    QString text = type_as_string();
    // The name is the object name, so a named panel shows it twice.
    const QString name = objectName();
    if (!name.isEmpty())
        text += QLatin1Char('@') + name + QStringLiteral(",{@") + name + QLatin1Char('}');
    text += QStringLiteral(", children:") + QString::number(countChildren());
    return text;
}

// An event that propagateEvent claims ends here, and QFrame's own handling, painting included,
// doesn't see it.
bool XPanel::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QFrame::event(event);
}

void XPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!atomicFlagDrawDebugRect)
        return;
    XPainter painter(this);
    // Drawn after the frame so that it lies on top, with the right and bottom edges pulled in by
    // 2.
    painter.drawXRect(QRectF(rect()).adjusted(0.0, 0.0, -2.0, -2.0), double(widthFrameDebug),
                      colFrameDebug, Qt::SolidLine);
}

} // namespace orv
