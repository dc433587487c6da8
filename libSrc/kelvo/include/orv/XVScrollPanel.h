#pragma once

#include <orv/XEventListener.h>
#include <orv/XGrowable.h>
#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QScrollArea>
#include <QString>

#include <functional>
#include <vector>

namespace orv {

class XScrollArea;

// A scroll area over a vertical panel that always takes the size of its contents.
class ORV_KELVO_EXPORT XScrollPanelVertical : public QScrollArea
{
    Q_OBJECT

public:
    explicit XScrollPanelVertical(QWidget *parent = nullptr);
    ~XScrollPanelVertical() override;

    XPanel *getPanel() { return panel; }
    void ensureLastWidgetIsVisible();
    virtual QString toString() const;

private:
    XPanel *panel;
};

// A panel around a scroll area with a vertical panel of children; it reports changes of the
// visible part and tells which children are visible.
class ORV_KELVO_EXPORT XVScrollPanel : public XPanel
{
    Q_OBJECT

public:
    explicit XVScrollPanel(XPanel *inner = nullptr);
    ~XVScrollPanel() override;

    // The children go here.
    XPanel *panelChildren() { return panelInner; }
    std::vector<QWidget *> get_visible_components();
    void setBetweenEvents(unsigned milliseconds);
    unsigned betweenEvents() const;
    // At the next range change of the bar, once: to the end, or to the start.
    void setLastElementVisible() { flagLastElement = true; }
    void setFirstElementVisible() { flagFirstElement = true; }
    XVScrollPanel *set_args(XGrowable growable);
    void set_no_frame_scroll_area();
    XScrollArea *scroll_area() { return area; }

    QString toString() const override;

    XEventListener<std::function<void()>> listenerViewChanged;

private:
    void on_range_changed(int min, int max);

    XScrollArea *area;
    bool flagLastElement = false;
    bool flagFirstElement = false;
    XPanel *panelInner;
};

} // namespace orv
