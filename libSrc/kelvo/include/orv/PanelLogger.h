#pragma once

#include <orv/XPanel.h>
#include <orv/XProperties.h>
#include <orv/kelvo_export.h>

#include <vector>

namespace orv {

// The control dialog's tab of the logger's level mask.
class ORV_KELVO_EXPORT PanelLogger : public XPanel
{
    Q_OBJECT

public:
    struct LevelBox
    {
        unsigned bit;
        QString name;
        bool checked;
    };

    PanelLogger();
    ~PanelLogger() override;

    // Toggling "QEVENT" sets the property "QEVENT" in properties.
    void setup(XProperties<QString> &properties);
    // The OR of the checked boxes' bits.
    unsigned levelMask() const;
    XCheckBox *box(const QString &name) const;

    std::vector<LevelBox> boxes;

private:
    std::vector<XCheckBox *> checkBoxes;
};

} // namespace orv
