/*
 * An editor whose value is the index of the selected combo box item. The change signal of the box
 * keeps valueCurrent_ up to date and fires accept.
 */
#include <orv/EditorCombo.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Tokenizer.h>
#include <orv/XComboBox.h>

namespace orv {

EditorCombo::EditorCombo()
    : AbstractPanel<int>(false)
{
    combo = add(new XComboBox);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // The index is -1 when nothing is selected; the last value is then kept and nobody is
        // told.
        if (index == -1)
            return;
        valueCurrent_ = index;
        fireAccept();
    });
    createSpacer();
}

EditorCombo::~EditorCombo() = default;

void EditorCombo::buildByString(const QString &items)
{
    if (items.isEmpty()) {
        Logger::logFormatted<WARNING>("EditorCombo::buildByString, no items ?");
        return;
    }
    const Tokenizer tokens(items, QStringLiteral(", \t"), false);
    // Qt selects the first item added to an empty box, so filling it sets the value to 0 and fires
    // accept.
    for (unsigned int i = 0; i < tokens.size(); ++i)
        combo->addItem(tokens.tokenAt(i));
}

bool EditorCombo::parseField()
{
    return true;
}

void EditorCombo::setFocus()
{
    if (!combo)
        nullPointerHandling("EditorCombo", 74, QStringLiteral("combo == NULL"));
    combo->setFocus(Qt::OtherFocusReason);
}

void EditorCombo::setToolTip(const QString &text)
{
    combo->setToolTip(text);
}

void EditorCombo::setValueCurrent(const int &index)
{
    // Kept even when no item has this index; the box then stays on its present item.
    valueCurrent_ = index;
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

} // namespace orv
