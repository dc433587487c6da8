/*
 * A label for long texts on one line, elided in the middle so that both start and end stay
 * visible. Its size hints are capped, so a long text does not widen the layout, and paintEvent
 * draws what shownText makes of the space.
 */
#include <orv/XPathLabel.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace orv {

XPathLabel::XPathLabel(const QString &text, const QString &toolTip)
    : XLabel(text, toolTip)
{ }

XPathLabel::~XPathLabel() = default;

QSize XPathLabel::cappedHint(QSize hint, int characters) const
{
    // Margin and frame lie on both sides. For 30 characters of 7 pixels, a margin of 2 and a frame
    // of 1, the cap is 210 + 6 = 216.
    const int cap = fontMetrics().averageCharWidth() * characters + 2 * (margin() + frameWidth());
    hint.setWidth(qMin(hint.width(), cap));
    return hint;
}

QSize XPathLabel::sizeHint() const
{
    return cappedHint(XLabel::sizeHint(), 30);
}

QSize XPathLabel::minimumSizeHint() const
{
    return cappedHint(XLabel::minimumSizeHint(), 3);
}

QString XPathLabel::shownText() const
{
    // contentsRect leaves out the frame already, so only the margins come off.
    const int width = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, width));
}

void XPathLabel::paintEvent(QPaintEvent *event)
{
    // The frame as QLabel draws it; the text elided instead of cut off at the right.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace orv
