/*
 * Draws a table header with its own titles and sort arrow, and reports clicks on sortable titles.
 * paintSection() stores each title's rectangle as it draws, and the mouse handlers look up the
 * press and the release in those, so a title takes clicks only after it has been painted. The
 * active column decides where the arrow goes; sorting the rows is left to the listener.
 */
#include <orv/XHeaderView.h>

#include <orv/KernelGUI.h>
#include <orv/Logger.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

namespace orv {

WatchPainter::WatchPainter(QPainter *p)
    : painter(p)
{
    if (painter)
        painter->save();
}

WatchPainter::~WatchPainter()
{
    if (painter)
        painter->restore();
}

XHeaderView::XHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , iconDown(QStringLiteral(":/res/icons/arrow-down.png"))
    , iconUp(QStringLiteral(":/res/icons/arrow-up.png"))
{ }

XHeaderView::~XHeaderView() = default;

void XHeaderView::setHeaderLabelsExt(const std::vector<Label> &labels)
{
    titles.clear();
    for (const Label &label : labels) {
        auto title = std::make_unique<Title>();
        title->text = label.text;
        title->sortable = label.sortable;
        titles.push_back(std::move(title));
    }
}

void XHeaderView::setSorting(SORT::Sorting sorting)
{
    // Applies to the active column's title, so the active column has to be set first; with none,
    // nothing changes.
    if (active.index >= 0 && active.index < int(titles.size()))
        titles[std::size_t(active.index)]->sorting = sorting;
}

XHeaderView::SORT::Sorting XHeaderView::sortingOf(int index) const
{
    if (index < 0 || index >= int(titles.size()))
        return 0;
    return titles[std::size_t(index)]->sorting;
}

void XHeaderView::forceRepaint()
{
    doItemsLayout();
    viewport()->update();
}

int XHeaderView::indexFromMouseEvent(QMouseEvent *event) const
{
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i]->rect.contains(event->pos()))
            return int(i);
    return -1;
}

void XHeaderView::mousePressEvent(QMouseEvent *event)
{
    pressedSection = indexFromMouseEvent(event);
    QHeaderView::mousePressEvent(event);
}

void XHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexFromMouseEvent(event);
    QHeaderView::mouseReleaseEvent(event);
    // A click counts only if press and release hit the same title; dragging off it or to another
    // one fires nothing.
    if (pressedSection < 0 || pressedSection != index)
        return;
    Logger::logFormatted<DEBUG>("XHeaderView::mouseReleaseEvent, Section clicked:$",
                                pressedSection);
    if (index >= int(titles.size()) || !titles[std::size_t(index)]->sortable) {
        pressedSection = -1;
        return;
    }
    // Set before the listener runs, so that it finds the clicked column active with the sorting it
    // had so far.
    active = Column {index, titles[std::size_t(index)]->sorting};
    if (!listenerSectionClicked.isEnabled()) {
        pressedSection = -1;
        return;
    }
    listenerSectionClicked.fire(index);
    pressedSection = -1;
}

void XHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    QHeaderView::mouseMoveEvent(event);
}

void XHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    WatchPainter watch(painter);
    if (logicalIndex < 0 || logicalIndex >= int(titles.size()))
        return;
    Title &title = *titles[std::size_t(logicalIndex)];
    painter->setPen(Qt::gray);
    // Ten pixels are left out at each side: a section at 100, 80 wide, takes clicks from 110 to
    // 169, so a press on its borders is not a click on the title.
    title.rect = QRect(rect.x() + 10, rect.y(), rect.width() - 20, rect.height());
    painter->drawLine(rect.x(), rect.height() - 1, rect.x() + rect.width(), rect.height() - 1);
    painter->drawLine(rect.x() + rect.width() - 1, 0, rect.x() + rect.width() - 1, rect.height());
    painter->setPen(KernelGUI::isOrvStyleDark() ? Qt::white : Qt::black);
    painter->translate(5, 0);
    painter->drawText(QRectF(rect), title.text, QTextOption());
    if (title.sortable && active.index == logicalIndex) {
        // Adds to the shift of 5 above: in a section at 100, 80 wide, the arrow starts at 159 and
        // ends 5 pixels before the edge.
        painter->translate(rect.x() + rect.width() - 26, 0);
        const QIcon &icon = active.sorting != 0 ? iconDown : iconUp;
        icon.paint(painter, QRect(0, 2, 16, 16), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    painter->resetTransform();
}

} // namespace orv
