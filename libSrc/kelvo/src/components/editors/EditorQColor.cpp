/*
 * Edits a colour through one XColorLabel. A colour reported by the label is stored in
 * valueCurrent_ before fireAccept runs, so whoever is told reads the new one. setValueCurrent
 * works the other way and fills both the value and the label.
 */
#include <orv/EditorQColor.h>

#include <orv/XColorLabel.h>

namespace orv {

const char *const EditorQColor::nameColLabel = "colLabel";

EditorQColor::EditorQColor()
    : AbstractPanel<QColor>(false)
{
    colLabel = add(new XColorLabel);
    colLabel->setWidth(20);
    colLabel->setObjectName(QLatin1String(nameColLabel));
    colLabel->setMinimumSize(30, 24);
    colLabel->listenerColor += [this](QColor color) {
        valueCurrent_ = color;
        fireAccept();
    };
    createSpacer();
}

EditorQColor::~EditorQColor() = default;

bool EditorQColor::parseField()
{
    // Reads the label again, so the value matches what is shown even if no listener ran.
    valueCurrent_ = colLabel->color();
    return true;
}

void EditorQColor::setToolTip(const QString &text)
{
    colLabel->setToolTip(text);
}

void EditorQColor::setValueCurrent(const QColor &color)
{
    valueCurrent_ = color;
    colLabel->setCol(color);
}

void EditorQColor::setWidthMinColorLabel(int width)
{
    colLabel->setMinimumWidth(width);
}

} // namespace orv
