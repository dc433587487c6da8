#pragma once

#include <orv/kelvo_export.h>

#include <QStack>

namespace orv {

class XNode;

// One step of the XML editor's undo: a deep copy of the whole tree and the child indices from
// the root down to the element that was selected (empty: the root). The item never deletes
// its snapshot; the stack that holds it does.
struct ORV_KELVO_EXPORT UndoItem
{
    XNode *snapshot = nullptr;
    QStack<int> position;

    UndoItem() = default;
    UndoItem(XNode *tree, const QStack<int> &pos)
        : snapshot(tree)
        , position(pos)
    { }
    UndoItem(const UndoItem &) = default;
    UndoItem &operator=(const UndoItem &) = default;
    UndoItem(UndoItem &&other) noexcept;
    UndoItem &operator=(UndoItem &&other) noexcept;
};

// The XML editor's undo stack. It owns the snapshots it holds and keeps at most maxSteps of
// them: a push beyond that drops the oldest step and deletes its snapshot, so thousands of
// edits never grow memory without bound. Not copyable (two stacks would delete one snapshot).
class ORV_KELVO_EXPORT Undo
{
public:
    static constexpr int maxSteps = 100;

    Undo() = default;
    ~Undo();
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;
    Undo(Undo &&other) noexcept;
    Undo &operator=(Undo &&other) noexcept;

    // Takes over the item's snapshot (a null snapshot is refused and false returned).
    bool push(UndoItem item);
    // The newest step; the caller owns its snapshot afterwards. An empty stack gives an
    // item without snapshot.
    UndoItem pop();
    // Deletes every snapshot and empties the stack.
    void clear();

    int size() const { return static_cast<int>(items.size()); }
    bool isEmpty() const { return items.isEmpty(); }
    // The newest step, still owned by the stack; null snapshot when empty.
    const UndoItem &top() const;

private:
    QStack<UndoItem> items;
};

} // namespace orv
