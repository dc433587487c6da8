/*
 * Loads fonts through XTools::loadGUIFonts and checks two results: the log lines caught between a
 * LogCapture and its stop(), and the font the application has afterwards. That font belongs to the
 * whole process, so a case checks just what its own call has set.
 */
#include "FreshLogger.h"
#include "QtPrinters.h"

#include <orv/XTools.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

using orv::XTools;
using orvtest::LogCapture;

namespace {

// Initialised for its side effect: the call runs during static initialisation, before the tests
// start.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

bool hasLine(const std::vector<std::string> &lines, const std::string &part)
{
    for (const std::string &l : lines) {
        if (l.find(part) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(Fonts, TheLibrarysSixWeightsLoadAndBecomeTheApplicationFont)
{
    for (const char *weight : {"ExtraLight", "Light", "Regular", "Semibold", "Bold", "Black"}) {
        SCOPED_TRACE(weight);
        EXPECT_TRUE(QFile::exists(
            QStringLiteral(":/res/fonts/source-code-pro/SourceCodePro-%1.ttf").arg(weight)));
    }
    LogCapture log;
    // With an empty file list the six resource fonts looked up above are expected.
    XTools::loadGUIFonts("Source Code Pro", 11, true, {});
    const auto lines = log.stop("XTools::loadGUIFonts");
    EXPECT_TRUE(hasLine(lines, "'Source Code Pro', 6 fonts loaded in")) << lines.size();
    EXPECT_EQ(QApplication::font().family(), QString("Source Code Pro"));
    EXPECT_EQ(QApplication::font().pointSize(), 11);
    EXPECT_EQ(QApplication::font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_TRUE(QFontDatabase().families().contains("Source Code Pro"));
}

TEST(Fonts, AnUnreadableFileIsNotCounted)
{
    LogCapture log;
    // Three paths go in and one can't be read, so 3 - 1 = 2 are counted. The bad path costs an
    // error line but doesn't stop the Light file after it.
    XTools::loadGUIFonts("Source Code Pro", 9, false,
                         {":/res/fonts/source-code-pro/SourceCodePro-Bold.ttf", "/no/such/font.ttf",
                          ":/res/fonts/source-code-pro/SourceCodePro-Light.ttf"});
    const auto lines = log.stop();
    EXPECT_TRUE(hasLine(lines, "'Source Code Pro', 2 fonts loaded in"));
    EXPECT_TRUE(hasLine(lines, "Can not load_thumb the font '/no/such/font.ttf'"));
    EXPECT_EQ(QApplication::font().styleStrategy(), QFont::NoAntialias);
}
