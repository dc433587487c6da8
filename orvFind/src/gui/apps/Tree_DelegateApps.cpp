/*
 * Decides whether a dragged node may land on a target, and paints that verdict over the target's
 * row once the base class has drawn it. The pointers it compares are set on the delegate from
 * outside.
 */
#include "gui/apps/Tree_DelegateApps.h"

#include "prog/GModel.h"

#include <orv/XTools.h>

#include <QPainter>
#include <QPen>

namespace orvFinder {

bool drop_refused(const GNode *dragged, const GNode *target)
{
    // A dragged node without a parent, such as the root, is refused as well.
    if (!dragged || !target || !dragged->parent)
        return true;
    for (const GNode *n = target; n; n = n->parent)
        if (n == dragged)
            return true;
    // Only the direct parent is refused here; an application inside the same menu stays a valid
    // target, which permits reordering.
    return dragged->parent == target;
}

Tree_DelegateApps::Tree_DelegateApps(QObject *parent)
    : QItemDelegate(parent)
{ }

Tree_DelegateApps::~Tree_DelegateApps() = default;

void Tree_DelegateApps::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QItemDelegate::paint(painter, option, index);
    if (!model || !dropTarget || model->node_from_ModelIndex(index) != dropTarget)
        return;
    const QColor line = orv::XTools::isOrvStyleDark() ? Qt::white : Qt::black;
    const QRect rect = option.rect;
    painter->save();
    // Refusal is tested first, so it overrides the other marks; a separator that is not refused
    // gets none.
    if (draggedNode && drop_refused(draggedNode, dropTarget)) {
        painter->fillRect(rect, QColor(255, 0, 0, 150));
    } else if (isMenu(dropTarget)) {
        painter->setPen(QPen(line, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawRect(rect);
        painter->fillRect(rect, QColor(0, 255, 0, 150));
    } else if (isOpenWith(dropTarget)) {
        painter->setPen(QPen(line, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawLine(rect.topLeft(), rect.topRight());
    }
    painter->restore();
}

} // namespace orvFinder
