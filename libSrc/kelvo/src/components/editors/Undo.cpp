/*
 * Keeps a bounded stack of undo steps. Undo owns the snapshots on its stack and deletes them by
 * hand, so each pointer may have only one holder: moving an item empties its source, and pop
 * passes the snapshot on to the caller.
 */
#include <orv/Undo.h>

#include <orv/XNode.h>

#include <utility>

namespace orv {

UndoItem::UndoItem(UndoItem &&other) noexcept
    : snapshot(std::exchange(other.snapshot, nullptr))
    , position(std::move(other.position))
{
    other.position.clear();
}

UndoItem &UndoItem::operator=(UndoItem &&other) noexcept
{
    if (this != &other) {
        snapshot = std::exchange(other.snapshot, nullptr);
        position = std::move(other.position);
        other.position.clear();
    }
    return *this;
}

Undo::~Undo()
{
    clear();
}

Undo::Undo(Undo &&other) noexcept
    : items(std::move(other.items))
{
    other.items.clear();
}

Undo &Undo::operator=(Undo &&other) noexcept
{
    if (this != &other) {
        clear();
        items = std::move(other.items);
        other.items.clear();
    }
    return *this;
}

bool Undo::push(UndoItem item)
{
    // An item without a snapshot is refused before any old step is dropped.
    if (item.snapshot == nullptr)
        return false;
    // The oldest step sits at the bottom of the stack.
    while (items.size() >= maxSteps) {
        // The snapshot must be deleted first; afterwards the pointer is gone with the item.
        delete items.first().snapshot;
        items.removeFirst();
    }
    items.push(std::move(item));
    return true;
}

UndoItem Undo::pop()
{
    if (items.isEmpty())
        return UndoItem();
    return items.pop();
}

void Undo::clear()
{
    while (!items.isEmpty())
        delete items.pop().snapshot;
}

const UndoItem &Undo::top() const
{
    static const UndoItem empty;
    return items.isEmpty() ? empty : items.top();
}

} // namespace orv
