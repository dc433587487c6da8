/*
 * Passes button clicks on to listeners and lets code check or clear buttons. setChecked emits no
 * click, so changes made by setButtonChecked do not reach the click listeners.
 */
#include <orv/XButtonGroup.h>

#include <orv/XRadioButton.h>

#include <QAbstractButton>
#include <QList>

namespace orv {

XButtonGroup::XButtonGroup(QObject *parent)
    : QButtonGroup(parent)
{
    connect(this, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton *b) { listenerButtonClicked.fire(b); });
    connect(this, &QButtonGroup::idClicked, this, [this](int id) { listenerIdClicked.fire(id); });
}

XButtonGroup::~XButtonGroup() = default;

XRadioButton *XButtonGroup::addRadio(XRadioButton *r)
{
    addButton(r);
    return r;
}

void XButtonGroup::setButtonChecked(const QString &objectName, bool checked)
{
    uncheckAll();
    const QList<QAbstractButton *> all = buttons();
    for (QAbstractButton *b : all)
        removeButton(b);
    // Added again without an id, so the group numbers them anew, from -2 downwards.
    for (QAbstractButton *b : all)
        addButton(b);
    for (QAbstractButton *b : all) {
        if (b->objectName() == objectName)
            b->setChecked(checked);
    }
}

void XButtonGroup::setEnabled(bool on)
{
    for (QAbstractButton *b : buttons())
        b->setEnabled(on);
}

void XButtonGroup::uncheckAll()
{
    if (QAbstractButton *b = checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted for this
        // one call.
        setExclusive(false);
        b->setChecked(false);
        setExclusive(true);
    }
}

} // namespace orv
