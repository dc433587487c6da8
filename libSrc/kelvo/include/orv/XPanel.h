#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFrame>
#include <QString>

class QEvent;
class QLayout;

namespace orv {

// The framework's container widget: a frame with one layout whose events reach the listener
// lists of its mix-in.
class ORV_KELVO_EXPORT XPanel : public QFrame, public XEventPropagation<XPanel>
{
    Q_OBJECT

public:
    // A vertical box layout when vertical, else a horizontal one (a row of widgets).
    explicit XPanel(bool vertical);
    ~XPanel() override;

    virtual QString type_as_string() const;

    // The layout's item count, 0 without a layout.
    int countChildren() const;
    // The widget of the layout item at index; null for an item without one, and null with an
    // ERROR line without a layout or for an index out of range.
    QWidget *widgetAt(int index) const;

    QString toString() const override;

    // While set, panels draw frames round their layouts in colFrameDebug.
    static XAtomic<bool> atomicFlagDrawDebugRect;
    static QColor colFrameDebug;
    static QColor colFlickerDebug;

protected:
    bool event(QEvent *event) override;

    QLayout *lay = nullptr;
};

} // namespace orv
