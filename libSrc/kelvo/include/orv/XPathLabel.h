#pragma once

#include <orv/XLabel.h>
#include <orv/kelvo_export.h>

#include <QSize>
#include <QString>

class QPaintEvent;

namespace orv {

// A label for one line that may hold a path of any length: it keeps the whole text (text()),
// paints it with its middle left out when it is wider than the label, and asks for no more width
// than a few characters, so that a long path never widens the window around it.
class ORV_KELVO_EXPORT XPathLabel : public XLabel
{
    Q_OBJECT

public:
    explicit XPathLabel(const QString &text = QString(), const QString &toolTip = QString());
    ~XPathLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is painted at the present width.
    virtual QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize cappedHint(QSize hint, int characters) const;
};

} // namespace orv
