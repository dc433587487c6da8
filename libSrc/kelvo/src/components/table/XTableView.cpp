/*
 * A QTableView created without a parent, used as base by XTableViewClassic.
 */
#include <orv/XTableView.h>

namespace orv {

XTableView::XTableView()
    : QTableView(nullptr)
{ }

XTableView::~XTableView() = default;

} // namespace orv
