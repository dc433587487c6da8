/*
 * Extends the Qt tree view with listener lists for its signals and with a column width that
 * follows the visible rows. Expanding, collapsing, scrolling, resizing, inserting rows and
 * resetting start a single-shot timer, which then runs fit_tree_width. That fitting works only
 * while the header is hidden; showing the header or changing its sections releases the width.
 * scrollTo fits at once, because it needs the new scroll range before it can move sideways. A
 * press also stores its index, which the context menu listeners receive on release.
 */
#include <orv/XTreeView.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Replacer.h>
#include <orv/XTools.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace orv {

XTreeView::XTreeView(QAbstractItemModel *model)
    : QTreeView(nullptr)
{
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { listenerClicked.fire(index); });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { listenerDoubleClicked.fire(index); });
    connect(this, &QTreeView::entered, this,
            [this](const QModelIndex &index) { listenerEntered.fire(index); });
    connect(this, &QTreeView::pressed, this, [this](const QModelIndex &index) {
        // The listeners run before the index is stored, so during the call lastPressed still holds
        // the previous press.
        listenerPressed.fire(index);
        lastPressed = index;
    });
    connect(this, &QTreeView::activated, this,
            [this](const QModelIndex &index) { listenerActivated.fire(index); });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { listenerExpanded.fire(index); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { listenerCollapsed.fire(index); });
    // Reports only the first expansion. The flag is set as soon as the call is queued, so a second
    // expansion before it runs does not queue another.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &) {
        if (flagFirstExpanded)
            return;
        // The view may be destroyed before the queued call runs; the guarded pointer is null then.
        QPointer<XTreeView> self(this);
        XTools::run_in_gui_thread(
            [self]() {
                if (self)
                    self->listenerFirstExpanded.fire();
            },
            200);
        flagFirstExpanded = true;
    });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDropIndicatorShown(true);
    widthFit.setSingleShot(true);
    // With a zero interval the timer fires once control is back in the event loop, so a burst of
    // expansions or inserted rows ends in a single fit.
    widthFit.setInterval(0);
    connect(&widthFit, &QTimer::timeout, this, &XTreeView::fit_tree_width);
    connect(this, &QTreeView::expanded, &widthFit, qOverload<>(&QTimer::start));
    connect(this, &QTreeView::collapsed, &widthFit, qOverload<>(&QTimer::start));
    // The widest row is looked for near the rows shown.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, &widthFit, qOverload<>(&QTimer::start));
    // The model comes last: setting it resets the view, and reset starts the timer configured
    // above.
    if (model)
        setModel(model);
}

XTreeView::~XTreeView() = default;

QModelIndex XTreeView::currentSelection() const
{
    const QItemSelectionModel *sel = selectionModel();
    return sel ? sel->currentIndex() : QModelIndex();
}

// Looks up a top-level row of the model by number; this is not the Qt overload that takes a
// viewport position.
QModelIndex XTreeView::indexAt(int row, int column) const
{
    const QAbstractItemModel *m = model();
    return m ? m->index(row, column, QModelIndex()) : QModelIndex();
}

void XTreeView::expandRoot()
{
    Logger::logFormatted<DEBUG>("XTreeView::expandRoot");
    const QModelIndex root = rootIndex();
    // The root index is invalid unless setRootIndex has chosen one, and in that case there is
    // nothing to expand.
    if (root.isValid())
        expand(root);
    else
        Logger::logFormatted<DEBUG>("XTreeView::expandRoot, index not valid");
}

void XTreeView::collapse_all_except_root()
{
    collapseAll();
    expandRoot();
}

void XTreeView::showHeader(bool show)
{
    // The minimum width must go first, or it would also apply to the columns of the visible
    // header.
    if (show)
        release_tree_width();
    if (QHeaderView *h = header())
        h->setVisible(show);
    widthFit.start();
}

void XTreeView::fit_tree_width()
{
    QHeaderView *h = header();
    if (!h || !isHeaderHidden())
        return;
    // The rows shown and a page above and below them; a row is deep when its level's indentation
    // takes more than half the view. Long names of shallow rows stay cut at the view's edge.
    const int width = viewport()->width();
    const int page = viewport()->height();
    // visualRect counts from the scrolled viewport; adding the scroll offset makes the result
    // independent of the horizontal position.
    const int offset = horizontalScrollBar()->value();
    // Starts at the top visible row and walks up until about one page of row heights is covered or
    // the first row is reached. The qMax makes every step count, even for a row of height zero.
    QModelIndex row = indexAt(QPoint(0, 0));
    for (int up = 0; row.isValid() && up < page; up += qMax(1, visualRect(row).height())) {
        const QModelIndex above = indexAbove(row);
        if (!above.isValid())
            break;
        row = above;
    }
    int widest = -1;
    for (; row.isValid(); row = indexBelow(row)) {
        const QRect shown = visualRect(row);
        // Rows are measured down to two page heights below the top edge, which is one page past
        // the visible part.
        if (shown.top() > 2 * page)
            break;
        // In a view 300 wide, a row starting at 160 is beyond 150 and counts; with a size hint of
        // 120 it asks for 280. A row starting at 100 is ignored, however long it is.
        const int start = shown.left() + offset;
        if (start > width / 2)
            widest = qMax(widest, start + sizeHintForIndex(row).width());
    }
    // Nothing is laid out again if the width is the same. Without any deep row the value is -1,
    // which gives the header its default minimum back.
    if (widest == fittedWidth)
        return;
    fittedWidth = widest;
    h->setMinimumSectionSize(widest);
    // The scroll range at once, for a scroll to the row that asked for it.
    updateGeometries();
}

void XTreeView::release_tree_width()
{
    fittedWidth = -1;
    if (QHeaderView *h = header())
        h->setMinimumSectionSize(-1);
}

// Qt scrolls first, then the row is brought into view sideways if its start is left of the view or
// beyond two thirds of it.
void XTreeView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTreeView::scrollTo(index, hint);
    if (!index.isValid() || !isHeaderHidden())
        return;
    fit_tree_width();
    const QRect row = visualRect(index);
    // In a view 300 wide the limit is 200. A row starting at 250 with scroll value 0 and
    // indentation 20 moves the bar to 230, which puts the row at 20, so one level of indentation
    // stays visible.
    const int width = viewport()->width();
    if (row.isValid() && (row.left() < 0 || row.left() > width * 2 / 3))
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + row.left()
                                        - indentation());
}

void XTreeView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    widthFit.start();
}

void XTreeView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // The base class updates its rows first; the fit runs later from the timer.
    QTreeView::rowsInserted(parent, start, end);
    widthFit.start();
}

void XTreeView::reset()
{
    QTreeView::reset();
    widthFit.start();
}

// Hides or shows the given sections and returns whether it did. The refusal text needs two place
// markers, for the number of sections given and the number present.
bool XTreeView::setHeaderFields(std::initializer_list<int> sections, bool hidden,
                                const char *refusal)
{
    QHeaderView *h = header();
    if (h == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("header() == NULL"));
    // The columns take the widths they are given from here on.
    release_tree_width();
    widthFit.start();
    const int count = h->count();
    // The list must be shorter than the header: of three columns, two can be passed, while three
    // are refused and no section changes.
    if (int(sections.size()) >= count) {
        Logger::logFormatted<ERROR>(refusal, int(sections.size()), count);
        return false;
    }
    for (int section : sections)
        h->setSectionHidden(section, hidden);
    return true;
}

void XTreeView::hideHeaderFields(std::initializer_list<int> sections)
{
    setHeaderFields(sections, true, "XTreeView::hideHeaderFields, index $, we have $ items");
}

void XTreeView::showHeaderFields(std::initializer_list<int> sections)
{
    // The first column gets a width of 200 only after the sections were accepted.
    if (setHeaderFields(sections, false, "XTreeView::showHeaderFields, index $, we have $ items"))
        header()->resizeSection(0, 200);
}

void XTreeView::setBackground(QColor color)
{
    // name() yields the form #rrggbb, for instance #ff0000 for red, so an alpha value is lost.
    const QString name = color.name();
    setStyleSheet(replace_variables(
        QStringLiteral(".QTreeView { background: $(BG); }"),
        [&name](const QString &var) { return var == QLatin1String("BG") ? name : var; }));
}

bool XTreeView::event(QEvent *event)
{
    const int type = int(event->type());
    // Relies on the drag and drop types being consecutive in the Qt enum; Drop lies within this
    // range.
    if (type >= int(QEvent::DragEnter) && type <= int(QEvent::DragResponse))
        Logger::logFormatted<DEBUG>("SHIT DRAG n DROP event");
    return QAbstractItemView::event(event);
}

void XTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // A middle click is handled as a double click. For the right button the listeners get the
    // index of the last press, not the one under the pointer at release.
    if (event->button() == Qt::MiddleButton)
        mouseDoubleClickEvent(event);
    else if (event->button() == Qt::RightButton)
        listenerContextMenu.fire(lastPressed);
}

void XTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    Logger::logFormatted<DEBUG>("XTreeView::dragEnterEvent");
    QAbstractItemView::dragEnterEvent(event);
}

void XTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
}

void XTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    Logger::logFormatted<DEBUG>("XTreeView::dragLeaveEvent");
    QAbstractItemView::dragLeaveEvent(event);
}

void XTreeView::dropEvent(QDropEvent *event)
{
    Logger::logFormatted<INFO>("####################################");
    Logger::logFormatted<INFO>("### XTreeView::dropEvent");
    Logger::logFormatted<INFO>("####################################");
    QAbstractItemView::dropEvent(event);
}

void XTreeView::enterEvent(QEvent *event)
{
    QTreeView::enterEvent(event);
    // One listener list serves both directions: true for entering, false for leaving.
    listenerEnterLeave.fire(true);
}

void XTreeView::leaveEvent(QEvent *event)
{
    QTreeView::leaveEvent(event);
    listenerEnterLeave.fire(false);
}

} // namespace orv
