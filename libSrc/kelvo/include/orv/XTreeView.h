#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QModelIndex>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <initializer_list>

class QAbstractItemModel;

namespace orv {

// The framework's tree view: the view's item signals reach listener lists of model indexes, the
// middle button acts as a double click and a right-button release asks for the context of the
// row last pressed.
class ORV_KELVO_EXPORT XTreeView : public QTreeView
{
    Q_OBJECT

public:
    using IndexListener = XEventListener<std::function<void(const QModelIndex &)>>;

    explicit XTreeView(QAbstractItemModel *model = nullptr);
    ~XTreeView() override;

    IndexListener listenerClicked;
    IndexListener listenerDoubleClicked;
    IndexListener listenerEntered;
    IndexListener listenerPressed;
    IndexListener listenerActivated;
    IndexListener listenerExpanded;
    IndexListener listenerCollapsed;
    // The argument is the index last pressed.
    IndexListener listenerContextMenu;
    // Once in the view's life, 200 ms after the first expansion.
    XEventListener<std::function<void()>> listenerFirstExpanded;
    // true when the pointer enters the view, false when it leaves.
    XEventListener<std::function<void(bool)>> listenerEnterLeave;

    // The selection model's current index; invalid without a selection model.
    QModelIndex currentSelection() const;
    // The model's index under the invisible root; invalid without a model.
    QModelIndex indexAt(int row, int column) const;
    using QTreeView::indexAt;
    void expandRoot();
    void collapse_all_except_root();
    void showHeader(bool show);
    // Refused with an ERROR line when the list holds as many entries as the header has sections.
    void hideHeaderFields(std::initializer_list<int> sections);
    // As hideHeaderFields; section 0 then becomes 200 pixels wide.
    void showHeaderFields(std::initializer_list<int> sections);
    void setBackground(QColor color);
    // A row deeper than the view is wide comes into view sideways too, with the level above it.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void reset() override;
    // Without a header the tree's one column is as wide as its deep rows near the view need, so
    // that a folder deeper than the view scrolls sideways instead of showing as an empty row; with
    // a header the columns keep the widths they are given.
    void fit_tree_width();
    void release_tree_width();
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool setHeaderFields(std::initializer_list<int> sections, bool hidden, const char *refusal);

    QModelIndex lastPressed;
    bool flagFirstExpanded = false;
    // Runs fit_tree_width once the rows that came or went are laid out.
    QTimer widthFit;
    // The width fit_tree_width gave the column last, -1 for none.
    int fittedWidth = -1;
};

} // namespace orv
