#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QRadioButton>
#include <QString>

#include <functional>

class QEvent;

namespace orv {

// A radio button whose clicks reach listenerClicked.
class ORV_KELVO_EXPORT XRadioButton : public QRadioButton,
                                      public XEventPropagation<XRadioButton>,
                                      public StringSetter<XRadioButton>
{
    Q_OBJECT

public:
    // Without text the button reports no clicks.
    XRadioButton();
    XRadioButton(const QString &text, const QString &toolTip);
    ~XRadioButton() override;

    XRadioButton &operator=(std::function<void()> f);
    XRadioButton &operator+=(std::function<void()> f);
    // Text, checked state and tool tip (an empty one clears it).
    XRadioButton *set_args(const QString &text, bool checked, const QString &toolTip);

    XEventListener<std::function<void()>> listenerClicked;

protected:
    bool event(QEvent *event) override;
};

} // namespace orv
