#pragma once

#include <orv/kelvo_export.h>

#include <QPoint>
#include <QStackedLayout>

namespace orv {

// A stacked layout that shows every child at once: each child is placed by its size hint, its
// item's alignment and the pixel offset in its property "daOffset", for layers over a content.
class ORV_KELVO_EXPORT specialStackLayout : public QStackedLayout
{
    Q_OBJECT

public:
    explicit specialStackLayout(QWidget *parent);

    // Appends the widget, always raised over the others; the index, or Qt's negative answer.
    int add(QWidget *widget, Qt::Alignment alignment, const QPoint &offset);
    void set_alignment(QWidget *widget, Qt::Alignment alignment);
    void set_offset(QWidget *widget, const QPoint &offset);
    // Places every child inside the layout's rectangle.
    void place_children();

    void setGeometry(const QRect &rect) override;
};

} // namespace orv
