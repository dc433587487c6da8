/*
 * Lets the user pick a time zone from a combo box filled with the zone ids that Qt knows on this
 * system. A pick is turned back into a QTimeZone, checked, stored and then announced with
 * fireAccept. setValueCurrent stores and shows a zone without announcing it.
 */
#include <orv/EditorQTimeZone.h>

#include <orv/Logger.h>
#include <orv/XComboBox.h>

namespace orv {

const char *const EditorQTimeZone::nameComboTZ = "comboTZ";

EditorQTimeZone::EditorQTimeZone()
    : AbstractPanel<QTimeZone>(false)
{
    combo = add(new XComboBox);
    combo->setObjectName(QLatin1String(nameComboTZ));
    for (const QByteArray &id : QTimeZone::availableTimeZoneIds())
        combo->addItem(QString::fromUtf8(id));
    // A choice of the user; setting the value from a program tells nobody.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index == -1)
            return;
        const QTimeZone zone(combo->currentText().toLocal8Bit());
        // An id that gives no valid zone is logged and dropped; valueCurrent_ keeps the last good
        // zone and fireAccept is not called.
        if (!zone.isValid()) {
            Logger::logFormatted<WARNING>(
                "EditorQTimeZone::EditorQTimeZone, listenerCombo, timezone not valid");
            return;
        }
        valueCurrent_ = zone;
        fireAccept();
    });
    createSpacer();
}

EditorQTimeZone::~EditorQTimeZone() = default;

bool EditorQTimeZone::parseField()
{
    return true;
}

void EditorQTimeZone::setToolTip(const QString &text)
{
    combo->setToolTip(text);
}

void EditorQTimeZone::setValueCurrent(const QTimeZone &zone)
{
    valueCurrent_ = zone;
    // Mutes the combo's signals until the method returns, its index and text changes included.
    const QSignalBlocker quiet(combo);
    combo->setCurrentText(QString::fromUtf8(zone.id()));
}

void EditorQTimeZone::setWidthMinColorLabel(int width)
{
    combo->setMinimumWidth(width);
}

} // namespace orv
