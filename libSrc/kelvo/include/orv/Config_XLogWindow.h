#pragma once

#include <orv/kelvo_export.h>

#include <QColor>
#include <QString>

namespace orv {

class LogMessage;
class XNode;

// The look of the log window: font, line geometry, time format and the colours of each level in
// a light and a dark set. Font, geometry and time format live in the children "RendererLine" and
// "FormatTime" of the window's node; the colours are not stored.
class ORV_KELVO_EXPORT Config_XLogWindow
{
public:
    // Slots 0-11 text and 12-23 background of fatal, error, info, debug, warning, command,
    // request, response, test, state, destruct and event; then the thread marker's pen and fill,
    // a spare slot, the selected line's background, the hovered line's text and background, and
    // the panel's pen and background.
    enum COLOR_SLOT {
        TEXT_FATAL = 0,
        TEXT_ERROR,
        TEXT_INFO,
        TEXT_DEBUG,
        TEXT_WARNING,
        TEXT_COMMAND,
        TEXT_REQUEST,
        TEXT_RESPONSE,
        TEXT_TEST,
        TEXT_STATE,
        TEXT_DESTRUCT,
        TEXT_EVENT,
        BG_FATAL,
        BG_ERROR,
        BG_INFO,
        BG_DEBUG,
        BG_WARNING,
        BG_COMMAND,
        BG_REQUEST,
        BG_RESPONSE,
        BG_TEST,
        BG_STATE,
        BG_DESTRUCT,
        BG_EVENT,
        THREAD_PEN,
        THREAD_FILL,
        SPARE,
        BG_SELECTED,
        TEXT_MOUSE_OVER,
        BG_MOUSE_OVER,
        PANEL_PEN,
        PANEL_BG,
        COLOR_SLOTS
    };
    static constexpr int formatTimeSize = 256;

    // The dark colour set under the dark style, else the normal one.
    Config_XLogWindow();

    void setup_colors_normal();
    void setup_colors_dark();

    // The defaults, overwritten from the node's children (made when missing).
    static Config_XLogWindow fromXNode(XNode *nLogWindow);
    void toXNode(XNode *nLogWin) const;

    // Black on white, or the pair of the message's level.
    void mapLogMessageToColors(const LogMessage *msg, QColor &text, QColor &background) const;

    QColor colors[COLOR_SLOTS];
    // strftime-like, zero-terminated UTF-8.
    char formatTime[formatTimeSize];
    // Fraction after the seconds: 0 none, 1 milliseconds, 2 microseconds.
    unsigned afterComma = 2;
    unsigned textOffset = 14;
    unsigned lineHeight = 18;
    QString fontFamily = QStringLiteral("Courier new");
    unsigned fontHeight = 11;
};

} // namespace orv
