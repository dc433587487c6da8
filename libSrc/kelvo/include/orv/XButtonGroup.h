#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QButtonGroup>
#include <QString>

#include <functional>

class QAbstractButton;

namespace orv {

class XRadioButton;

// A group of radio buttons whose clicks also reach the two listener lists.
class ORV_KELVO_EXPORT XButtonGroup : public QButtonGroup
{
public:
    explicit XButtonGroup(QObject *parent);
    ~XButtonGroup() override;

    // Added with an id the group assigns.
    XRadioButton *addRadio(XRadioButton *r);
    // All unchecked, the buttons added again in their order, then those of that object name set.
    void setButtonChecked(const QString &objectName, bool checked);
    void setEnabled(bool on);
    void uncheckAll();

    XEventListener<std::function<void(QAbstractButton *)>> listenerButtonClicked;
    XEventListener<std::function<void(int)>> listenerIdClicked;
};

} // namespace orv
