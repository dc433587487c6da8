#pragma once

#include <orv/kelvo_export.h>

#include <QModelIndex>

class QAbstractItemModel;

namespace orv {

// Debug dump of an item model into the log.
class ORV_KELVO_EXPORT QModelHelper
{
public:
    QModelHelper() = delete;

    // The display texts of column 0 below parent, depth first, four more blanks per level.
    static void dump(uint space, QAbstractItemModel *model, QModelIndex parent = QModelIndex());
};

} // namespace orv
