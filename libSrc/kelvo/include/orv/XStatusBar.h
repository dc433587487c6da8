#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QStatusBar>
#include <QString>

class QEvent;

namespace orv {

// The status bar of main windows; its text is the message it shows, a coloured line runs along
// its top edge.
class ORV_KELVO_EXPORT XStatusBar : public QStatusBar,
                                    public BaseGuiString,
                                    public XEventPropagation<XStatusBar>
{
    Q_OBJECT

public:
    XStatusBar();
    ~XStatusBar() override;

    // Transparent black: a one-pixel grey line (light grey in the dark style).
    void set_line(QColor color, unsigned width);

protected:
    // A null widget stops the program; answers null.
    virtual QWidget *add_widget(QWidget *widget);
    // The message with no time-out.
    void set_string(const QString &text) override;
    QString get_string() const override;
    bool event(QEvent *event) override;
};

} // namespace orv
