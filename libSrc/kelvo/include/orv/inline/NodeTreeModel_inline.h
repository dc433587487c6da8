/*
 * Keeps a tree of owned nodes and presents it to Qt views as an item model. Each index carries a
 * raw node pointer, and the invalid index stands for the hidden root, so the lookups turn an index
 * into a node by a cast but have to search the tree to turn a node into an index. Node functions
 * change only the child lists; the model's functions wrap them in Qt's begin/end calls, so a tree
 * that is on show must be changed through the model. The model owns the root, and each node owns
 * its children.
 */
#pragma once

// Template bodies of orv/NodeTreeModel.h.

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QAbstractItemView>

#include <algorithm>

namespace orv::xtv {

// ---------------------------------------------------------------- Node

template<typename T>
Node<T>::~Node()
{
    // Deletes the whole subtree. The node does not leave its parent's list, so an attached node
    // must go through remove_children, or the parent would delete it again.
    for (Node *child : children)
        delete child;
}

template<typename T>
Node<T> *Node<T>::child_at(int row) const
{
    if (row < 0 || row >= count()) {
        Logger::logFormatted<ERROR>("Node::child_at, row:$ ... out of bounds!", row);
        return nullptr;
    }
    return children[static_cast<std::size_t>(row)];
}

// The node's row in its parent's list, found by a linear scan. A node without a parent gives 0; -1
// means that the parent's list does not hold it.
template<typename T>
int Node<T>::index_of_parent() const
{
    if (!parent)
        return 0;
    const auto &siblings = parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) {
        Logger::logFormatted<ERROR>("Node::index_of_parent, NOT FOUND ?");
        return -1;
    }
    return static_cast<int>(it - siblings.begin());
}

// A row equal to count() appends. The node must not hang under another parent: that list is not
// touched, and both parents would delete the node.
template<typename T>
bool Node<T>::insert_child(int row, Node *node)
{
    if (!node || row < 0 || row > count())
        return false;
    children.insert(children.begin() + row, node);
    node->parent = this;
    return true;
}

template<typename T>
bool Node<T>::remove_children(int row, int n, bool destroy)
{
    // With 5 children, row 3 and n 2 pass (3 + 2 = 5), while n 3 is refused and nothing changes.
    if (row < 0 || n < 0 || row + n > count())
        return false;
    const auto first = children.begin() + row;
    // Without destroy the nodes live on with no parent, and the caller has to keep or delete them.
    for (auto it = first; it != first + n; ++it) {
        if (destroy)
            delete *it;
        else
            (*it)->parent = nullptr;
    }
    children.erase(first, first + n);
    return true;
}

template<typename T>
void Node<T>::add_child(Node *node)
{
    if (!node)
        return;
    children.push_back(node);
    node->parent = this;
}

// Copies the subtree depth first; add_child links each copied child to its copied parent, so no
// node is shared with the source.
template<typename T>
Node<T> *Node<T>::clone() const
{
    auto *copy = new Node(data);
    for (const Node *child : children)
        copy->add_child(child->clone());
    return copy;
}

// ---------------------------------------------------------------- NodeTreeModel

template<typename N>
NodeTreeModel<N>::~NodeTreeModel()
{
    delete nRoot;
}

template<typename N>
QModelIndex NodeTreeModel<N>::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks against rowCount and columnCount, so child_at is asked only for existing
    // rows and column 0.
    if (!nRoot || !hasIndex(row, column, parent))
        return QModelIndex();
    N *nParent = node_from_ModelIndex(parent);
    if (!nParent)
        nullPointerHandling(__FILE__, __LINE__, "nParent == NULL");
    N *child = static_cast<N *>(nParent->child_at(row));
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

template<typename N>
QModelIndex NodeTreeModel<N>::parent(const QModelIndex &index) const
{
    if (!nRoot) {
        Logger::logFormatted<ERROR>("NodeTreeModel_inline::parent, nRoot == nullptr");
        return QModelIndex();
    }
    if (!index.isValid()) {
        Logger::logFormatted<ERROR>("NodeTreeModel::parent - index invalid ?");
        return QModelIndex();
    }
    N *node = node_from_ModelIndex(index);
    N *nParent = node ? static_cast<N *>(node->parent) : nullptr;
    // Children of the hidden root are the view's top-level rows, and Qt expects an invalid parent
    // for those.
    if (!nParent || nParent == nRoot)
        return QModelIndex();
    // The row wanted is the parent's own place among its siblings, not that of the index passed
    // in.
    int row = nParent->index_of_parent();
    if (row == -1) {
        Logger::logFormatted<DEBUG>("NodeTreeModel_inline::parent - iPos == -1");
        row = 0;
    }
    return createIndex(row, 0, nParent);
}

template<typename N>
int NodeTreeModel<N>::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (!nRoot || parent.column() > 0)
        return 0;
    N *node = node_from_ModelIndex(parent);
    if (!node) {
        Logger::logFormatted<ERROR>("NodeTreeModel::rowCount, parentItem == nullptr ?");
        return 0;
    }
    return node->count();
}

template<typename N>
int NodeTreeModel<N>::columnCount(const QModelIndex &) const
{
    return 1;
}

template<typename N>
QVariant NodeTreeModel<N>::data(const QModelIndex &index, int role) const
{
    // The hidden root has no data of its own (item views ask the invalid index for none).
    if (!index.isValid())
        return QVariant();
    return node_data(node_from_ModelIndex(index), role);
}

template<typename N>
Qt::ItemFlags NodeTreeModel<N>::flags(const QModelIndex &index) const
{
    // Below the last row a drop lands on the hidden root.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
}

template<typename N>
bool NodeTreeModel<N>::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!nRoot)
        nullPointerHandling(__FILE__, __LINE__, "nRoot == NULL");
    N *nParent = node_from_ModelIndex(parent);
    if (!nParent || row < 0 || count < 0 || row + count > nParent->count())
        return false;
    // Removing 0 rows succeeds without signals; beginRemoveRows would otherwise get a last row
    // before the first.
    if (count >= 1) {
        beginRemoveRows(parent, row, row + count - 1);
        nParent->remove_children(row, count, true);
        endRemoveRows();
    }
    return true;
}

template<typename N>
QVariant NodeTreeModel<N>::node_data(N *node, int role) const
{
    if (dataFunction)
        return dataFunction(node, role);
    return QVariant(QStringLiteral("DATA"));
}

template<typename N>
N *NodeTreeModel<N>::node_from_ModelIndex(const QModelIndex &index) const
{
    if (!nRoot) {
        Logger::logFormatted<ERROR>("NodeTreeModel_inline::node_from_ModelIndex, nRoot == nullptr");
        return nullptr;
    }
    // Mapping the invalid index to the root lets rowCount, index and removeRows treat top-level
    // rows like any others.
    if (!index.isValid() || !index.internalPointer())
        return nRoot;
    return static_cast<N *>(index.internalPointer());
}

// Depth-first search in row order: row 0 and everything below it come before row 1. The cost grows
// with the number of nodes passed before the hit.
template<typename N>
QModelIndex NodeTreeModel<N>::search(const QModelIndex &parent, const N *node) const
{
    const int rows = rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex idx = index(r, 0, parent);
        if (node_from_ModelIndex(idx) == node)
            return idx;
        const QModelIndex below = search(idx, node);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// An invalid index is the answer for null, for the root and for a node that is not in the tree.
template<typename N>
QModelIndex NodeTreeModel<N>::index_of_node(const N *node) const
{
    if (!nRoot)
        nullPointerHandling(__FILE__, __LINE__, "nRoot == NULL");
    if (!node || node == nRoot)
        return QModelIndex();
    return search(QModelIndex(), node);
}

template<typename N>
bool NodeTreeModel<N>::insertRow(N *sibling, N *node, bool after)
{
    if (!nRoot)
        nullPointerHandling(__FILE__, __LINE__, "nRoot == NULL");
    if (!sibling || !node || !sibling->parent)
        return false;
    int row = sibling->index_of_parent();
    if (row == -1) {
        Logger::logFormatted<ERROR>("NodeTreeModel_inline::insertRow, iPos == -1");
        return false;
    }
    // With the sibling at row 2, the new node goes to row 2, or to row 3 with after. The row has
    // to be final before beginInsertRows announces it.
    if (after)
        ++row;
    N *nParent = static_cast<N *>(sibling->parent);
    beginInsertRows(index_of_node(nParent), row, row);
    const bool inserted = nParent->insert_child(row, node);
    endInsertRows();
    return inserted;
}

template<typename N>
bool NodeTreeModel<N>::append_child(N *parent, N *node)
{
    if (!nRoot)
        nullPointerHandling(__FILE__, __LINE__, "nRoot == NULL");
    if (!parent || !node)
        return false;
    // Read before the node is added: the old count is the new node's row.
    const int row = parent->count();
    beginInsertRows(index_of_node(parent), row, row);
    parent->add_child(node);
    endInsertRows();
    return true;
}

template<typename N>
void NodeTreeModel<N>::remove_node(QAbstractItemView *view, N *node, bool destroy)
{
    if (!node || !node->parent || !view || !view->model())
        return;
    if (!nRoot)
        nullPointerHandling(__FILE__, __LINE__, "nRoot == NULL");
    const int row = node->index_of_parent();
    if (row == -1) {
        Logger::logFormatted<ERROR>("NodeTreeModel_inline::remove_node, row == -1");
        return;
    }
    N *nParent = static_cast<N *>(node->parent);
    // The parent's index and the row are worked out while the node is still attached; after
    // remove_children neither could be found from it.
    beginRemoveRows(index_of_node(nParent), row, row);
    nParent->remove_children(row, 1, destroy);
    endRemoveRows();
}

template<typename N>
void NodeTreeModel<N>::set_root_node(N *root)
{
    Logger::logFormatted<DEBUG>(root ? "NodeTreeModel_inline::set_root_node <ROOT>"
                                     : "NodeTreeModel_inline::set_root_node <nullptr>");
    // The reset brackets the deletion because existing indexes hold pointers into the old tree;
    // endResetModel makes views drop them and read anew.
    beginResetModel();
    // Setting the same root again keeps the tree and only resets the views.
    if (root != nRoot)
        delete nRoot;
    nRoot = root;
    endResetModel();
}

template<typename N>
void NodeTreeModel<N>::update_node(N *node)
{
    const QModelIndex idx = index_of_node(node);
    // The root has no valid index, so updating it signals nothing.
    if (idx.isValid())
        emit dataChanged(idx, idx);
}

} // namespace orv::xtv
