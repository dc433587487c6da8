#pragma once

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QVariant>

#include <functional>
#include <vector>

class QAbstractItemView;

namespace orv::xtv {

// A tree node holding a value of T; it owns its children and destroys them with itself.
template<typename T>
class Node
{
public:
    Node() = default;
    explicit Node(const T &value)
        : data(value)
    { }
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    // The child at row, or null (with an ERROR line) outside 0..count-1.
    Node *child_at(int row) const;
    // The row among the parent's children; 0 for a root, -1 when the parent does not list it.
    int index_of_parent() const;
    bool insert_child(int row, Node *node);
    bool remove_children(int row, int count, bool destroy);
    void add_child(Node *node);
    int count() const { return static_cast<int>(children.size()); }
    // A parentless deep copy.
    Node *clone() const;

    Node *parent = nullptr;
    std::vector<Node *> children;
    T data {};
};

// A one-column item model over a tree of nodes N; it owns the root, whose children are the
// top-level rows. The model takes no drops itself: whoever listens to the view changes the tree.
template<typename N>
class NodeTreeModel : public QAbstractItemModel
{
public:
    explicit NodeTreeModel(QObject *parent = nullptr)
        : QAbstractItemModel(parent)
    { }
    ~NodeTreeModel() override;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    virtual QVariant node_data(N *node, int role) const;
    N *node_from_ModelIndex(const QModelIndex &index) const;
    QModelIndex index_of_node(const N *node) const;
    using QAbstractItemModel::insertRow;
    bool insertRow(N *sibling, N *node, bool after);
    bool append_child(N *parent, N *node);
    void remove_node(QAbstractItemView *view, N *node, bool destroy);
    void set_root_node(N *root);
    void update_node(N *node);
    N *root_node() const { return nRoot; }

    std::function<QVariant(N *, int role)> dataFunction;

protected:
    N *nRoot = nullptr;

private:
    QModelIndex search(const QModelIndex &parent, const N *node) const;
};

} // namespace orv::xtv

#include <orv/inline/NodeTreeModel_inline.h>
