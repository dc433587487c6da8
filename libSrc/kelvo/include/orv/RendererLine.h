#pragma once

#include <orv/kelvo_export.h>

#include <QPen>

class QPoint;
class QRect;

namespace orv {

class LogMessage;
class ModelLogMessageGui;
class XLogWindow;
class XPainter;
class XStringStream;

// Paints one line of the log window, and writes the same line header as text for the clipboard.
class ORV_KELVO_EXPORT RendererLine
{
public:
    RendererLine(ModelLogMessageGui &model, XLogWindow &window);

    virtual void drawLine(XPainter &painter, const QRect &rowRect, const QPoint &mouse, int row,
                          int firstChar);
    // Deleted through this type by its owner.
    virtual ~RendererLine() = default;

    // "[number] [level] [time] [thread] ", the main thread's id as six zeros.
    static void writeHeader(XStringStream &out, const LogMessage *msg, const char *timeFormat,
                            unsigned afterComma);

    ModelLogMessageGui &model;
    XLogWindow &window;
    int lineHeight = 20;
    int lineGap = 0;
    int marginLeft = 10;
    int marginTop = 10;
    int marginRight = 10;
    int marginBottom = 10;
    QPen pen;
};

} // namespace orv
