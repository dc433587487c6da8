/*
 * Holds the look of the log window: fonts, line height, time format and a colour per slot. A new
 * object starts with complete defaults for the light or dark style. fromXNode overlays these with
 * the stored values that pass its checks, and toXNode writes the same keys back. When rows are
 * drawn, mapLogMessageToColors turns the level of a message into a pair of colours. Colours are
 * not stored in the node; they follow the style.
 */
#include <orv/Config_XLogWindow.h>

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/XNode.h>

#include <QByteArray>

#include <cstring>

namespace orv {

namespace {

// Reading and writing share these keys, so a changed name makes values that were stored under the
// old one fall back to their defaults.
const QString keyRendererLine = QStringLiteral("RendererLine");
const QString keyFormatTime = QStringLiteral("FormatTime");
const QString keyFontFamily = QStringLiteral("fontFamily");
const QString keyTextOffset = QStringLiteral("textOffset");
const QString keyFontHeight = QStringLiteral("fontHeight");
const QString keyLineHeight = QStringLiteral("lineHeight");
const QString keyFormat = QStringLiteral("format");
const QString keyAfterComma = QStringLiteral("afterComma");

// A strftime-like pattern for hours, minutes and seconds, such as 14:05:09. It also stays in force
// when a stored format is rejected.
const char *const defaultFormatTime = "%H:%M:%S";
const QColor darkBackground(0x2d, 0x33, 0x39);

} // namespace

Config_XLogWindow::Config_XLogWindow()
{
    std::strcpy(formatTime, defaultFormatTime);
    if (KernelGUI::isOrvStyleDark())
        setup_colors_dark();
    else
        setup_colors_normal();
}

void Config_XLogWindow::setup_colors_normal()
{
    colors[TEXT_FATAL] = Qt::yellow;
    // Relies on the text slots from TEXT_ERROR to TEXT_EVENT being consecutive. A slot added
    // between them is coloured by this loop, one added outside has to be set on its own.
    for (int slot = TEXT_ERROR; slot <= TEXT_EVENT; ++slot)
        colors[slot] = Qt::black;
    // Darker than the error rows' red, so that its yellow text reads.
    colors[BG_FATAL] = QColor(Qt::red).darker(150);
    colors[BG_ERROR] = Qt::red;
    // Pure green already has full brightness, so lighter(150) lowers its saturation instead and
    // gives a pale green on which black text reads well.
    colors[BG_INFO] = QColor(Qt::green).lighter(150);
    colors[BG_DEBUG] = Qt::white;
    colors[BG_WARNING] = Qt::yellow;
    colors[BG_COMMAND] = QColor(0xff, 0xaa, 0x00);
    colors[BG_REQUEST] = QColor(0xff, 0xcc, 0xe5);
    // Copies the slot set just above, so the request colour has to be assigned first.
    colors[BG_RESPONSE] = colors[BG_REQUEST];
    colors[BG_TEST] = Qt::white;
    colors[BG_STATE] = QColor(0x66, 0xff, 0xff);
    colors[BG_DESTRUCT] = QColor(0x66, 0xff, 0xff);
    colors[BG_EVENT] = QColor(0xcc, 0xff, 0xff);
    colors[THREAD_PEN] = Qt::black;
    colors[THREAD_FILL] = QColor(0x00, 0x66, 0x00);
    colors[SPARE] = Qt::white;
    colors[BG_SELECTED] = Qt::darkBlue;
    colors[TEXT_MOUSE_OVER] = Qt::black;
    colors[BG_MOUSE_OVER] = Qt::lightGray;
    colors[PANEL_BG] = Qt::white;
}

void Config_XLogWindow::setup_colors_dark()
{
    colors[TEXT_FATAL] = Qt::yellow;
    for (int slot = TEXT_ERROR; slot <= TEXT_EVENT; ++slot)
        colors[slot] = Qt::white;
    // Must follow the loop, which has just made this slot white. Command rows have an orange
    // background in both styles, and black reads better on it.
    colors[TEXT_COMMAND] = Qt::black;
    colors[BG_FATAL] = QColor(Qt::red).darker(200);
    // Fatal and error rows share one dark red here; they differ by their text, yellow for fatal
    // and white for error.
    colors[BG_ERROR] = colors[BG_FATAL];
    colors[BG_INFO] = darkBackground;
    colors[BG_DEBUG] = darkBackground;
    colors[BG_WARNING] = darkBackground;
    colors[BG_COMMAND] = QColor(0xff, 0xaa, 0x00);
    colors[BG_REQUEST] = Qt::darkGreen;
    colors[BG_RESPONSE] = colors[BG_REQUEST];
    colors[BG_TEST] = darkBackground;
    colors[BG_STATE] = darkBackground;
    colors[BG_DESTRUCT] = darkBackground;
    colors[BG_EVENT] = QColor(0x00, 0x33, 0x66);
    colors[THREAD_PEN] = Qt::white;
    colors[THREAD_FILL] = QColor(0x40, 0x40, 0x40);
    colors[SPARE] = Qt::black;
    // White text reads on the selection's blue; the row under the mouse stands apart from the
    // error rows' dark red.
    colors[BG_SELECTED] = QColor(0x1f, 0x6f, 0xc0);
    colors[TEXT_MOUSE_OVER] = Qt::yellow;
    colors[BG_MOUSE_OVER] = QColor(0x4d, 0x5f, 0x70);
    colors[PANEL_BG] = darkBackground;
}

Config_XLogWindow Config_XLogWindow::fromXNode(XNode *nLogWindow)
{
    if (!nLogWindow)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nLogWindow == NULL"));
    // Starts from the defaults of the constructor, so a value that is rejected below simply leaves
    // the default in place.
    Config_XLogWindow cfg;

    XNode *line = nLogWindow->getCreateNode(keyRendererLine, QString(), nullptr);
    cfg.fontFamily = line->getString(keyFontFamily, QString());
    cfg.textOffset = line->getUInt(keyTextOffset, 14);
    // Rows per page and the row under the mouse divide by the line height.
    if (const unsigned font = line->getUInt(keyFontHeight, 11); font > 0)
        cfg.fontHeight = font;
    else
        Logger::logFormatted<WARNING>("Config_XLogWindow::fromXNode, fontHeight 0, keeps $",
                                      cfg.fontHeight);
    // The limits themselves are accepted: 8 and 200 are taken over, 7 and 201 are logged and
    // ignored. A node without this value yields 18, which passes.
    if (const unsigned height = line->getUInt(keyLineHeight, 18); height >= 8 && height <= 200)
        cfg.lineHeight = height;
    else
        Logger::logFormatted<WARNING>(
            "Config_XLogWindow::fromXNode, lineHeight $ outside 8-200, keeps $", height,
            cfg.lineHeight);

    XNode *time = nLogWindow->getCreateNode(keyFormatTime, QString(), nullptr);
    const QString format = time->getString(keyFormat, QString());
    // Counts characters, not bytes, and turns away an empty text as well as one that is too long;
    // the byte count is checked again after the conversion.
    if (format.size() >= 1 && format.size() <= formatTimeSize - 2) {
        // Characters outside ASCII take several bytes: a text that does not fit keeps the default.
        const QByteArray utf8 = format.toUtf8();
        if (utf8.size() < formatTimeSize) {
            // The size test above leaves at least one byte free for the terminating zero, which
            // has to be written by hand because memcpy copies only the text.
            std::memcpy(cfg.formatTime, utf8.constData(), size_t(utf8.size()));
            cfg.formatTime[utf8.size()] = '\0';
        }
    }
    // Accepts 0, 1 and 2. A stored 3 is ignored without a warning, and the default stays.
    if (const unsigned after = time->getUInt(keyAfterComma, 0); after < 3)
        cfg.afterComma = after;
    return cfg;
}

void Config_XLogWindow::toXNode(XNode *nLogWin) const
{
    if (!nLogWin)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nLogWin == NULL"));
    XNode *line = nLogWin->getCreateNode(keyRendererLine, QString(), nullptr);
    line->setString(keyFontFamily, fontFamily);
    line->setUInt(keyTextOffset, textOffset);
    line->setUInt(keyFontHeight, fontHeight);
    line->setUInt(keyLineHeight, lineHeight);
    XNode *time = nLogWin->getCreateNode(keyFormatTime, QString(), nullptr);
    // Reverses the toUtf8 of fromXNode, so that a format with characters outside ASCII survives
    // saving and loading.
    time->setString(keyFormat, QString::fromUtf8(formatTime));
    time->setUInt(keyAfterComma, afterComma);
}

void Config_XLogWindow::mapLogMessageToColors(const LogMessage *msg, QColor &text,
                                              QColor &background) const
{
    // Set before anything else, so that both outputs are defined for a null message and for one
    // that matches no level: black on white.
    text = Qt::black;
    background = Qt::white;
    if (!msg)
        return;
    if (msg->isFatal()) {
        text = colors[TEXT_FATAL];
        background = colors[BG_FATAL];
    }
    // The first level that holds decides; debug comes before error on purpose.
    struct Pair
    {
        bool (LogMessage::*test)() const;
        int textSlot;
        int backgroundSlot;
    };
    // Built once, as it holds only slot numbers and member pointers; the colours are looked up per
    // call and so follow this object's scheme. The order is a priority: if isWarning and isInfo
    // both hold, the row gets the warning colours.
    static const Pair pairs[] = {
        {&LogMessage::isDebug, TEXT_DEBUG, BG_DEBUG},
        {&LogMessage::isError, TEXT_ERROR, BG_ERROR},
        {&LogMessage::isWarning, TEXT_WARNING, BG_WARNING},
        {&LogMessage::isInfo, TEXT_INFO, BG_INFO},
        {&LogMessage::isRequest, TEXT_REQUEST, BG_REQUEST},
        {&LogMessage::isResponse, TEXT_RESPONSE, BG_RESPONSE},
        {&LogMessage::isTest, TEXT_TEST, BG_TEST},
        {&LogMessage::isCommand, TEXT_COMMAND, BG_COMMAND},
        {&LogMessage::isState, TEXT_STATE, BG_STATE},
        {&LogMessage::isDestruct, TEXT_DESTRUCT, BG_DESTRUCT},
        {&LogMessage::isEvent, TEXT_EVENT, BG_EVENT},
    };
    for (const Pair &pair : pairs) {
        if ((msg->*pair.test)()) {
            text = colors[pair.textSlot];
            background = colors[pair.backgroundSlot];
            return;
        }
    }
}

} // namespace orv
