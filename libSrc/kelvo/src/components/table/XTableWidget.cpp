/*
 * Turns a QTableWidget's signals and events into calls on the widget's own listeners, and gives
 * headers, sort arrows and row heights short setters. The constructor connects header clicks, cell
 * clicks and context-menu requests; mouse presses reach their listener through an override, and
 * mouse moves keep rowHovered current. Keyboard handling by rows is left to the rowKeys helpers,
 * which event, keyPressEvent, moveCursor and selectionCommand consult before or around the base
 * class.
 */
#include <orv/XTableWidget.h>

#include "RowKeys_p.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

namespace orv {

XTableWidget::XTableWidget()
    : QTableWidget(nullptr)
{
    QHeaderView *hvHorz = horizontalHeader();
    if (hvHorz == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("hvHorz == NULL"));
    connect(hvHorz, &QHeaderView::sectionClicked, this, [this, hvHorz](int section) {
        if (section >= 0 && section < hvHorz->count())
            listenerSectionClicked.fire(section);
        else
            Logger::logFormatted<TEST>("XTableWidget::XTableWidget, colums:$, logicalIndex:$",
                                       hvHorz->count(), section);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A cell that was never given an item reports no click, even though the table emits the
        // signal for it.
        if (item(row, column) != nullptr && listenerCellClicked.isEnabled())
            listenerCellClicked.fire(RowCol {row, column});
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is ignored: listeners get the current row, which is -1 while no cell is
    // current.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &) { listenerContextMenuRow.fire(currentRow()); });
    QHeaderView *hvVert = verticalHeader();
    if (hvVert == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("hvVert == NULL"));
    hvVert->hide();
    setAttribute(Qt::WA_MouseTracking);
    // Without tracking, moves arrive only while a button is held, and rowHovered would follow
    // drags alone.
    setMouseTracking(true);
}

XTableWidget::~XTableWidget() = default;

void XTableWidget::set_rows_columns(int rows, int columns)
{
    // Shrinking either count deletes the items in the rows or columns cut off.
    setRowCount(rows);
    setColumnCount(columns);
}

// The column must exist already, so set_rows_columns comes first. The table owns the item; a
// replaced header item takes its sort arrow with it.
QTableWidgetItem *XTableWidget::setHeader(int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    setHorizontalHeaderItem(column, item);
    return item;
}

QString XTableWidget::getHeader(int column) const
{
    const QTableWidgetItem *item = horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

// Only marks the header, the rows are not sorted here. A column that matches no section, such as
// -1, clears the arrows.
void XTableWidget::set_sort_column(int column, bool down)
{
    QHeaderView *hvHorz = horizontalHeader();
    if (hvHorz == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("hvHorz == NULL"));
    // Built once and kept to the end of the process: icons must not outlive the application
    // object in a static destructor.
    static const QIcon *iconDown = new QIcon(QStringLiteral(":/res/icons/arrow-down.png"));
    static const QIcon *iconUp = new QIcon(QStringLiteral(":/res/icons/arrow-up.png"));
    static const QIcon *iconNone = new QIcon();
    for (int section = 0; section < hvHorz->count(); ++section) {
        QTableWidgetItem *item = horizontalHeaderItem(section);
        if (item == nullptr)
            continue;
        if (section == column)
            item->setIcon(down ? *iconDown : *iconUp);
        else
            item->setIcon(*iconNone);
    }
}

void XTableWidget::set_row_height_fixed(int height)
{
    QHeaderView *vh = verticalHeader();
    if (vh == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("vh == NULL"));
    // The hidden vertical header still governs row heights; Fixed keeps contents and user from
    // changing them.
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(height);
}

void XTableWidget::stretchLastColum(bool stretch)
{
    horizontalHeader()->setStretchLastSection(stretch);
}

void XTableWidget::setStyle_black_white()
{
    setStyleSheet(QStringLiteral(
        "QTableView::item:selected { color:white; background:#000000; font-weight:900; }"
        "QTableCornerButton::section { background-color:#232326; }"
        "QHeaderView::section { color:white; background-color:#232326; }"));
}

void XTableWidget::mouseMoveEvent(QMouseEvent *event)
{
    QAbstractItemView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    // Over empty space the index is invalid and rowHovered keeps the last row it had.
    if (index.isValid())
        rowHovered = index.row();
}

void XTableWidget::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so listeners already see the selection and current cell that the
    // press made.
    QAbstractItemView::mousePressEvent(event);
    if (listenerMousePress.isEnabled())
        listenerMousePress.fire(XMouseEvent(this, event));
}

bool XTableWidget::event(QEvent *event)
{
    // The result needs its name: a discarded temporary would be gone before the base class handles
    // the event.
    const auto atRow = rowKeys::menuAtRow(*this, event);
    return QTableWidget::event(event);
}

void XTableWidget::keyPressEvent(QKeyEvent *event)
{
    if (rowKeys::askForMenu(*this, event))
        return;
    // Lives until the base class has handled the key; keys taken as a menu request return before
    // it is made.
    const rowKeys::PlainSelection plain;
    QTableWidget::keyPressEvent(event);
}

QModelIndex XTableWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End are singled out because QTableView reads Control with them as a jump to the
    // table's first or last row.
    const bool homeOrEnd = action == MoveHome || action == MoveEnd;
    return QTableWidget::moveCursor(action, rowKeys::moveModifiers(*this, homeOrEnd, modifiers));
}

QItemSelectionModel::SelectionFlags XTableWidget::selectionCommand(const QModelIndex &index,
                                                                   const QEvent *event) const
{
    return rowKeys::keepsRow(*this, event) ? rowKeys::rowAlone
                                           : QTableWidget::selectionCommand(index, event);
}

} // namespace orv
