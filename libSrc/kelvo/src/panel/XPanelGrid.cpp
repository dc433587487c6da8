/*
 * Adds a grid layout to the panel, with an optional mode in which it holds a single widget at row
 * 0, column 0. The methods ending in One read, take or exchange that widget. Whatever they take
 * out is handed to the caller alive.
 */
#include <orv/XPanelGrid.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QGridLayout>

namespace orv {

namespace {

constexpr const char *source = "libSrc/kelvo/src/panel/XPanelGrid";

} // namespace

XPanelGrid::XPanelGrid(bool oneWidget)
    : XPanel(new QGridLayout)
    , flagOneWidget(oneWidget)
{ }

XPanelGrid::~XPanelGrid() = default;

QString XPanelGrid::toString() const
{
    return QStringLiteral("XPanelGrid");
}

// Cast afresh at each call, because the inherited methods can install another kind of layout in
// lay.
QGridLayout *XPanelGrid::grid() const
{
    auto *g = qobject_cast<QGridLayout *>(lay);
    if (!g)
        nullPointerHandling(source, __LINE__, QStringLiteral("gridLayout == NULL"));
    return g;
}

// A growable widget is added without an alignment and so fills its cell; any other is centred at
// its preferred size. In one-widget mode the grid must be empty before the call, or the check
// reports it.
QWidget *XPanelGrid::addWidget(QWidget *widget, int row, int column, bool growable)
{
    QGridLayout *g = grid();
    if (flagOneWidget && g->count() > 0)
        boolExpressionHandling(source, __LINE__);
    if (growable) {
        setGrowablePolicy(widget);
        g->addWidget(widget, row, column);
    } else {
        g->addWidget(widget, row, column, Qt::AlignCenter);
    }
    return widget;
}

QWidget *XPanelGrid::widgetOne() const
{
    QLayoutItem *item = grid()->itemAtPosition(0, 0);
    if (!item)
        nullPointerHandling(source, __LINE__, QStringLiteral("item == NULL"));
    return item->widget();
}

// More than one item is logged as an error and gives false, here as in isEmpty, so both can be
// false at once.
bool XPanelGrid::hasOneWidget() const
{
    const int n = grid()->count();
    if (n > 1)
        Logger::logFormatted<ERROR>("XPanelGrid::hasOneWidget, countChildren:$", n);
    return n == 1;
}

bool XPanelGrid::isEmpty() const
{
    const int n = grid()->count();
    if (n > 1)
        Logger::logFormatted<ERROR>("XPanelGrid::isEmpty, countChildren:$", n);
    return n == 0;
}

// Reads the widget at the origin but takes the item at index 0; the two agree as long as the grid
// holds one widget, and a mismatch is logged.
QWidget *XPanelGrid::takeWidgetOne()
{
    QGridLayout *g = grid();
    QLayoutItem *atOrigin = g->itemAtPosition(0, 0);
    QWidget *old = atOrigin ? atOrigin->widget() : nullptr;
    if (!old)
        nullPointerHandling(source, __LINE__, QStringLiteral("wOld == NULL"));
    QLayoutItem *item = g->takeAt(0);
    if (!item)
        nullPointerHandling(source, __LINE__, QStringLiteral("item == NULL"));
    if (item->widget() != old)
        Logger::logFormatted<ERROR>("XPanelGrid::replaceWidgetOne, item->widget() != wOld");
    // Frees only the layout's wrapper; the widget lives on and keeps this panel as its parent.
    delete item;
    return old;
}

QWidget *XPanelGrid::removeWidgetOne()
{
    return takeWidgetOne();
}

QWidget *XPanelGrid::replaceWidgetOne(QWidget *widget)
{
    if (!widget)
        nullPointerHandling(source, __LINE__, QStringLiteral("widget == NULL"));
    // Take before add, since addWidget in one-widget mode reports a grid that isn't empty.
    QWidget *old = takeWidgetOne();
    addWidget(widget, 0, 0, true);
    return old;
}

} // namespace orv
