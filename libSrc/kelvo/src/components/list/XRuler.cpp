/*
 * Shows a column of row labels beside another list view and keeps both scrolled to the same place.
 * The labels come from a small model holding a row count and an optional text function.
 * setListView() has to run first, and once: it ties the ruler's hidden scroll bar to the view's.
 * checkWidth() then takes the row count and font from the view, so it has to be called again
 * whenever either changes.
 */
#include <orv/XRuler.h>

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace orv {

XRulerListModel::XRulerListModel(const XRuler &r)
    : ruler(r)
{ }

XRulerListModel::~XRulerListModel() = default;

int XRulerListModel::rowCount(const QModelIndex &) const
{
    return rows;
}

QVariant XRulerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        Logger::logFormatted<DEBUG>("XRulerListModel::data, not valid");
        return QVariant();
    }
    const int row = index.row();
    if (row < 0 || row >= rowCount()) {
        Logger::logFormatted<DEBUG>("XRulerListModel::data, row:$, out of bounds ? 0 .... ", row);
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        // Without a text function, row 0 reads 1; the row is widened to qint64 so that adding 1
        // cannot overflow.
        return rowText ? rowText(row) : QVariant(format1000(qint64(row) + 1));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight);
    case Qt::BackgroundRole:
        return QColor(240, 240, 240);
    default:
        return QVariant();
    }
}

void XRulerListModel::set_row_count_creator(std::function<QVariant(int)> fn)
{
    rowText = std::move(fn);
}

void XRulerListModel::reset_model()
{
    beginResetModel();
    endResetModel();
}

XRuler::XRuler()
    : rulerModel(*this)
{
    setModel(&rulerModel);
    setMaximumWidth(65);
    // The bar is hidden but still in use: setListView() moves the labels by setting its value.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    if (KernelGUI::isOrvStyleDark())
        setStyleSheet(xprintF("QListView::item {color:white; background-color:$; }",
                              QColor(QStringLiteral("#1d2125")).name()));
    else
        setStyleSheet(
            xprintF("QListView {background-color:$; }", QColor(QStringLiteral("#efefef")).name()));
}

XRuler::~XRuler()
{
    // rulerModel is a member, so it is destroyed before the base view; detaching it first leaves
    // the view no pointer to it.
    setModel(nullptr);
}

void XRuler::setListView(XListView *view)
{
    if (listView) {
        Logger::logFormatted<ERROR>("XRuler::setListView, listView != nullptr, ALREADY SET !");
        return;
    }
    if (!view)
        nullPointerHandling("components/list/ruler/XRuler", __LINE__,
                            QStringLiteral("lView == NULL"));
    listView = view;
    QScrollBar *slider = verticalScrollBar();
    if (!slider)
        nullPointerHandling("components/list/ruler/XRuler", __LINE__,
                            QStringLiteral("slider == NULL"));
    view->sliderEventsVertical.listenerValueChanged += [slider](int value) {
        slider->setValue(value);
    };
    // The labels come after the view's rows (checkWidth): a range that grows takes its value.
    QPointer<XListView> followed(view);
    // A value beyond the range is cut to it: with the view at 500 and the ruler's range ending at
    // 100, the ruler stops at 100 and moves on to 500 once its range allows.
    connect(slider, &QScrollBar::rangeChanged, this, [followed, slider] {
        if (followed)
            slider->setValue(followed->verticalScrollBar()->value());
    });
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { updateGeometries(); });
}

void XRuler::checkWidth()
{
    if (!listView) {
        Logger::logFormatted<ERROR>("XRuler::checkWidth, listView == nullptr !");
        return;
    }
    const QAbstractItemModel *m = listView->model();
    if (!m)
        return;
    setRowCount(m->rowCount());
    // The style and its sheet first: they decide the frame and the items' margins.
    ensurePolished();
    setFont(listView->font());
    rulerModel.reset_model();
    // Measures the number after the last row's, so 999 rows already get the width of 1000.
    const QString widest = XTools::widest_digits(format1000(qint64(rows) + 1), fontMetrics());
    // Room for the widest label as the items paint it in this font: the text, the item's margins
    // and the frame; fixed, so that a narrow preview never cuts the numbers.
    const QMargins frame = contentsMargins();
    const QMargins port = viewportMargins();
    const int painted = XTools::width_item_text(*this, widest) + frame.left() + frame.right()
        + port.left() + port.right();
    // Replaces the maximum of 65 from the constructor. With a text of 30 pixels and a painted
    // width of 44, the larger of 40 and 44 is taken.
    setFixedWidth(std::max(XTools::width_str_pixel(fontMetrics(), widest, -1) + 10, painted));
    viewport()->update();
}

void XRuler::setRowCount(int count)
{
    rows = count;
    rulerModel.setCount(count);
    setToolTip(xprintF("$ lines", format1000(count)));
}

void XRuler::set_row_count_creator(std::function<QVariant(int)> fn)
{
    rulerModel.set_row_count_creator(std::move(fn));
}

XRuler *XRuler::set_args(int)
{
    return this;
}

void XRuler::wheelEvent(QWheelEvent *event)
{
    // Accepted without scrolling, so the wheel cannot move the labels away from the followed
    // view's rows.
    event->accept();
}

void XRuler::updateGeometries()
{
    XUniformListView::updateGeometries();
    if (!listView)
        return;
    QScrollBar *slider = verticalScrollBar();
    const QScrollBar *followed = listView->verticalScrollBar();
    // The view may scroll further than the ruler, for instance when a horizontal bar takes some of
    // its height. With maxima of 120 and 117 the ruler is raised to 120; otherwise its labels
    // would stop three steps early.
    if (followed->maximum() > slider->maximum())
        slider->setMaximum(followed->maximum());
}

} // namespace orv
