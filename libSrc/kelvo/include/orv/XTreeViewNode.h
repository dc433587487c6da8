#pragma once

#include <orv/XEventListener.h>
#include <orv/XTreeView.h>

#include <QMetaObject>
#include <QModelIndex>

#include <functional>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QItemSelection;

namespace orv::xtv {

// A tree view over a NodeTreeModel M of nodes N: the view's index events, selection changes and
// drag and drop reach listener lists of nodes. Drags move nodes inside the view only; the view
// never changes the tree itself, the listeners of listenerDrop do.
template<typename M, typename N>
class XTreeViewNode : public XTreeView
{
public:
    using NodeListener = XEventListener<std::function<void(N *)>>;

    explicit XTreeViewNode(M *model = nullptr);
    ~XTreeViewNode() override;

    void setModel(QAbstractItemModel *model) override;
    // Sets the model and forwards its selection changes to listenerSelected/listenerDeselected.
    void set_node_model(M *model);
    M *node_model() const;
    // Makes node the current, selected row and scrolls it into view.
    void select_node(N *node);
    // The node of index; null without a node model.
    N *node_of(const QModelIndex &index) const;

    // These hide the base's index lists of the same names: here they carry nodes.
    NodeListener listenerPressed;
    NodeListener listenerClicked;
    NodeListener listenerDoubleClicked;
    NodeListener listenerActivated;
    NodeListener listenerCollapsed;
    NodeListener listenerExpanded;
    NodeListener listenerContextMenu;
    NodeListener listenerSelected;
    NodeListener listenerDeselected;
    // Also fired by a right-button release, with the row last pressed.
    NodeListener listenerDrop;
    XEventListener<std::function<void()>> listenerDragLeave;
    // Asked once for each new node under a drag; false refuses the drop there.
    std::function<bool(N *)> acceptDropOnNode;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void forward_index(NodeListener &list, const QModelIndex &index);
    void forward_selection(const QItemSelection &selected, const QItemSelection &deselected);

    N *lastDragNode = nullptr;
    bool lastDragAccepted = true;
    QMetaObject::Connection selectionForwarding;
};

} // namespace orv::xtv

#include <orv/inline/XTreeViewNode_inline.h>
