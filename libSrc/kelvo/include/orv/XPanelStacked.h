#pragma once

#include <orv/XEventListener.h>
#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QPoint>

#include <functional>

namespace orv {

class XLabel;

// A panel of pages of which one is current. The overlay form shows every page at once, each at
// its own alignment and offset, for transparent layers over a content widget.
class ORV_KELVO_EXPORT XPanelStacked : public XPanel
{
    Q_OBJECT

public:
    explicit XPanelStacked(bool overlay = false);
    ~XPanelStacked() override;

    QWidget *currentWidget() const;
    bool isCurrentWidget(QWidget *widget) const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *widget);
    // Overlay form only: a plain panel or a null widget stops the program.
    void set_alignment(QWidget *widget, Qt::Alignment alignment);
    void set_offset(QWidget *widget, const QPoint &offset);

    QString toString() const override;

    XEventListener<std::function<void(int)>> listenerCurrentChanged;
    XEventListener<std::function<void(int)>> listenerWidgetRemoved;

protected:
    // Overlay form only: appends the widget raised over the others.
    void addWidget(QWidget *widget, Qt::Alignment alignment, const QPoint &offset);
};

// The overlay form with a glass label over all other pages.
class ORV_KELVO_EXPORT XPanelStackedGlas : public XPanelStacked
{
    Q_OBJECT

public:
    XPanelStackedGlas();
    ~XPanelStackedGlas() override;

    // An empty label covering the whole panel, for the caller to fill.
    XLabel *create_glass_label();
};

} // namespace orv
