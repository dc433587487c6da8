#pragma once

#include <orv/kelvo_export.h>

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace orv {

// One widget over its parent's whole area, or two with a splitter bar between them (the items
// are the first component, the bar and the second component) divided by a percentage. It owns
// its items and their widgets.
class ORV_KELVO_EXPORT SplitLayout : public QLayout
{
public:
    SplitLayout();
    ~SplitLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    // Places the widgets; answers -1.
    int heightForWidth(int width) const override;

    // Set: the components side by side; else one above the other.
    void setVertical(bool sideBySide) { flagVert = sideBySide; }
    bool isVertical() const { return flagVert; }
    // Kept as given, without clamping.
    void setPercent(float percent) { dividerPercent = percent; }
    float percent() const { return dividerPercent; }
    int barThickness() const { return bar; }
    // With three items the components change places; otherwise nothing.
    void swap();
    // Takes every item out and deletes it with its widget.
    void clear();

private:
    void place() const;

    QList<QLayoutItem *> itemList;
    float dividerPercent = 50.0f;
    int bar = 8;
    bool flagVert = false;
};

} // namespace orv
