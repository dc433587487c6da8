#pragma once

#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

#include <QTimeZone>

namespace orv {

class XComboBox;

// A time zone chosen among every zone id the platform knows.
class ORV_KELVO_EXPORT EditorQTimeZone : public AbstractPanel<QTimeZone>
{
    Q_OBJECT

public:
    static const char *const nameComboTZ;

    EditorQTimeZone();
    ~EditorQTimeZone() override;

    bool parseField() override;
    void setToolTip(const QString &text) override;
    void setValueCurrent(const QTimeZone &zone) override;
    // The minimum width of the zone list.
    void setWidthMinColorLabel(int width);

private:
    XComboBox *combo = nullptr;
};

} // namespace orv
