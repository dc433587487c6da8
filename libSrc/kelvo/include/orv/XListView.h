#pragma once

#include <orv/SliderEvents.h>
#include <orv/XDropperFiles.h>
#include <orv/XEventListener.h>
#include <orv/XMouseEvent.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QItemDelegate>
#include <QListView>
#include <QPoint>

#include <functional>

namespace orv {

class XStringListModel;

// The framework's list view: its mouse, key, wheel, enter/leave, resize, scroll, font and
// context-menu events reach listener lists; it takes dropped files and works by row numbers.
class ORV_KELVO_EXPORT XListView : public QListView, public XDropperFiles<XListView>
{
    Q_OBJECT

public:
    XListView();
    ~XListView() override;

    // The current row, -1 when there is none or it lies outside the rows.
    int get_selected_row() const;
    void select_row(int row);
    virtual void scrollToRow(int row);
    // The row at the point, -1 for none.
    int rowAt(const QPoint &point) const;
    QPoint translate_With_Scrollbars(const QPoint &point) const;
    int translate_With_Scrollbars(int x) const;
    QColor background() const;
    void setBackground(const QColor &color);
    void setFont(const QFont &font);
    XListView *set_args(QAbstractItemModel *model);
    // Rows as wide as length pixels, so the horizontal scroll range covers the longest row.
    void setMaxLineLength(unsigned int length);

    XEventListener<std::function<void(const XMouseEvent &)>> listenerMouseMove;
    XEventListener<std::function<void(const XMouseEvent &)>> listenerMouseDrag;
    XEventListener<std::function<void(const XMouseEvent &)>> listenerMousePress;
    XEventListener<std::function<void(const XMouseEvent &)>> listenerMouseRelease;
    XEventListener<std::function<void(const XMouseEvent &)>> listenerMouseDoubleClick;
    XEventListener<std::function<void()>> listenerContextMenu;
    XEventListener<std::function<void()>> listenerFontChanged;
    XEventListener<std::function<void(bool)>> listenerEnterLeave;
    XEventListener<std::function<void()>> listenerResized;
    XEventListener<std::function<void()>> listenerScrolled;
    XEventListener<std::function<void(bool)>> listenerWheelForward;
    XEventListener<std::function<void(const XOrvKeyEvent &)>> listenerKeyPress;
    XEventListener<std::function<void(const XOrvKeyEvent &)>> listenerKeyRelease;

    SliderEvents sliderEventsVertical;
    SliderEvents sliderEventsHorizontal;

protected:
    // Scrolls the row into view; an out-of-range row or invalid index is logged under who.
    bool scrollIndexInView(int row, const char *who);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    ORV_DROPPER_FILES_EVENTS
};

// The list view over an XStringListModel.
class ORV_KELVO_EXPORT XStringListView : public XListView
{
    Q_OBJECT

public:
    XStringListView();
    ~XStringListView() override;

    // With deleteOld the current model is destroyed first.
    virtual void setModelStringList(XStringListModel *model, bool deleteOld);
    XStringListModel *modelStringList();
    const XStringListModel *modelStringList() const;
    void re_paint();
    // Word wrap on or off; uniform item sizes the opposite.
    void setItemsWrap(bool wrap);
    bool isItemsWrap() const;

protected:
    void setModel(QAbstractItemModel *model) override;
    void setUniformItemSizes(bool on);
    void setWordWrap(bool on);
};

// An item delegate whose rows are a fixed number of pixels wide unless the view wraps words.
class ORV_KELVO_EXPORT MaxLineLenDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    MaxLineLenDelegate();
    explicit MaxLineLenDelegate(XListView *view);
    ~MaxLineLenDelegate() override;

    void setMaxLineLen(int length);
    int maxLineLen() const { return maxLen; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int maxLen = 0;
    XListView *view = nullptr;
};

} // namespace orv
