#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QCheckBox>
#include <QString>

#include <functional>

class QEvent;

namespace orv {

// A check box whose clicks and state changes reach listener lists.
class ORV_KELVO_EXPORT XCheckBox : public QCheckBox,
                                   public XEventPropagation<XCheckBox>,
                                   public StringSetter<XCheckBox>
{
    Q_OBJECT

public:
    XCheckBox();
    XCheckBox(const QString &text, const QString &toolTip);
    ~XCheckBox() override;

    // Replace or add a listener of listenerChecked.
    XCheckBox &operator=(std::function<void(bool)> f);
    XCheckBox &operator+=(std::function<void(bool)> f);
    XCheckBox *set_args(const QString &text, bool checked, const QString &toolTip);

    XEventListener<std::function<void()>> listenerClick;
    XEventListener<std::function<void(bool)>> listenerChecked;
    // Qt's check state: 0 unchecked, 1 partly, 2 checked.
    XEventListener<std::function<void(int)>> listenerStateChanged;

protected:
    bool event(QEvent *event) override;

private:
    void connectSignals();
};

} // namespace orv
