/*
 * Translates the index events of a tree view into events that carry the model's own node pointers,
 * and runs drag and drop on nodes. M maps an index to a node and back; forward_index is the shared
 * path from index to listener, and it stays silent when no node is found. During a drag,
 * dragMoveEvent decides whether the node under the pointer takes the drop, and dropEvent hands
 * that node to listenerDrop. The model is not asked to move anything, so the listeners have to do
 * it.
 */
#pragma once

// Template bodies of orv/XTreeViewNode.h.

#include <orv/Logger.h>

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>

namespace orv::xtv {

template<typename M, typename N>
XTreeViewNode<M, N>::XTreeViewNode(M *model)
    : XTreeView(nullptr)
{
    // The qualified name is the base's list, which passes indexes; the plain name inside the
    // lambda is this class's list, which passes nodes. The same holds for the registrations below.
    XTreeView::listenerPressed += [this](const QModelIndex &i) {
        forward_index(listenerPressed, i);
    };
    XTreeView::listenerClicked += [this](const QModelIndex &i) {
        forward_index(listenerClicked, i);
    };
    XTreeView::listenerDoubleClicked += [this](const QModelIndex &i) {
        forward_index(listenerDoubleClicked, i);
    };
    XTreeView::listenerActivated += [this](const QModelIndex &i) {
        forward_index(listenerActivated, i);
    };
    XTreeView::listenerCollapsed += [this](const QModelIndex &i) {
        forward_index(listenerCollapsed, i);
    };
    XTreeView::listenerExpanded += [this](const QModelIndex &i) {
        forward_index(listenerExpanded, i);
    };
    XTreeView::listenerContextMenu += [this](const QModelIndex &i) {
        forward_index(listenerContextMenu, i);
        forward_index(listenerDrop, i);
    };
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setDefaultDropAction(Qt::MoveAction);
    if (model)
        set_node_model(model);
}

template<typename M, typename N>
XTreeViewNode<M, N>::~XTreeViewNode()
{
    // Left alone, the connection would last until QObject's destructor, when this class's
    // listeners are already gone.
    QObject::disconnect(selectionForwarding);
}

// Sets the model only. Selection events reach the node listeners through the connection that
// set_node_model makes, so a node model should be set there.
template<typename M, typename N>
void XTreeViewNode<M, N>::setModel(QAbstractItemModel *model)
{
    XTreeView::setModel(model);
}

template<typename M, typename N>
void XTreeViewNode<M, N>::set_node_model(M *model)
{
    Logger::logFormatted<DEBUG>("XTreeViewNode_inline::set_node_model");
    setModel(model);
    // Qt gives the view a new selection model with each setModel, so the connection to the former
    // one is dropped and a new one made, in this order after setModel.
    QObject::disconnect(selectionForwarding);
    if (QItemSelectionModel *selection = selectionModel())
        selectionForwarding = QObject::connect(
            selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &s, const QItemSelection &d) { forward_selection(s, d); });
}

template<typename M, typename N>
M *XTreeViewNode<M, N>::node_model() const
{
    // Null when the view has no model or one of another type, a proxy for instance; node_of then
    // finds no node and no node listener fires.
    return dynamic_cast<M *>(model());
}

template<typename M, typename N>
N *XTreeViewNode<M, N>::node_of(const QModelIndex &index) const
{
    const M *m = node_model();
    return m ? m->node_from_ModelIndex(index) : nullptr;
}

template<typename M, typename N>
void XTreeViewNode<M, N>::select_node(N *node)
{
    Logger::logFormatted<DEBUG>("XTreeViewNode_inline::select_node");
    if (!node) {
        Logger::logFormatted<ERROR>("XTreeViewNode_inline::select_node, n == nullptr");
        return;
    }
    // The index is looked up before the selection is touched, so a node the model does not know
    // leaves the present selection as it was.
    const M *m = node_model();
    const QModelIndex mi = m ? m->index_of_node(node) : QModelIndex();
    if (!mi.isValid()) {
        Logger::logFormatted<ERROR>("XTreeViewNode_inline::select_node, !mi.isValid()");
        return;
    }
    clearSelection();
    if (QItemSelectionModel *selection = selectionModel())
        selection->setCurrentIndex(mi,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(mi, QAbstractItemView::EnsureVisible);
}

template<typename M, typename N>
void XTreeViewNode<M, N>::forward_index(NodeListener &list, const QModelIndex &index)
{
    if (N *node = node_of(index))
        list.fire(node);
}

// Passes on one node for each side of the change, taken from the first index. Selecting a row of
// three columns gives three indexes but a single call. The deselected node is told first, so
// listeners can let go of the old node before they receive the new one.
template<typename M, typename N>
void XTreeViewNode<M, N>::forward_selection(const QItemSelection &selected,
                                            const QItemSelection &deselected)
{
    const QModelIndexList gone = deselected.indexes();
    if (!gone.isEmpty() && gone.first().isValid())
        forward_index(listenerDeselected, gone.first());
    const QModelIndexList chosen = selected.indexes();
    if (!chosen.isEmpty())
        forward_index(listenerSelected, chosen.first());
}

template<typename M, typename N>
void XTreeViewNode<M, N>::startDrag(Qt::DropActions supportedActions)
{
    Logger::logFormatted<DEBUG>("XTreeViewNode_inline::startDrag");
    // The item view's own drag removes the dragged rows from the model after a move; here the
    // drop listeners move the node, so the rows must stay.
    QModelIndexList indexes;
    // Rows the model does not mark as draggable are left out; when none remain, no drag starts.
    for (const QModelIndex &index : selectedIndexes())
        if (model()->flags(index) & Qt::ItemIsDragEnabled)
            indexes << index;
    if (indexes.isEmpty())
        return;
    QMimeData *mime = model()->mimeData(indexes);
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The result of exec is not used, so even a drag that ends as a move removes no rows here. The
    // QDrag owns the mime data.
    drag->exec(supportedActions, defaultDropAction());
}

template<typename M, typename N>
void XTreeViewNode<M, N>::dragEnterEvent(QDragEnterEvent *event)
{
    Logger::logFormatted<DEBUG>("XTreeViewNode_inline::dragEnterEvent");
    // Forgetting the last node makes the first move over a node ask acceptDropOnNode afresh.
    lastDragNode = nullptr;
    lastDragAccepted = true;
    setState(QAbstractItemView::DraggingState);
    // Qt sends the move events of a drag only after its enter event was accepted, so everything is
    // accepted here and the choice is left to dragMoveEvent.
    event->acceptProposedAction();
}

template<typename M, typename N>
void XTreeViewNode<M, N>::dragMoveEvent(QDragMoveEvent *event)
{
    // The base scrolls near the edges; whether the drop is taken is decided here, since the
    // model takes no drops of its own.
    XTreeView::dragMoveEvent(event);
    N *node = node_of(indexAt(event->pos()));
    // Without a predicate every node takes drops. With one, the answer is kept while the pointer
    // stays on the same node: moving over A, A, empty space, A asks at the first and the last
    // step, since empty space resets lastDragNode.
    if (!acceptDropOnNode)
        lastDragAccepted = true;
    else if (node && node != lastDragNode)
        lastDragAccepted = acceptDropOnNode(node);
    lastDragNode = node;
    // Empty space is refused even while the kept answer is true.
    if (lastDragAccepted && node)
        event->acceptProposedAction();
    else
        event->ignore();
    viewport()->update();
}

template<typename M, typename N>
void XTreeViewNode<M, N>::dragLeaveEvent(QDragLeaveEvent *event)
{
    Logger::logFormatted<DEBUG>("XTreeViewNode_inline::dragLeaveEvent");
    event->accept();
    XTreeView::dragLeaveEvent(event);
    lastDragNode = nullptr;
    listenerDragLeave.fire();
}

template<typename M, typename N>
void XTreeViewNode<M, N>::dropEvent(QDropEvent *event)
{
    Logger::logFormatted<DEBUG>(
        "XTreeViewNode_inline::dropEvent, pos:$ , *********************",
        QStringLiteral("%1,%2").arg(event->pos().x()).arg(event->pos().y()));
    // A copy answer tells the drag's source that nothing moved through the model.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base's dropEvent is not called, so its tidying is done here; otherwise the view would
    // stay in its dragging state and could go on scrolling. It comes before the listeners run,
    // since they may change the model.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    lastDragNode = nullptr;
    N *node = node_of(indexAt(event->pos()));
    // A drop on empty space ends the drag without telling anyone.
    if (node) {
        Logger::logFormatted<DEBUG>("XTreeViewNode_inline::dropEvent - before fireType");
        listenerDrop.fire(node);
        Logger::logFormatted<DEBUG>("XTreeViewNode_inline::dropEvent - after fireType");
    }
}

} // namespace orv::xtv
