#pragma once

#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/XGrowable.h>
#include <orv/kelvo_export.h>

#include <QString>
#include <QTabWidget>

#include <functional>

class QEvent;

namespace orv {

class XPanel;

// A tab widget whose pages are panels; each Qt tab signal reaches a listener list, and a change of
// the current tab also reports the panel that became current.
class ORV_KELVO_EXPORT XTabWidget : public QTabWidget, public XEventPropagation<XTabWidget>
{
    Q_OBJECT

public:
    XTabWidget();
    ~XTabWidget() override;

    XTabWidget *set_args(XGrowable growable);
    XPanel *createPanel(const QString &title, Qt::Orientation orientation);
    XPanel *createIconPanel(const QString &icon, const QString &title, Qt::Orientation orientation);
    XPanel *addPanel(const QString &title, XPanel *panel);
    void activate_panel(XPanel *pan);
    void enable_panel(XPanel *pan, bool enable);
    int indexFromPanel(const XPanel *pan) const;
    XPanel *panelFromIndex(int index);
    // The next or previous tab, round at the ends.
    void nextTab();
    void prevTab();

    XEventListener<std::function<void(int)>> listenerCurrentChanged;
    XEventListener<std::function<void(int)>> listenerTabBarClicked;
    XEventListener<std::function<void(int)>> listenerTabBarDoubleClicked;
    XEventListener<std::function<void(int)>> listenerTabCloseRequested;
    XEventListener<std::function<void(XPanel *)>> listenerCurrentPanel;

protected:
    bool event(QEvent *event) override;
};

} // namespace orv
