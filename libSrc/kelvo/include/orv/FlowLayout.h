#pragma once

#include <orv/kelvo_export.h>

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStyle>

namespace orv {

// Places its items left to right at their size hints and wraps them into further rows, like
// words in a paragraph. It owns its items; their widgets stay with their parent.
class ORV_KELVO_EXPORT FlowLayout : public QLayout
{
public:
    // margin -1: the style's margins; a negative spacing: the gap the environment gives.
    explicit FlowLayout(int margin = -1, int horizontalSpacing = -1, int verticalSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    // The height the items need in rect; they are moved only when place is set.
    int flow(const QRect &rect, bool place) const;
    int gap(int spacing, QStyle::PixelMetric metric, Qt::Orientation direction,
            QLayoutItem *item) const;

    QList<QLayoutItem *> itemList;
    int spaceX;
    int spaceY;
};

} // namespace orv
