// Every window and dialog at the program's own scales under a window manager (IceWM, whose task
// bar takes the screen's bottom), on a laptop or full HD screen: the main window opened at a place
// kept above the screen's top edge, on its search page, its result page and back, then each window
// and dialog a user opens from it. Each frame, as the X server has it, lies inside the free area,
// each least size fits it with the frame, and nothing in a window is laid out smaller than it needs
// (its panes shrink, its content scrolls). One executable per screen (see CMakeLists.txt), one case
// per scale: Qt takes the scale before the application object exists, so each case runs alone and
// takes its scale from its name; WindowRoomsTest.cpp works out every offered scale offscreen.
#include "BeforeApplication.h"
#include "EventLoopWait.h"
#include "EveryWindow.h"
#include "LeastSizes.h"
#include "MainWindow.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"
#include "WindowOnScreen.h"

#include "gui/win/WinFinder.h"

#include <orv/XNode.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The scale in per cent that the one case named by the filter runs at ("…/At150"), 0 when it names
// none.
int scaleOfTheCase()
{
    static const QRegularExpression named(QStringLiteral("/At([0-9]+)$"));
    const QRegularExpressionMatch match =
        named.match(QString::fromStdString(::testing::GTEST_FLAG(filter)));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

const orvtest::AtStart scaleGiven([] {
    if (const int percent = scaleOfTheCase())
        qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
});

using orvtest::frameOf;
using orvtest::rectText;
using orvtest::screen;
using orvtest::sizeText;

// The frame inside the free area, the least size within it with the frame, nothing cut. A window
// without a frame (the framework's control and about pages) lies inside as it is.
void fitsTheFreeArea(QWidget *window)
{
    SCOPED_TRACE(window->metaObject()->className());
    const QRect area = screen()->availableGeometry();
    if (window->windowFlags() & Qt::FramelessWindowHint)
        EXPECT_TRUE(orvtest::waitFor([&] { return area.contains(window->frameGeometry()); }))
            << rectText(window->frameGeometry()) << " in " << rectText(area);
    else
        EXPECT_TRUE(orvtest::framedInside(window));
    const QSize least = window->minimumSize().grownBy(frameOf(window));
    EXPECT_TRUE(least.width() <= area.width() && least.height() <= area.height())
        << "least " << sizeText(window->minimumSize()) << " with the frame " << sizeText(least)
        << ", free area " << rectText(area);
    // The window manager sizes the window to its least size a while after it has grown; at a
    // scale that is no whole number its inside is rounded to whole pixels, a unit less at most.
    const int slack = std::fmod(screen()->devicePixelRatio(), 1.0) != 0.0 ? 1 : 0;
    std::vector<std::string> cut;
    orvtest::waitFor([&] {
        cut = orvtest::squeezed(window, slack);
        return cut.empty();
    });
    EXPECT_EQ(cut, std::vector<std::string>()) << "at " << sizeText(window->size());
}

class EveryWindowScaleXvfb : public orvtest::SearchWindowXvfb,
                             public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        if (std::lround(screen()->devicePixelRatio() * 100) != GetParam())
            GTEST_SKIP() << "runs alone, at the scale its name gives: --gtest_filter=*/At"
                         << GetParam();
        ASSERT_TRUE(orvtest::taskBarUp());
        orv::XNode *node = orvtest::everyRowWindowNode();
        // A place kept above the screen's top edge by a start that had too little room.
        node->setString(QStringLiteral("bounds"), QStringLiteral("-3,-12,752,441"));
        file = tree.createFile(QStringLiteral("notes.txt"), "an apple a day\n");
        win = orvFinder::WinFinder::create_window(node, tree.path());
        win->show();
        ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_filter_content->isVisible(); }));
    }

    orvtest::TestDir tree;
    QString file;
};

TEST_P(EveryWindowScaleXvfb, FitsTheFreeArea)
{
    {
        SCOPED_TRACE("search page");
        fitsTheFreeArea(win);
    }
    {
        SCOPED_TRACE("result page");
        ASSERT_NO_FATAL_FAILURE(searchContent(QStringLiteral("apple")));
        fitsTheFreeArea(win);
    }
    {
        SCOPED_TRACE("back on the search page");
        ASSERT_NO_FATAL_FAILURE(backToTheSearchPage());
        fitsTheFreeArea(win);
    }
    for (const orvtest::WindowOpening &opening : orvtest::everyWindow()) {
        SCOPED_TRACE(opening.name);
        opening.open(win, file, &fitsTheFreeArea);
    }
}

INSTANTIATE_TEST_SUITE_P(ORV_TEST_SCREEN_NAME, EveryWindowScaleXvfb,
                         ::testing::Values(100, 150, 200, 250, 300),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "At" + std::to_string(info.param);
                         });

} // namespace
