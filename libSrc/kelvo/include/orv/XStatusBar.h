#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QStatusBar>
#include <QString>

class QEvent;

namespace orv {

// The status bar of main windows; its text is the message it shows.
class ORV_KELVO_EXPORT XStatusBar : public QStatusBar,
                                    public BaseGuiString,
                                    public XEventPropagation<XStatusBar>
{
    Q_OBJECT

public:
    XStatusBar();
    ~XStatusBar() override;

protected:
    // The message with no time-out.
    void set_string(const QString &text) override;
    QString get_string() const override;
    bool event(QEvent *event) override;
};

} // namespace orv
