#pragma once

#include <orv/XAction.h>
#include <orv/XEventListener.h>
#include <orv/XMouseDelta.h>
#include <orv/XMouseEventListener.h>
#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QMenu;

namespace orv {

class SplitLayout;
class Splitter;
class XPanelOldSplit;

// One step of a drag of the bar: the divider in percent and whether a limit was reached.
class ORV_KELVO_EXPORT XSplitPanelEvent
{
public:
    enum LIMITS { AREA_NEUTRAL = 0, MIN_REACHED = 1, MAX_REACHED = 2 };

    XSplitPanelEvent(XPanelOldSplit *panel, float percent, LIMITS limits);

    float percent() const { return valuePercent; }
    LIMITS limits() const { return valueLimits; }
    QString toString() const;

private:
    float valuePercent;
    LIMITS valueLimits;
};

// Two components side by side or one above the other with a bar between them that the left
// button drags; a double click on the bar turns the split, a right click offers to swap.
class ORV_KELVO_EXPORT XPanelOldSplit : public XPanel
{
    Q_OBJECT

public:
    explicit XPanelOldSplit(bool flagVert = true);
    ~XPanelOldSplit() override;

    void setWidgets(QWidget *first, QWidget *second, float percent);
    void setWidget1(QWidget *widget);
    void setWidget2(QWidget *widget);
    QWidget *getWidget1();
    QWidget *getWidget2();
    bool isWidget1(QWidget *w) const;
    bool isWidget2(QWidget *w) const;
    QWidget *getWidgetOpposite(QWidget *w);
    const QWidget *getWidgetOpposite(QWidget *w) const;
    int countComponents() const;
    void swapWidgets();
    void setFlagVert(bool vert);
    bool isFlagVert() const;
    float getPercentDevider() const;
    void setPercentDevider(float p);
    float getPercentMin() const { return percentMin; }
    float getPercentMax() const { return percentMax; }
    void setPercentMin(float p) { percentMin = p; }
    void setPercentMax(float p) { percentMax = p; }
    int getDimDevider() const;
    QColor colorSplitter() const { return colSplitter; }
    QColor colorHighlightSplitter() const { return colHighlight; }
    void setColorSplitter(QColor color) { colSplitter = color; }
    void setColorHighlightSplitter(QColor color) { colHighlight = color; }
    bool widgetReplace(QWidget *oldWidget, QWidget *newWidget);
    virtual bool replaceWidget(QWidget *newWidget, QWidget *oldWidget);
    int widgetsFromLayout(std::vector<QWidget *> &out);
    // Deletes both components and the bar.
    void removeAll();
    // After a component was deleted: the bar goes and the other component stays alone.
    void checkSplitterLogic();

    Splitter *splitter() const { return bar; }
    SplitLayout *splitLayout() const { return layoutSplit; }
    XMouseDelta &mouseDelta() { return delta; }
    // The bar's menu (swap, orientation); the caller runs and deletes it with its actions.
    QMenu *createContextMenu();

    static XPanelOldSplit *split(QWidget *current, QWidget *newComponent, bool flagVert);
    static QWidget *removeComponent(QWidget *component, bool deleteComponent);

    QString toString() const override;

    XEventListener<std::function<void(XSplitPanelEvent)>> listenerSplit;

private:
    // Takes the widget's item out of the split layout; the widget stays a child.
    bool takeOut(QWidget *w);

    SplitLayout *layoutSplit;
    Splitter *bar = nullptr;
    XMouseDelta delta;
    QColor colSplitter;
    QColor colHighlight;
    float percentMin = 5.0f;
    float percentMax = 95.0f;
};

// Drives the bar of a split panel with the mouse.
class ORV_KELVO_EXPORT SplitMouse : public XMouseEventListener
{
public:
    explicit SplitMouse(XPanelOldSplit *owner);

    void mousePressLeft(const XMouseEvent &e) override;
    void mousePressRight(const XMouseEvent &e) override;
    void mouseReleaseLeft(const XMouseEvent &e) override;
    void mouseDragLeft(const XMouseEvent &e) override;
    void mouseEnter(const XEnterEvent &e) override;
    void mouseLeave(const XEnterEvent &e) override;
    void mouseDoubleClick(const XMouseEvent &e) override;

private:
    XPanelOldSplit *owner;
    float percentAtPress = 0.0f;
    QRect rectAtPress;
};

// The bar between the two components.
class ORV_KELVO_EXPORT Splitter : public XPanel
{
    Q_OBJECT

public:
    explicit Splitter(XPanelOldSplit *owner);
    ~Splitter() override;

    SplitMouse *mouse() const { return mouseListener; }
    QString toString() const override;

private:
    SplitMouse *mouseListener;
};

class ORV_KELVO_EXPORT ActionSwap : public XAction
{
    Q_OBJECT

public:
    explicit ActionSwap(XPanelOldSplit *panel);
    void doAction() override;

private:
    XPanelOldSplit *panel;
};

class ORV_KELVO_EXPORT ActionOrientation : public XAction
{
    Q_OBJECT

public:
    explicit ActionOrientation(XPanelOldSplit *panel);
    void doAction() override;

private:
    XPanelOldSplit *panel;
};

} // namespace orv
