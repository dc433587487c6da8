#pragma once

#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QListWidget>

class QEvent;

namespace orv {

// A list of text items whose events reach its listener lists.
class ORV_KELVO_EXPORT XListBox : public QListWidget, public XEventPropagation<XListBox>
{
    Q_OBJECT

public:
    XListBox();
    ~XListBox() override;

protected:
    bool event(QEvent *event) override;
};

} // namespace orv
