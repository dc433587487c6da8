#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QPushButton>
#include <QString>

#include <functional>

class QEvent;

namespace orv {

// A push button whose clicks reach listenerClick.
class ORV_KELVO_EXPORT XButton : public QPushButton,
                                 public XEventPropagation<XButton>,
                                 public StringSetter<XButton>
{
    Q_OBJECT

public:
    explicit XButton(const QString &text = QString(), const QString &toolTip = QString());
    ~XButton() override;

    // "XButton@name, 'text'", each part only when there is one.
    QString toString() const override;

    XEventListener<std::function<void()>> listenerClick;

protected:
    bool event(QEvent *event) override;

private:
    void onClicked();
};

} // namespace orv
