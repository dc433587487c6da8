/*
 * Logs the first column of an item model as an indented tree, for debugging. dump handles a null
 * model and starts the walk, and dumpChildren keeps its own stack of levels, logging each row
 * before its children.
 */
#include <orv/QModelHelper.h>

#include <orv/Logger.h>
#include <orv/QtToString.h>

#include <QAbstractItemModel>

#include <vector>

namespace orv {

namespace {

// Depth first without recursion, so a deep tree cannot exhaust the stack.
void dumpChildren(QAbstractItemModel *model, const QModelIndex &top, uint space)
{
    struct Level
    {
        QModelIndex parent;
        int row;
        uint space;
    };
    std::vector<Level> stack {{top, 0, space}};
    while (!stack.empty()) {
        Level &level = stack.back();
        // Asked again every row: the model may change while it is walked.
        if (level.row >= model->rowCount(level.parent)) {
            stack.pop_back();
            continue;
        }
        // The row is advanced before any push, so the walk resumes at the next sibling once the
        // children are done.
        const QModelIndex index = model->index(level.row++, 0, level.parent);
        Logger::logFormatted<DEBUG>(level.space, "name: '$'",
                                    qt::toString(index.data(Qt::DisplayRole)));
        if (index.isValid() && model->hasChildren(index)) {
            // Copied first, since push_back may move the stack's storage and leave level dangling.
            const uint deeper = level.space + 4;
            stack.push_back({index, 0, deeper});
        }
    }
}

} // namespace

void QModelHelper::dump(uint space, QAbstractItemModel *model, QModelIndex parent)
{
    Logger::logFormatted<DEBUG>(0u, "QModelHelper::dumpAbstractModel");
    if (!model) {
        Logger::logFormatted<DEBUG>(0u, "QModelHelper::dumpAbstractModel, model == nullptr");
        return;
    }
    // With space 0, top rows are indented by 4 and their children by 8.
    dumpChildren(model, parent, space + 4);
    Logger::logFormatted<DEBUG>(0u, "QModelHelper::~dumpAbstractModel");
}

} // namespace orv
