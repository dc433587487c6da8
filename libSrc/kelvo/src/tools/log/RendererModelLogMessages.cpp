/*
 * Draws the log rows that fit into the client area and maps mouse positions back to row numbers.
 * The model supplies the row count, the RendererLine holds margins and row heights and draws each
 * row, and the scroll position counts whole rows, so it serves directly as the first row to draw.
 * Every paint also stores the first and last row it drew, which the log window compares with the
 * row under the mouse during a drag.
 */
#include <orv/Config_XLogWindow.h>
#include <orv/FailureChecks.h>
#include <orv/ModelLogMessageGui.h>
#include <orv/RendererLine.h>
#include <orv/RendererModelLogMessages.h>
#include <orv/XLogWindow.h>
#include <orv/XPainter.h>
#include <orv/XScrollPane.h>

#include <QPaintEvent>

#include <algorithm>

namespace orv {

RendererModelLogMessages::RendererModelLogMessages(ModelLogMessageGui &model, XLogWindow &window)
    : model(model)
    , window(window)
    , line(std::make_unique<RendererLine>(model, window))
{
    setFocusPolicy(Qt::StrongFocus);
}

RendererModelLogMessages::~RendererModelLogMessages() = default;

int RendererModelLogMessages::getRows() const
{
    return model.shownCount();
}

int RendererModelLogMessages::getColumns() const
{
    return 1000;
}

unsigned RendererModelLogMessages::getLinesPerClientRect() const
{
    // At least 1, as it is a divisor. A height of 200 without margins and a step of 20 gives 11
    // lines: the extra one covers a row cut off at the bottom.
    const int step = std::max(1, line->lineGap + line->lineHeight);
    const int lines = (height() - line->marginBottom - line->marginTop) / step + 1;
    return unsigned(std::max(lines, 0));
}

QString RendererModelLogMessages::toString() const
{
    return QStringLiteral("LogCompo");
}

void RendererModelLogMessages::fromConfig(const Config_XLogWindow &config)
{
    line->lineHeight = int(config.lineHeight);
    if (!config.fontFamily.isEmpty())
        setFont(QFont(config.fontFamily, int(config.fontHeight)));
}

// The result is not clamped and can be negative or beyond the last message, so callers must check
// it against the model's count.
int RendererModelLogMessages::rowAt(const QPoint &position) const
{
    const int height = std::max(1, line->lineHeight);
    return (position.y() - line->marginTop - 10) / height + getPosV();
}

void RendererModelLogMessages::scrollRelative(int lines)
{
    if (XScrollPane *pane = getScrollPane())
        pane->scrollRelative(lines);
}

void RendererModelLogMessages::scrollToLastLine()
{
    XScrollPane *pane = getScrollPane();
    if (!pane)
        return;
    // Brought up to date before the jump, since the last page depends on it.
    pane->updateScrollDimension();
    pane->scrollToPos(SCROLL_POS_LAST_PAGE);
    update();
}

void RendererModelLogMessages::paintEvent(QPaintEvent *event)
{
    if (!line)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("rendererLine == NULL"));
    if (!getScrollPane())
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("scrollPane == NULL"));
    const Config_XLogWindow &config = window.getConfig();

    XPainter painter(this);
    QRect area = event->rect();
    area.setWidth(area.width() - 1);
    area.setHeight(area.height() - 1);
    painter.setPen(config.colors[Config_XLogWindow::PANEL_PEN]);
    painter.fillRect(area, config.colors[Config_XLogWindow::PANEL_BG]);
    painter.setClipRect(QRect(line->marginLeft, line->marginTop,
                              area.width() - line->marginRight - line->marginLeft + 1,
                              area.height() - line->marginBottom - line->marginTop),
                        Qt::ReplaceClip);

    const int count = model.shownCount();
    const int lines = int(getLinesPerClientRect());
    const int first = std::max(0, getPosV());
    const int last = std::min(first + lines, count);
    const int firstChar = getPosH();
    firstShownRow.store(first);
    // Inclusive, unlike last: 5 messages from row 0 store 4, and an empty model stores -1.
    lastShownRow.store(last - 1);

    const QPoint mouse = getCurrentMousePos();
    const int width = area.width() - line->marginRight - line->marginLeft;
    int y = line->marginTop;
    for (int row = first; row < last; ++row) {
        line->drawLine(painter, QRect(line->marginLeft, y, width, line->lineHeight), mouse, row,
                       firstChar);
        y += line->lineGap + line->lineHeight;
    }
}

} // namespace orv
