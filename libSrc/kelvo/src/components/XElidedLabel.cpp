#include <orv/XElidedLabel.h>

#include <orv/Logger.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>

#include <QPainter>
#include <QPointer>
#include <QSizePolicy>
#include <QTextLayout>

namespace orv {

XElidedLabel::XElidedLabel()
    : XEventPropagation<XElidedLabel>(this)
{
    textOption.setWrapMode(QTextOption::WrapAnywhere);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    textWidget = this;
}

XElidedLabel::~XElidedLabel() = default;

void XElidedLabel::setText(const QString &text)
{
    content = text;
    update();
}

void XElidedLabel::set_string(const QString &text)
{
    const QPointer<XElidedLabel> label(this);
    XTools::run_in_gui_thread(
        [label, text]() {
            if (label)
                label->setText(text);
        },
        0);
}

bool XElidedLabel::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QFrame::event(event);
}

void XElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    XPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = width();
    const int step = metrics.lineSpacing();
    const QString text = content;
    int cursor = 0;
    int y = step;
    while (cursor < text.size()) {
        QString line;
        while (cursor < text.size()) {
            if (XTools::width_str_pixel(metrics, line + QLatin1Char('X'), -1) > w)
                break;
            const QChar c = text[cursor++];
            line += c;
            if (c == QLatin1Char('\n'))
                break;
        }
        // A line that takes no character ends the painting, so a narrow label never loops.
        if (line.isEmpty())
            break;
        painter.drawText(QPointF(0, y), line);
        y += step;
    }
}

void XElidedLabel::paintEvent_old(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.lineSpacing();
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(content, painter.font());
    layout.setTextOption(textOption);
    bool nowElided = false;
    int y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            Logger::logFormatted<DEBUG>("break 1");
            break;
        }
        line.setLineWidth(width());
        if (height() >= y + 2 * step) {
            line.draw(&painter, QPoint(0, y));
            y += step;
            continue;
        }
        Logger::logFormatted<DEBUG>("break 2");
        const QString rest = content.mid(line.textStart());
        const QString shown = metrics.elidedText(rest, Qt::ElideRight, width());
        painter.drawText(QPoint(0, y + metrics.ascent()), shown);
        nowElided = layout.createLine().isValid();
        break;
    }
    layout.endLayout();
    if (nowElided != elided) {
        elided = nowElided;
        listenerElisionChanged.fire();
    }
}

} // namespace orv
