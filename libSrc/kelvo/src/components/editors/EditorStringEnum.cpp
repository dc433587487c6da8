/*
 * Lets the user pick one string of a StringEnum in a combo box. setValueCurrent fills the combo in
 * the order of getVectorStrings, so a combo index is also the index in the value, and a pick only
 * has to pass that number on.
 */
#include <orv/EditorStringEnum.h>

#include <orv/FailureChecks.h>
#include <orv/XComboBox.h>

#include <QIcon>

namespace orv {

EditorStringEnum::EditorStringEnum()
    : AbstractPanel<StringEnum>(false)
{
    combo = add(new XComboBox);
    // A choice of the user; refilling from setValueCurrent tells nobody.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index == -1)
            return;
        StringEnum chosen = valueCurrent_;
        chosen.setIndex(index);
        valueCurrent_ = chosen;
        fireAccept();
    });
    createSpacer();
}

EditorStringEnum::~EditorStringEnum() = default;

bool EditorStringEnum::parseField()
{
    // An empty combo has index -1; the value then keeps the index it had.
    if (combo->currentIndex() >= 0)
        valueCurrent_.setIndex(combo->currentIndex());
    return true;
}

void EditorStringEnum::setFocus()
{
    if (!combo)
        nullPointerHandling("EditorStringEnum", __LINE__, QStringLiteral("combo == NULL"));
    combo->setFocus(Qt::OtherFocusReason);
}

void EditorStringEnum::setToolTip(const QString &text)
{
    combo->setToolTip(text);
}

void EditorStringEnum::setValueCurrent(const StringEnum &value)
{
    valueCurrent_ = value;
    combo->clear();
    for (const QString &item : value.getVectorStrings())
        combo->addItem(QIcon(), item);
    const int index = value.index();
    // With three strings only 0, 1 and 2 pass; for -1 or 3 the combo keeps the selection it has
    // after the refill.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

} // namespace orv
