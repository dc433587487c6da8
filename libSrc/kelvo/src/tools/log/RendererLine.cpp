/*
 * Paints one row of the log window. drawLine fetches the message from the model, picks colours
 * from the window's configuration, fills the background and markers, and then writes header and
 * text as a single string.
 */
#include <orv/Config_XLogWindow.h>
#include <orv/LogMessage.h>
#include <orv/ModelLogMessageGui.h>
#include <orv/RendererLine.h>
#include <orv/XLogWindow.h>
#include <orv/XPainter.h>
#include <orv/XStringStream.h>

#include <QRect>

#include <algorithm>

namespace orv {

RendererLine::RendererLine(ModelLogMessageGui &model, XLogWindow &window)
    : model(model)
    , window(window)
{ }

void RendererLine::writeHeader(XStringStream &out, const LogMessage *msg, const char *timeFormat,
                               unsigned afterComma)
{
    if (!msg)
        return;
    // Limits the decimals of the seconds to 2, whatever the caller passes.
    const unsigned fraction = afterComma < 3 ? afterComma : 2;
    out << '[' << QString::asprintf("%06u", msg->getNumber()) << "] ";
    out << '[' << logLevelToString(msg->getLogLevel()) << "] ";
    out << '[' << msg->getTime().getTheTimeString(timeFormat, OrvTime::FORMAT_SECOND(fraction))
        << "] ";
    // Message 42 appears as [000042] at the start of the header; the main thread is shown as
    // [000000] here instead of its real id.
    out << '[' << QString::asprintf("%06u", msg->isMainThread() ? 0u : msg->getThreadID()) << "] ";
}

void RendererLine::drawLine(XPainter &painter, const QRect &rowRect, const QPoint &mouse, int row,
                            int firstChar)
{
    const Config_XLogWindow &config = window.getConfig();
    LogMessage *msg = model.messageAt(row);
    const bool selected = msg && model.isSelected(msg);

    QColor text(Qt::black);
    QColor background(Qt::white);
    config.mapLogMessageToColors(msg, text, background);
    if (rowRect.contains(mouse)) {
        text = config.colors[Config_XLogWindow::TEXT_MOUSE_OVER];
        background = config.colors[Config_XLogWindow::BG_MOUSE_OVER];
    }
    // Checked after the mouse, so a selected row keeps its selection colours while the mouse is
    // over it.
    if (selected) {
        text = Qt::white;
        background = config.colors[Config_XLogWindow::BG_SELECTED];
    }
    pen.setColor(text);
    painter.setPen(pen);
    painter.fillRect(rowRect, background);
    // The background is painted even without a message, which wipes whatever the row showed
    // before.
    if (!msg)
        return;

    // Rows from other threads get a coloured block at the left edge. The attachment mark is
    // narrower and drawn later, so both stay visible.
    if (!msg->isMainThread()) {
        pen.setColor(config.colors[Config_XLogWindow::THREAD_PEN]);
        painter.fillRect(QRect(rowRect.x() + 1, rowRect.y() + 1, 18, rowRect.height() - 1),
                         config.colors[Config_XLogWindow::THREAD_FILL]);
    }
    if (msg->hasAttachment())
        painter.fillRect(QRect(rowRect.x() + 3, rowRect.y() + 3, 12, rowRect.height() - 7),
                         Qt::black);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QString line;
    {
        XStringStream out(&line, QIODevice::WriteOnly);
        writeHeader(out, msg, config.formatTime, config.afterComma);
    }
    line += QString(int(msg->getSpace()), QLatin1Char(' '));
    const QString body = msg->toString();
    // Scrolling sideways cuts only the message text, and the header stays in view: with firstChar
    // 2, "hello" becomes "llo". Past the end of the text nothing is left.
    line += firstChar > 0 ? body.mid(std::min(firstChar, int(body.size()))) : body;
    painter.drawString(rowRect.x() + 14, rowRect.y() + int(config.textOffset), line);
    painter.restore();

    painter.drawXLine(rowRect.left(), rowRect.top(), rowRect.left() + rowRect.width(),
                      rowRect.top(), 0.5, Qt::gray, Qt::SolidLine);
}

} // namespace orv
