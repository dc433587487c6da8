/*
 * A thin list view for string models that keeps item sizes uniform unless rows wrap, and can
 * delete its previous model when given a new one.
 */
#include <orv/XListView.h>

#include <orv/FailureChecks.h>
#include <orv/XStringListModel.h>

namespace orv {

XStringListView::XStringListView()
{
    QListView::setUniformItemSizes(true);
    QListView::setWordWrap(false);
}

XStringListView::~XStringListView() = default;

void XStringListView::setModelStringList(XStringListModel *m, bool deleteOld)
{
    QAbstractItemModel *old = model();
    // The view lets go of the old model before it is deleted; setting the current model again
    // deletes nothing.
    if (deleteOld && old && old != m) {
        QAbstractItemView::setModel(nullptr);
        delete old;
    }
    QAbstractItemView::setModel(m);
}

XStringListModel *XStringListView::modelStringList()
{
    return qobject_cast<XStringListModel *>(model());
}

const XStringListModel *XStringListView::modelStringList() const
{
    return qobject_cast<const XStringListModel *>(model());
}

void XStringListView::re_paint()
{
    QWidget *port = viewport();
    if (!port)
        nullPointerHandling("components/list/XStringListView", 55,
                            QStringLiteral("viewport() == NULL"));
    // Paints at once, where update() would wait for the event loop.
    port->repaint();
}

void XStringListView::setItemsWrap(bool wrap)
{
    QListView::setWordWrap(wrap);
    // Wrapped rows can differ in height, so one size for every row holds only without wrapping.
    QListView::setUniformItemSizes(!wrap);
}

bool XStringListView::isItemsWrap() const
{
    return wordWrap();
}

void XStringListView::setModel(QAbstractItemModel *m)
{
    QAbstractItemView::setModel(m);
}

void XStringListView::setUniformItemSizes(bool on)
{
    QListView::setUniformItemSizes(on);
}

void XStringListView::setWordWrap(bool on)
{
    QListView::setWordWrap(on);
}

} // namespace orv
