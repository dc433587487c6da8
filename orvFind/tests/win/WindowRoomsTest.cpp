// Every window and dialog at every scale the configuration dialog's "Scaling" list offers, on a
// 1280 x 800, a 1366 x 768 and a 1920 x 1080 screen, worked out offscreen: in Qt's units a window
// lays itself out alike at every scale, only the room its screen leaves it shrinks. For each room
// the window's least size fits it, and at that least size nothing in the window is laid out smaller
// than it needs (its panes shrink, its content scrolls). The real screens, window manager and
// frames are the xvfb tests' (EveryWindowScaleXvfbTest.cpp).
#include "EveryWindow.h"
#include "LeastSizes.h"
#include "MainWindow.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"

#include <orv/AbstractWindow.h>
#include <orv/XTools.h>

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using orvtest::sizeText;

// The scales in per cent the configuration dialog offers.
std::vector<int> offeredScales()
{
    orvFinder::DiaOrvFinderConfig dialog(nullptr);
    dialog.setup(winFinderConfig);
    std::vector<int> scales;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text() != orv::xt(QStringLiteral("Scaling")))
            continue;
        for (QComboBox *combo : label->parentWidget()->findChildren<QComboBox *>())
            for (int i = 0; i < combo->count(); ++i)
                scales.push_back(combo->itemData(i).toInt());
    }
    return scales;
}

struct Room
{
    std::string where;
    QSize room;
};

// The room a window has on each screen at each offered scale, in Qt's units: the screen less
// IceWM's task bar (26 pixels), less its frame (10 x 29 pixels) and, at a scale that is no whole
// number, less two units for the rounding of frame and inside.
std::vector<Room> rooms()
{
    std::vector<Room> all;
    for (const QSize screen : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)}) {
        for (const int percent : offeredScales()) {
            const double scale = percent / 100.0;
            const int rounding = percent % 100 ? 2 : 0;
            const QSize room(int(std::floor(screen.width() / scale)) - int(std::ceil(10 / scale)),
                             int(std::floor((screen.height() - 26) / scale))
                                 - int(std::ceil(29 / scale)));
            all.push_back({std::to_string(percent) + "% on " + sizeText(screen),
                           room - QSize(rounding, rounding)});
        }
    }
    return all;
}

class WindowRooms : public ::testing::TestWithParam<orvtest::WindowOpening>
{
protected:
    void SetUp() override
    {
        orv::XNode *node = orvtest::everyRowWindowNode();
        file = tree.createFile(QStringLiteral("notes.txt"), "a line of text\n");
        main = orvFinder::WinFinder::create_window(node, tree.path());
        main->show();
        ASSERT_TRUE(orvtest::waitFor([&] { return main->combo_filter_content->isVisible(); }));
    }

    void TearDown() override
    {
        if (main)
            main->close();
        orvtest::waitDeleted(main);
    }

    QPointer<orvFinder::WinFinder> main;
    orvtest::TestDir tree;
    QString file;
};

void settleLayouts()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// In every room: the least size within it, and nothing cut at that size.
void fitsEveryRoom(QWidget *window)
{
    auto *abstract = dynamic_cast<orv::AbstractWindow *>(window);
    ASSERT_NE(abstract, nullptr);
    const std::vector<Room> all = rooms();
    ASSERT_EQ(all.size(), 3u * 21u) << "three screens, 21 scales";
    for (const Room &r : all) {
        SCOPED_TRACE(r.where + ", room " + sizeText(r.room));
        abstract->keep_least_size_within(r.room);
        // The panels' own least sizes follow from their layouts' requests.
        settleLayouts();
        const QSize least = window->minimumSize();
        EXPECT_TRUE(least.width() <= r.room.width() && least.height() <= r.room.height())
            << "least " << sizeText(least);
        window->resize(least);
        settleLayouts();
        EXPECT_EQ(orvtest::squeezed(window), std::vector<std::string>())
            << "at " << sizeText(least);
    }
    abstract->keep_least_size_within(QSize());
}

TEST_F(WindowRooms, TheMainWindowFitsEveryRoom)
{
    fitsEveryRoom(main);
}

TEST_P(WindowRooms, FitsEveryRoom)
{
    GetParam().open(main, file, [](QWidget *window) { fitsEveryRoom(window); });
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowRooms, ::testing::ValuesIn(orvtest::everyWindow()),
                         [](const ::testing::TestParamInfo<orvtest::WindowOpening> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
