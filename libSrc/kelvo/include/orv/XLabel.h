#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QLabel>
#include <QString>

class QEvent;

namespace orv {

// A text or picture label whose events reach its listener lists.
class ORV_KELVO_EXPORT XLabel : public QLabel,
                                public XEventPropagation<XLabel>,
                                public StringSetter<XLabel>
{
    Q_OBJECT

public:
    explicit XLabel(const QString &text = QString(), const QString &toolTip = QString());
    ~XLabel() override;

protected:
    bool event(QEvent *event) override;
};

} // namespace orv
