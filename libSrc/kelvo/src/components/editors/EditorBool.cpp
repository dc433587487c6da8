/*
 * An editor for a bool, shown as a check box. A click copies the state of the box into
 * valueCurrent_ and fires accept, while setValueCurrent changes both without firing.
 */
#include <orv/EditorBool.h>

#include <orv/XCheckBox.h>

namespace orv {

const char *const EditorBool::nameChecker = "checker";

EditorBool::EditorBool()
    : AbstractPanel<bool>(false)
{
    auto *box = add(new XCheckBox(QString(), QString()));
    // checker() finds the box again by this name, so the name must stay on the box.
    box->setObjectName(QLatin1String(nameChecker));
    // Clicks only: setChecked by a program tells nobody.
    box->listenerClick += [this] {
        valueCurrent_ = checker()->isChecked();
        fireAccept();
    };
    createSpacer();
}

EditorBool::~EditorBool() = default;

XCheckBox *EditorBool::checker() const
{
    return xFind<XCheckBox>(QLatin1String(nameChecker));
}

void EditorBool::setCheckTitle(const QString &text)
{
    checker()->setText(text);
}

bool EditorBool::parseField()
{
    // A check box has no text that could be malformed, so parsing succeeds whatever its state.
    valueCurrent_ = checker()->isChecked();
    return true;
}

void EditorBool::setFocus()
{
    checker()->setFocus(Qt::OtherFocusReason);
}

void EditorBool::setToolTip(const QString &text)
{
    checker()->setToolTip(text);
}

void EditorBool::setValueCurrent(const bool &value)
{
    valueCurrent_ = value;
    checker()->setChecked(value);
}

} // namespace orv
