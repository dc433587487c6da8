#pragma once

#include "prog/GuiNode.h"

#include <QItemDelegate>

namespace orvFinder {

class GModel;

// Whether dropping dragged onto target is refused: onto itself, into its own subtree, or onto
// the menu that already holds it directly.
bool drop_refused(const GNode *dragged, const GNode *target);

// Paints the application tree and marks where a dragged node would land: a menu that takes it
// green with a frame, a refused target red, an application a line above it (the node goes
// before it).
class Tree_DelegateApps : public QItemDelegate
{
    Q_OBJECT

public:
    explicit Tree_DelegateApps(QObject *parent = nullptr);
    ~Tree_DelegateApps() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Written by the editor.
    GNode *dropTarget = nullptr;
    GNode *draggedNode = nullptr;
    GModel *model = nullptr;
};

} // namespace orvFinder
