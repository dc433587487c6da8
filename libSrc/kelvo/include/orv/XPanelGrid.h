#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

class QGridLayout;

namespace orv {

// A panel whose widgets sit in the cells of a grid. In its single-widget form it holds at most
// one widget, at row 0 and column 0, that can be read, taken out or exchanged.
class ORV_KELVO_EXPORT XPanelGrid : public XPanel
{
    Q_OBJECT

public:
    explicit XPanelGrid(bool oneWidget = true);
    ~XPanelGrid() override;

    QWidget *addWidget(QWidget *widget, int row, int column, bool growable);
    QWidget *widgetOne() const;
    bool hasOneWidget() const;
    bool isEmpty() const;
    // The widget stays a child of the panel.
    QWidget *removeWidgetOne();
    // Returns the widget that was there; it stays a child of the panel.
    QWidget *replaceWidgetOne(QWidget *widget);

    QString toString() const override;

private:
    QGridLayout *grid() const;
    // The widget at (0, 0) with its item taken out of the layout.
    QWidget *takeWidgetOne();

    bool flagOneWidget;
};

} // namespace orv
