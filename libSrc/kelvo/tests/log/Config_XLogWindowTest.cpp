/*
 * Checks how the log window configuration gets its values and how it colours messages. A test
 * creates a root node, puts raw text on its FormatTime or RendererLine child, lets fromXNode read
 * the tree and then compares the fields with the expected numbers or the built-in defaults. The
 * palette tests compare colour slots by index, and the dark one depends on the process-wide style
 * string that the constructor looks at. The last test feeds log levels to mapLogMessageToColors
 * and checks which pair of slots comes back.
 */
#include <orv/Config_XLogWindow.h>
#include <orv/KernelGUI.h>
#include <orv/LogMessage.h>
#include <orv/XNode.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using orv::Config_XLogWindow;
using orv::XNode;

namespace {

// The caller owns the root through the unique_ptr. Pointers to child nodes taken from it are raw,
// are not deleted by the tests, and should be used only while the root lives.
std::unique_ptr<XNode> logWindowNode()
{
    return std::unique_ptr<XNode>(
        XNode::createRoot(QStringLiteral("LogWindow"), QString(), nullptr));
}

// Creates the child when it is absent, so a test can put text on it before fromXNode has run. The
// name must match the one fromXNode uses, or the text would sit on a node nobody reads.
XNode *formatTimeOf(XNode *node)
{
    return node->getCreateNode(QStringLiteral("FormatTime"), QString(), nullptr);
}

XNode *rendererLineOf(XNode *node)
{
    return node->getCreateNode(QStringLiteral("RendererLine"), QString(), nullptr);
}

} // namespace

TEST(Config_XLogWindow, Defaults)
{
    const Config_XLogWindow cfg;
    EXPECT_STREQ(cfg.formatTime, "%H:%M:%S");
    EXPECT_EQ(cfg.afterComma, 2u);
    EXPECT_EQ(cfg.textOffset, 14u);
    EXPECT_EQ(cfg.lineHeight, 18u);
    EXPECT_EQ(cfg.fontFamily, QStringLiteral("Courier new"));
    EXPECT_EQ(cfg.fontHeight, 11u);
    // A default-constructed QColor is invalid, so this slot means that no pen colour has been
    // chosen.
    EXPECT_FALSE(cfg.colors[Config_XLogWindow::PANEL_PEN].isValid());
    // Pure green already has full brightness, so lighter(150) lowers the saturation instead and
    // gives a pale green.
    EXPECT_EQ(cfg.colors[Config_XLogWindow::BG_INFO], QColor(Qt::green).lighter(150));
    EXPECT_EQ(cfg.colors[Config_XLogWindow::BG_SELECTED], QColor(Qt::darkBlue));
}

TEST(Config_XLogWindow, DarkStyleGivesTheDarkSet)
{
    const QString saved = orv::KernelGUI::strOrvStyle;
    // The style string is shared by the whole process and read while the object is constructed. It
    // is restored straight after that, so that neither the object below nor later tests start out
    // dark.
    orv::KernelGUI::strOrvStyle = QStringLiteral("dark");
    const Config_XLogWindow dark;
    orv::KernelGUI::strOrvStyle = saved;
    Config_XLogWindow expected;
    expected.setup_colors_dark();
    // Slots that setup_colors_dark leaves untouched are compared too, so both objects must also
    // agree on their starting colours.
    for (int slot = 0; slot < Config_XLogWindow::COLOR_SLOTS; ++slot)
        EXPECT_EQ(dark.colors[slot], expected.colors[slot]) << "slot " << slot;
}

TEST(Config_XLogWindow, DarkSetLeavesThePanelPenAlone)
{
    Config_XLogWindow cfg;
    // A colour set beforehand must survive the switch, so the test picks one that differs from the
    // invalid default.
    cfg.colors[Config_XLogWindow::PANEL_PEN] = Qt::magenta;
    cfg.setup_colors_dark();
    EXPECT_EQ(cfg.colors[Config_XLogWindow::PANEL_PEN], QColor(Qt::magenta));
    EXPECT_EQ(cfg.colors[Config_XLogWindow::TEXT_INFO], QColor(Qt::white));
    EXPECT_EQ(cfg.colors[Config_XLogWindow::TEXT_COMMAND], QColor(Qt::black));
    // darker(200) halves the brightness, so pure red drops from 255 to about 127.
    EXPECT_EQ(cfg.colors[Config_XLogWindow::BG_ERROR], QColor(Qt::red).darker(200));
    EXPECT_EQ(cfg.colors[Config_XLogWindow::PANEL_BG], QColor("#2d3339"));
}

TEST(Config_XLogWindow, AnEmptyNodeGetsItsChildrenAndNoFontOrFraction)
{
    auto node = logWindowNode();
    // Missing attributes do not share one rule: the font family ends up empty and afterComma
    // becomes 0 instead of 2, while the time format and the line height keep their defaults.
    const Config_XLogWindow cfg = Config_XLogWindow::fromXNode(node.get());
    EXPECT_TRUE(cfg.fontFamily.isEmpty());
    EXPECT_EQ(cfg.afterComma, 0u);
    EXPECT_STREQ(cfg.formatTime, "%H:%M:%S");
    EXPECT_EQ(cfg.lineHeight, 18u);
    // Reading also writes: both children exist after fromXNode although the test never created
    // them.
    EXPECT_NE(node->query(QStringLiteral("RendererLine")), nullptr);
    EXPECT_NE(node->query(QStringLiteral("FormatTime")), nullptr);
}

TEST(Config_XLogWindow, RoundTripThroughTheNode)
{
    Config_XLogWindow written;
    // Each value differs from its default, for example 12 against 14 for textOffset and 21 against
    // 18 for lineHeight. A field that was not written or not read back would therefore show.
    written.fontFamily = QStringLiteral("DejaVu Sans Mono");
    written.textOffset = 12;
    written.fontHeight = 13;
    written.lineHeight = 21;
    // Copies 12 characters and the terminator into the field itself, far below the 254 bytes that
    // TimeFormatIsTakenOnlyWhenItFits shows to fit.
    std::strcpy(written.formatTime, "%d.%m. %H:%M");
    written.afterComma = 1;
    auto node = logWindowNode();
    written.toXNode(node.get());

    const Config_XLogWindow read = Config_XLogWindow::fromXNode(node.get());
    EXPECT_EQ(read.fontFamily, written.fontFamily);
    EXPECT_EQ(read.textOffset, 12u);
    EXPECT_EQ(read.fontHeight, 13u);
    EXPECT_EQ(read.lineHeight, 21u);
    EXPECT_STREQ(read.formatTime, "%d.%m. %H:%M");
    EXPECT_EQ(read.afterComma, 1u);
}

TEST(Config_XLogWindow, TimeFormatIsTakenOnlyWhenItFits)
{
    const QString eAcute = QString(QChar(0xe9)); // two bytes in UTF-8
    struct Case
    {
        const char *what;
        QString format;
        bool taken;
    };
    // The limit counts UTF-8 bytes, not characters: 127 times 2 gives 254 and fits, 128 times 2
    // gives 256 and does not. A format that is too long is refused as a whole rather than cut, so
    // no character is split in the middle.
    const Case cases[] = {
        {"empty", QString(), false},
        {"254 ASCII characters", QString(254, 'x'), true},
        {"255 ASCII characters", QString(255, 'x'), false},
        {"127 characters, 254 bytes", eAcute.repeated(127), true},
        {"128 characters, 256 bytes", eAcute.repeated(128), false},
        {"200 characters, 400 bytes", eAcute.repeated(200), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto node = logWindowNode();
        formatTimeOf(node.get())->setString(QStringLiteral("format"), c.format);
        const Config_XLogWindow cfg = Config_XLogWindow::fromXNode(node.get());
        EXPECT_EQ(QString::fromUtf8(cfg.formatTime),
                  c.taken ? c.format : QStringLiteral("%H:%M:%S"));
    }
}

TEST(Config_XLogWindow, UnusableNumbersKeepTheirDefaults)
{
    struct Case
    {
        const char *child;
        const char *key;
        const char *text;
        // A pointer to member lets one table check different fields; it is applied to the object
        // read back as cfg.*(c.field).
        unsigned Config_XLogWindow::*field;
        unsigned expected;
    };
    // For afterComma, 3 is out of range and gives the default 2, but "abc" ends as 0, not as the
    // default. For the two heights, "abc" falls back to the default.
    const Case cases[] = {
        {"FormatTime", "afterComma", "3", &Config_XLogWindow::afterComma, 2},
        {"FormatTime", "afterComma", "1", &Config_XLogWindow::afterComma, 1},
        {"FormatTime", "afterComma", "abc", &Config_XLogWindow::afterComma, 0},
        {"RendererLine", "lineHeight", "abc", &Config_XLogWindow::lineHeight, 18},
        // A zero height would divide by zero wherever rows are counted.
        {"RendererLine", "lineHeight", "0", &Config_XLogWindow::lineHeight, 18},
        {"RendererLine", "fontHeight", "abc", &Config_XLogWindow::fontHeight, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        auto node = logWindowNode();
        // Wrapping both sides in QLatin1String compares the characters; comparing the bare
        // pointers would not.
        XNode *child = QLatin1String(c.child) == QLatin1String("FormatTime")
            ? formatTimeOf(node.get())
            : rendererLineOf(node.get());
        child->setString(QLatin1String(c.key), QLatin1String(c.text));
        const Config_XLogWindow cfg = Config_XLogWindow::fromXNode(node.get());
        EXPECT_EQ(cfg.*(c.field), c.expected);
    }
}

TEST(Config_XLogWindow, LevelColours)
{
    using C = Config_XLogWindow;
    struct Case
    {
        unsigned level;
        int textSlot;
        int backgroundSlot;
    };
    // Levels are bits, so one message can carry several, and the rows with two bits pin down which
    // one wins. Besides the orders noted below, test wins over command.
    const Case cases[] = {
        {orv::FATAL, C::TEXT_FATAL, C::BG_FATAL},
        // A fatal error takes the error pair.
        {orv::FATAL | orv::ERROR, C::TEXT_ERROR, C::BG_ERROR},
        // Debug is tested before error.
        {orv::DEBUG | orv::ERROR, C::TEXT_DEBUG, C::BG_DEBUG},
        {orv::WARNING, C::TEXT_WARNING, C::BG_WARNING},
        {orv::INFO, C::TEXT_INFO, C::BG_INFO},
        {orv::REQUEST, C::TEXT_REQUEST, C::BG_REQUEST},
        {orv::RESPONSE, C::TEXT_RESPONSE, C::BG_RESPONSE},
        {orv::TEST | orv::COMMAND, C::TEXT_TEST, C::BG_TEST},
        {orv::COMMAND, C::TEXT_COMMAND, C::BG_COMMAND},
        {orv::STATE, C::TEXT_STATE, C::BG_STATE},
        {orv::DESTRUCT, C::TEXT_DESTRUCT, C::BG_DESTRUCT},
        {orv::EVENT, C::TEXT_EVENT, C::BG_EVENT},
    };
    // The default colours need not differ between slots, so they are replaced: slot 3, for
    // instance, becomes (3, 252, 7). The formula gives valid colours for up to 256 slots.
    C cfg;
    // Distinct colours per slot, so a wrong slot shows.
    for (int slot = 0; slot < C::COLOR_SLOTS; ++slot)
        cfg.colors[slot] = QColor(slot, 255 - slot, 7);
    for (const Case &c : cases) {
        SCOPED_TRACE(orv::logLevelToStringAllBits(c.level));
        orv::LogMessageString msg(QStringLiteral("m"));
        msg.setLogLevel(c.level);
        QColor text, background;
        cfg.mapLogMessageToColors(&msg, text, background);
        EXPECT_EQ(text, cfg.colors[c.textSlot]);
        EXPECT_EQ(background, cfg.colors[c.backgroundSlot]);
    }
    // Both outputs start red, so the check fails if a null message leaves either of them
    // unwritten.
    QColor text(Qt::red), background(Qt::red);
    cfg.mapLogMessageToColors(nullptr, text, background);
    EXPECT_EQ(text, QColor(Qt::black));
    EXPECT_EQ(background, QColor(Qt::white));
}
