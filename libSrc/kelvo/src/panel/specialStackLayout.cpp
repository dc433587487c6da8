/*
 * A stacked layout that shows all its children at once, each with its own alignment and pixel
 * offset, as for overlays on a base widget. The alignment is kept in the layout item, the offset
 * as a dynamic property of the widget. place_children reads both and computes each rectangle; it
 * runs after an add, a new offset or a changed layout rectangle.
 */
#include <orv/specialStackLayout.h>

#include <orv/FailureChecks.h>

#include <QVariant>
#include <QWidget>

namespace orv {

namespace {

const char *const offsetProperty = "daOffset";
const char *const sourceName = "specialStackLayout";

} // namespace

specialStackLayout::specialStackLayout(QWidget *parent)
    : QStackedLayout(parent)
{
    setStackingMode(QStackedLayout::StackAll);
}

int specialStackLayout::add(QWidget *widget, Qt::Alignment alignment, const QPoint &offset)
{
    widget->setAttribute(Qt::WA_AlwaysStackOnTop);
    const int index = insertWidget(count(), widget);
    if (index < 0)
        return index;
    if (QLayoutItem *item = itemAt(index))
        item->setAlignment(alignment);
    // Alignment and offset have to be stored before place_children, which reads them back for
    // every child.
    widget->setProperty(offsetProperty, offset);
    place_children();
    return index;
}

// A widget that is not in the layout changes nothing.
void specialStackLayout::set_alignment(QWidget *widget, Qt::Alignment alignment)
{
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (!item)
            nullPointerHandling(sourceName, __LINE__, QStringLiteral("item == NULL"));
        if (item->widget() == widget) {
            item->setAlignment(alignment);
            return;
        }
    }
}

void specialStackLayout::set_offset(QWidget *widget, const QPoint &offset)
{
    widget->setProperty(offsetProperty, offset);
    // Called directly, because setGeometry returns early as long as the layout's rectangle is the
    // same.
    place_children();
}

void specialStackLayout::setGeometry(const QRect &rect)
{
    if (rect == geometry())
        return;
    // The layout's own rectangle only: the stacked layout would give every child all of it.
    QLayout::setGeometry(rect);
    place_children();
}

void specialStackLayout::place_children()
{
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (!item)
            nullPointerHandling(sourceName, __LINE__, QStringLiteral("item == NULL"));
        QWidget *widget = item->widget();
        if (!widget)
            nullPointerHandling(sourceName, __LINE__, QStringLiteral("widget == NULL"));

        // A child with WA_LayoutOnEntireRect ignores the layout's contents margins.
        const QRect area =
            widget->testAttribute(Qt::WA_LayoutOnEntireRect) ? geometry() : contentsRect();
        // A plain widget's size hint is invalid (-1 x -1); expanding it to the minimum size gives
        // at least 0 x 0.
        const QSize size =
            widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
        QRect r(area.topLeft(), size);

        const QVariant stored = widget->property(offsetProperty);
        // A child that did not come in through add has no stored offset and gets none.
        const QPoint offset = stored.isValid() ? stored.toPoint() : QPoint(0, 0);
        const int ox = offset.x();
        const int oy = offset.y();

        // The offset is taken off the room available: in an area 200 wide with offset 30, an
        // expanding child or one with a hint of 250 becomes 170 wide and, aligned left, ends at
        // the area's edge.
        const Qt::Orientations expanding = widget->sizePolicy().expandingDirections();
        if ((expanding & Qt::Horizontal) || r.width() > area.width() - ox)
            r.setWidth(area.width() - ox);
        if ((expanding & Qt::Vertical) || r.height() > area.height() - oy)
            r.setHeight(area.height() - oy);

        // Alignment comes first and the offset is added to it: a child 80 wide, centred in 200,
        // starts at 60, and with offset 30 at 90. Without a matching flag the child goes left or
        // top.
        const Qt::Alignment alignment = item->alignment();
        if (area.width() > r.width() - ox) {
            if (alignment & Qt::AlignRight)
                r.moveRight(area.right());
            else if (alignment & Qt::AlignHCenter)
                r.moveLeft(area.x() + (area.width() - r.width()) / 2);
            else
                r.moveLeft(area.left());
        }
        if (area.height() > r.height() - oy) {
            if (alignment & Qt::AlignBottom)
                r.moveBottom(area.bottom());
            else if (alignment & Qt::AlignVCenter)
                r.moveTop(area.y() + (area.height() - r.height()) / 2);
            else
                r.moveTop(area.top());
        }
        if (ox != 0 || oy != 0)
            r.translate(ox, oy);

        widget->setGeometry(r);
        // Raising in index order puts later children above earlier ones.
        if (widget->testAttribute(Qt::WA_AlwaysStackOnTop))
            widget->raise();
    }
}

} // namespace orv
