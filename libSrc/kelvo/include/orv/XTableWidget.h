#pragma once

#include <orv/XEventListener.h>
#include <orv/XMouseEvent.h>
#include <orv/kelvo_export.h>

#include <QString>
#include <QTableWidget>

#include <functional>

namespace orv {

// An item-based table with fixed row heights, sort arrows on header items and listener lists
// for clicks, cells and context menus. A table of whole rows takes the keys of a list: Home and
// End go to the first and last row, Shift+F10 and the menu key ask for the current row's menu,
// which opens at that row.
class ORV_KELVO_EXPORT XTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    struct RowCol
    {
        int row = 0;
        int column = 0;
    };

    XTableWidget();
    ~XTableWidget() override;

    XEventListener<std::function<void(int)>> listenerSectionClicked;
    XEventListener<std::function<void(const XTableWidget::RowCol &)>> listenerCellClicked;
    XEventListener<std::function<void(int)>> listenerContextMenuRow;
    XEventListener<std::function<void(const XMouseEvent &)>> listenerMousePress;

    void set_rows_columns(int rows, int columns);
    QTableWidgetItem *setHeader(int column, const QString &text);
    QString getHeader(int column) const;
    // The column's header item shows the down or up arrow, every other one none.
    void set_sort_column(int column, bool down);
    void set_row_height_fixed(int height);
    void stretchLastColum(bool stretch);
    void setStyle_black_white();
    int hoveredRow() const { return rowHovered; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    int rowHovered = -1;
};

} // namespace orv
