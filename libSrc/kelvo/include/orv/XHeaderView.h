#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QHeaderView>
#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace orv {

// Restores the painter's state when the scope ends.
class ORV_KELVO_EXPORT WatchPainter
{
public:
    explicit WatchPainter(QPainter *painter);
    virtual ~WatchPainter();
    WatchPainter(const WatchPainter &) = delete;
    WatchPainter &operator=(const WatchPainter &) = delete;

private:
    QPainter *painter;
};

// A horizontal header that draws its own titles, separators and the sort arrow of the active
// column, and reports completed clicks on sortable titles; the owner does the sorting.
class ORV_KELVO_EXPORT XHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    struct Label
    {
        QString text;
        bool sortable = false;
    };
    struct SORT
    {
        // 0 shows the up arrow, any other value the down arrow.
        using Sorting = int;
    };
    struct Column
    {
        int index = -1;
        SORT::Sorting sorting = 0;
    };

    explicit XHeaderView(QWidget *parent);
    ~XHeaderView() override;

    XEventListener<std::function<void(int)>> listenerSectionClicked;

    Column &activeColumn() { return active; }
    const Column &activeColumn() const { return active; }
    void setIconSortDown(const QIcon &icon) { iconDown = icon; }
    void setIconSortUp(const QIcon &icon) { iconUp = icon; }
    void forceRepaint();
    // The stored sorting of a title; 0 for an index out of range.
    SORT::Sorting sortingOf(int index) const;
    int countTitles() const { return int(titles.size()); }

protected:
    friend class XTableViewClassic;

    struct Title
    {
        QString text;
        QRect rect;
        bool sortable = false;
        SORT::Sorting sorting = 0;
    };

    void setHeaderLabelsExt(const std::vector<Label> &labels);
    void setSorting(SORT::Sorting sorting);
    int indexFromMouseEvent(QMouseEvent *event) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int pressedSection = -1;
    QIcon iconDown;
    QIcon iconUp;
    Column active;
    // The drawn rectangles are filled while painting.
    mutable std::vector<std::unique_ptr<Title>> titles;
};

} // namespace orv
