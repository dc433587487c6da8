#pragma once

#include <orv/XEventListener.h>
#include <orv/XHeaderView.h>
#include <orv/XPanel.h>
#include <orv/XTableView.h>
#include <orv/kelvo_export.h>

#include <QModelIndex>

#include <functional>
#include <vector>

namespace orv {

// A table over a QStandardItemModel with the framework's header: clicks on sortable titles reach
// listenerHeaderClicked, the owner sorts and calls setSortColum. Rows keep a fixed height. A table
// of whole rows takes the keys of a list: Home and End go to the first and last row, Shift+F10 and
// the menu key ask for the current row's menu, which opens at that row.
class ORV_KELVO_EXPORT XTableViewClassic : public XTableView
{
    Q_OBJECT

public:
    XTableViewClassic();
    ~XTableViewClassic() override;

    XEventListener<std::function<void(int)>> listenerHeaderClicked;
    // Exactly one row is selected after a change.
    XEventListener<std::function<void(int)>> listenerRowSelected;
    XEventListener<std::function<void(int)>> listenerRowEntered;
    XEventListener<std::function<void(int)>> listenerContextMenuRow;
    XEventListener<std::function<void(const QModelIndex &)>> listenerEntered;
    XEventListener<std::function<void(const QModelIndex &)>> listenerDoubleClicked;

    XTableViewClassic *set_args(bool rowSelection, XGrowable growable);
    void setModel(QAbstractItemModel *model) override;
    // Needs a QStandardItemModel; the table gets a new header with these titles.
    void setHeaderLabelsExt(const std::vector<XHeaderView::Label> &labels);
    // The header when it is the framework's; else a spare one, with ERROR lines.
    XHeaderView &header();
    const XHeaderView &header() const;
    void setSortColum(int column, XHeaderView::SORT::Sorting sorting);
    void setRowHeight(unsigned height) { rowHeightDefault = height; }
    unsigned rowHeight() const { return rowHeightDefault; }
    using QTableView::rowHeight;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    unsigned rowHeightDefault = 20;
    bool flagSelectionConnected = false;
};

} // namespace orv
