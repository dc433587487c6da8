/*
 * Draws text that may break at any character to fit the label's width. setText stores the text and
 * marks the broken lines as stale; paintEvent asks brokenLines for them and draws them one below
 * the other. The lines are cached for one width and one font. set_string hands a new text to the
 * GUI thread, where setText takes it.
 */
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
    if (text == content)
        return;
    content = text;
    // A widget's width is never negative, so -1 forces the next paint to break the new text.
    linesWidth = -1;
    update();
}

void XElidedLabel::set_string(const QString &text)
{
    // The pointer turns null if the label is deleted before the call runs, and the call then does
    // nothing.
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

// The result refers to the cache itself, which the next call with another width, font or text
// rebuilds, so use it at once.
const QStringList &XElidedLabel::brokenLines(const QFontMetrics &metrics, const QFont &font)
{
    const int w = width();
    if (linesWidth == w && linesFont == font)
        return lines;
    lines.clear();
    linesWidth = w;
    linesFont = font;
    const QString &text = content;
    // A line takes characters while it and one more 'X' still fit, up to and with a line break.
    // The width grows with the line, so the longest such line is found by halving.
    auto fits = [&](int from, int length) {
        // Callers pass the line's length less one, and the 'X' takes the place of the last
        // character: a line of 10 is measured as its first 9 characters and an 'X'.
        return XTools::width_str_pixel(metrics, text.mid(from, length) + QLatin1Char('X'), -1) <= w;
    };
    int cursor = 0;
    while (cursor < text.size()) {
        const int lineBreak = text.indexOf(QLatin1Char('\n'), cursor);
        // The line break counts as part of its line: in "ab\ncd" it is found at 2, so the first
        // line may take 3 characters.
        const int most = (lineBreak < 0 ? text.size() : lineBreak + 1) - cursor;
        // The line of length low fits; every line longer than high does not.
        int low = 0;
        int high = most;
        // Most lines fit whole: one measure.
        if (fits(cursor, most - 1))
            low = most;
        while (low < high) {
            // Rounding up keeps mid above low, or the loop could stand still. With low 4 and high
            // 5, mid is 5, and then either low becomes 5 or high becomes 4.
            const int mid = (low + high + 1) / 2;
            if (fits(cursor, mid - 1))
                low = mid;
            else
                high = mid - 1;
        }
        // A line that takes no character ends the text, so a narrow label never loops.
        if (low == 0)
            break;
        lines.append(text.mid(cursor, low));
        cursor += low;
    }
    return lines;
}

void XElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    XPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.lineSpacing();
    // drawText takes the baseline at this height, so the first line starts one step down and not
    // at 0.
    int y = step;
    for (const QString &line : brokenLines(metrics, painter.font())) {
        painter.drawText(QPointF(0, y), line);
        y += step;
    }
}

// Lays the text out with QTextLayout, breaking at words where it can, and elides the last line
// that has room. It also tracks elided and fires listenerElisionChanged when that changes, which
// paintEvent does not.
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
        // A line is drawn whole only if another fits below it. With a step of 20 and a height of
        // 50, y = 0 needs 40 and passes, y = 20 needs 60 and does not, so the second line is
        // elided.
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
