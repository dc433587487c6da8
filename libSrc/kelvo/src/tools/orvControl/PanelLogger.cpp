/*
 * Offers a check box for each of twelve log levels and turns the ticked ones back into a bit mask.
 * setup() must run first: it fills the level table, reads the logger's current mask and creates
 * the boxes. Clicks then update the table, from which levelMask() is computed; the logger itself
 * is not changed here.
 */
#include <orv/Logger.h>
#include <orv/PanelLogger.h>
#include <orv/XCheckBox.h>

namespace orv {

PanelLogger::PanelLogger()
    : XPanel(false)
{ }

PanelLogger::~PanelLogger() = default;

void PanelLogger::setup(XProperties<QString> &properties)
{
    Logger::logFormatted<DEBUG>("PanelLogger::setup");
    boxes = {{2, QStringLiteral("FATAL"), false},     {4, QStringLiteral("ERROR"), false},
             {8, QStringLiteral("WARNING"), false},   {16, QStringLiteral("INFO"), false},
             {32, QStringLiteral("DEBUG"), false},    {64, QStringLiteral("TEST"), false},
             {128, QStringLiteral("COMMAND"), false}, {256, QStringLiteral("SEND"), false},
             {512, QStringLiteral("RECEIVE"), false}, {1024, QStringLiteral("QEVENT"), false},
             {2048, QStringLiteral("STATE"), false},  {4096, QStringLiteral("DESTRUCT"), false}};
    const unsigned mask = Logger::getLogger().getLogLevelMask();
    XPanel *columns = createPanelHorizontal(false);
    XPanel *column = nullptr;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // A new column starts at 0, 4 and 8, so the boxes stand in three columns of four.
        if (i % 4 == 0)
            column = columns->createPanelVertical(false);
        LevelBox &b = boxes[i];
        b.checked = (mask & b.bit) != 0;
        XCheckBox *cb = column->createCheckBox(b.name, b.checked, QString());
        checkBoxes.push_back(cb);
        const bool isQEvent = b.bit == 1024;
        // Attached after the box has its initial state, so only later changes arrive. The lambda
        // keeps a reference to properties, which must outlive the box.
        cb->listenerChecked.add([this, i, isQEvent, &properties](bool on) {
            boxes[i].checked = on;
            if (isQEvent)
                properties.setProperty(QStringLiteral("QEVENT"),
                                       XOrvProperty<QString> {QStringLiteral("QEVENT"), on});
        });
    }
    createSpacer();
}

// With FATAL, ERROR and QEVENT ticked the result is 2 + 4 + 1024 = 1030.
unsigned PanelLogger::levelMask() const
{
    unsigned mask = 0;
    for (const LevelBox &b : boxes) {
        if (b.checked)
            mask |= b.bit;
    }
    return mask;
}

// Relies on boxes and checkBoxes sharing one index; an unknown name gives null.
XCheckBox *PanelLogger::box(const QString &name) const
{
    for (size_t i = 0; i < boxes.size() && i < checkBoxes.size(); ++i) {
        if (boxes[i].name == name)
            return checkBoxes[i];
    }
    return nullptr;
}

} // namespace orv
