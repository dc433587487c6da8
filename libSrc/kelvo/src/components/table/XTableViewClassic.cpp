/*
 * Sets up a table with a hidden vertical header, fixed row heights and styled items, and turns its
 * Qt signals into listener calls for rows entered, selected, double-clicked or asked for a menu.
 * set_args() installs the look and most connections; setModel() adds the one for selection and has
 * to come before setHeaderLabelsExt(), which writes the titles into the model and installs an
 * XHeaderView. The key handling goes through rowKeys, so that with row selection the keyboard
 * works on whole rows.
 */
#include <orv/XTableViewClassic.h>

#include "RowKeys_p.h"

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStandardItemModel>

namespace orv {

XTableViewClassic::XTableViewClassic() = default;

XTableViewClassic::~XTableViewClassic() = default;

// To be called once: another call would connect the lambdas again, and each listener would then
// fire twice.
XTableViewClassic *XTableViewClassic::set_args(bool rowSelection, XGrowable growable)
{
    if (growable == XGrowableYes) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (rowSelection) {
        // These two settings together are what rowKeys::keepsRow() tests for.
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }
    if (KernelGUI::isOrvStyleDark())
        setStyleSheet(QStringLiteral(
            "\n\n                QTableView::item {color:white; background-color:black; }\n"
            "                QTableView::item:selected{color:white; background-color:#0d435e;}\n"
            "                QTableView::item:hover {color:white; background-color:#005986; }\n"
            "\n               "));
    else
        setStyleSheet(QStringLiteral("QTableView::item:hover {color:%1; background-color:%2; }")
                          .arg(QColor(Qt::black).name(), QColor(QStringLiteral("#D3F1FC")).name()));
    QHeaderView *vh = verticalHeader();
    if (vh == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("vh == NULL"));
    // Fixed heights: resizing rows to their contents costs seconds with many rows.
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(int(rowHeightDefault));
    vh->hide();
    // Without mouse tracking, entered() is sent only while a mouse button is down.
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &) {
        // The menu belongs to the current row, whatever the position asked for, so mouse and
        // keyboard requests take the same path.
        const QModelIndex current = currentIndex();
        if (current.isValid())
            listenerContextMenuRow.fire(current.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { listenerDoubleClicked.fire(index); });
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        listenerEntered.fire(index);
        listenerRowEntered.fire(index.row());
    });
    return this;
}

void XTableViewClassic::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (flagSelectionConnected)
        return;
    Logger::logFormatted<DEBUG>("XTableViewClassic::setModel *******************");
    QItemSelectionModel *selModel = selectionModel();
    if (selModel == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("selModel == NULL"));
    connect(selModel, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &) {
                const QItemSelectionModel *sel = selectionModel();
                if (selected.indexes().isEmpty() || sel == nullptr)
                    return;
                // selectedRows(0) lists the rows selected in all their columns; any number but one
                // fires nothing, and neither does a change that only deselects.
                const QModelIndexList rows = sel->selectedRows(0);
                if (rows.size() == 1 && rows.first().isValid())
                    listenerRowSelected.fire(rows.first().row());
            });
    flagSelectionConnected = true;
}

void XTableViewClassic::setHeaderLabelsExt(const std::vector<XHeaderView::Label> &labels)
{
    auto *standard = qobject_cast<QStandardItemModel *>(model());
    if (standard == nullptr) {
        Logger::logFormatted<DEBUG>("XTableViewClassic::setHeaderLabelsExt, model not set or not "
                                    "derived from QStandardItemModel");
        return;
    }
    QStringList texts;
    for (const XHeaderView::Label &label : labels)
        texts << label.text;
    standard->setHorizontalHeaderLabels(texts);
    // The new header replaces the table's previous one and starts without the active column and
    // sorting kept there, so these have to be set again after a change of labels.
    auto *h = new XHeaderView(this);
    h->setHeaderLabelsExt(labels);
    setHorizontalHeader(h);
    h->listenerSectionClicked = [this](int column) {
        listenerHeaderClicked.fire(column);
    };
}

XHeaderView &XTableViewClassic::header()
{
    if (auto *h = qobject_cast<XHeaderView *>(horizontalHeader()))
        return *h;
    Logger::logFormatted<ERROR>("XTableViewClassic::header, empty header !");
    Logger::logFormatted<ERROR>(" XTableViewClassic::header, empty header !");
    Logger::logFormatted<ERROR>("  XTableViewClassic::header, empty header !");
    // One spare without titles serves every table that lacks an XHeaderView: callers get a valid
    // reference, but what they set there shows nowhere.
    static XHeaderView *spare = new XHeaderView(nullptr);
    return *spare;
}

const XHeaderView &XTableViewClassic::header() const
{
    if (const auto *h = qobject_cast<const XHeaderView *>(horizontalHeader()))
        return *h;
    Logger::logFormatted<ERROR>("XTableViewClassic::header, empty header !");
    static XHeaderView *spare = new XHeaderView(nullptr);
    return *spare;
}

void XTableViewClassic::setSortColum(int column, XHeaderView::SORT::Sorting sorting)
{
    XHeaderView &h = header();
    // Goes first, since XHeaderView::setSorting() writes to the title of the active column. The
    // arrow's direction comes from the sorting given here.
    h.activeColumn() = XHeaderView::Column {column, sorting};
    h.setSorting(sorting);
    h.forceRepaint();
}

bool XTableViewClassic::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A double click is left to listenerDoubleClicked; other triggers may still open an editor.
    if (trigger & QAbstractItemView::DoubleClicked)
        return false;
    return QAbstractItemView::edit(index, trigger, event);
}

bool XTableViewClassic::event(QEvent *event)
{
    // Has to live until the base call returns, because the menu is asked for inside that call. For
    // events other than a keyboard menu request it is null.
    const auto atRow = rowKeys::menuAtRow(*this, event);
    return XTableView::event(event);
}

void XTableViewClassic::keyPressEvent(QKeyEvent *event)
{
    if (rowKeys::askForMenu(*this, event))
        return;
    // Selection listeners run inside the base call, so the modifiers stay at 0 for its whole
    // length.
    const rowKeys::PlainSelection plain;
    XTableView::keyPressEvent(event);
}

QModelIndex XTableViewClassic::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const bool homeOrEnd = action == MoveHome || action == MoveEnd;
    // With Control added, QTableView goes to the first or last row; without it, Home and End would
    // stay in the row and change the column.
    return XTableView::moveCursor(action, rowKeys::moveModifiers(*this, homeOrEnd, modifiers));
}

QItemSelectionModel::SelectionFlags XTableViewClassic::selectionCommand(const QModelIndex &index,
                                                                        const QEvent *event) const
{
    return rowKeys::keepsRow(*this, event) ? rowKeys::rowAlone
                                           : XTableView::selectionCommand(index, event);
}

} // namespace orv
