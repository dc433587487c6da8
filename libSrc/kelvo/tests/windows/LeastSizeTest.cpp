// A window's least size kept within the room its screen leaves: growable panes shrink first, then
// the content scrolls along the side that has too little room, and nothing is laid out smaller
// than it needs; a window with room keeps its layout as it is.
#include "GuiTestSupport.h"
#include "LeastSizes.h"
#include "WindowsFixture.h"

#include <orv/XDialog.h>
#include <orv/XMainPanel.h>
#include <orv/XMainWindow.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvtest::sizeText;
using orvtest::squeezed;

class LeastSizeTest : public orvtest::WindowsTest
{
};

// A dialog as the windows build theirs: a growable list (preferred 192 high, its least a few
// lines) above a row with a field at least 600 wide.
struct Dialog
{
    Dialog()
    {
        orv::XMainPanel *content = dialog.create_main_panel(Qt::Vertical);
        list = content->add(new QListWidget, true);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        field = content->add(new QLineEdit);
        field->setMinimumWidth(600);
        dialog.show();
        orvtest::processFor(20);
    }

    QScrollArea *scroll() const
    {
        return dialog.findChild<QScrollArea *>(QStringLiteral("orv-content-scroll"));
    }

    orv::XDialog dialog;
    QListWidget *list = nullptr;
    QLineEdit *field = nullptr;
};

struct Room
{
    const char *what;
    QSize room;
    bool scrolls;
    // At the least size: the content scrolls sideways, downwards.
    bool sideways;
    bool downwards;
};

void PrintTo(const Room &r, std::ostream *os)
{
    *os << r.what;
}

class LeastSizeRooms : public LeastSizeTest, public ::testing::WithParamInterface<Room>
{
};

TEST_P(LeastSizeRooms, TheLeastSizeFitsTheRoomAndNothingIsCut)
{
    Dialog d;
    const QSize own = d.dialog.minimumSize();
    const QSize room = GetParam().room;
    d.dialog.keep_least_size_within(room);
    const QSize least = d.dialog.minimumSize();
    EXPECT_LE(least.width(), room.width()) << sizeText(least);
    EXPECT_LE(least.height(), room.height()) << sizeText(least);
    EXPECT_EQ(d.scroll() != nullptr, GetParam().scrolls);
    d.dialog.resize(least);
    orvtest::processFor(20);
    EXPECT_EQ(squeezed(&d.dialog), std::vector<std::string>()) << "at " << sizeText(least);
    if (QScrollArea *scroll = d.scroll()) {
        // Only the side that has too little room scrolls.
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), GetParam().sideways);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), GetParam().downwards);
        EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus) << "no Tab stop of its own";
    } else if (own.height() > room.height()) {
        EXPECT_LT(d.list->height(), d.list->sizeHint().height()) << "the pane shrank";
    } else {
        EXPECT_EQ(least, own) << "a window with room keeps its least size";
    }
}

const Room rooms[] = {
    // Room enough: nothing changes.
    {"Enough", {1000, 1000}, false, false, false},
    // Too low for the list's preferred height, not for its least: the list shrinks.
    {"LowerThanThePanes", {1000, 150}, false, false, false},
    // Narrower than the field: the content scrolls sideways, all of its height shown.
    {"NarrowerThanTheRow", {400, 1000}, true, true, false},
    // Smaller both ways: the content scrolls both ways.
    {"SmallerBothWays", {300, 80}, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Rooms, LeastSizeRooms, ::testing::ValuesIn(rooms),
                         [](const ::testing::TestParamInfo<Room> &info) {
                             return std::string(info.param.what);
                         });

TEST_F(LeastSizeTest, AWindowsOwnLeastSizeIsCutToTheRoom)
{
    orv::XDialog dialog;
    dialog.create_main_panel(Qt::Vertical)->add(new QLabel(QStringLiteral("text")));
    dialog.setMinimumSize(500, 680);
    dialog.show();
    orvtest::processFor(20);
    dialog.keep_least_size_within(QSize(1000, 400));
    EXPECT_EQ(dialog.minimumSize(), QSize(500, 400));
}

// The content grows past the screen after the window is shown (a page with more rows): the least
// size stays within the screen's room and the window on the screen.
TEST_F(LeastSizeTest, ALeastSizeThatGrowsAfterTheShowStaysWithinTheScreen)
{
    orv::XMainWindow window;
    orv::XMainPanel *content = window.create_main_panel(Qt::Vertical);
    content->add(new QLabel(QStringLiteral("first row")));
    window.show();
    orvtest::processFor(20);
    auto *page = content->add(new QLabel(QStringLiteral("a page larger than the screen")));
    const QSize room = window.room_on_screen();
    page->setMinimumSize(room + QSize(400, 300));
    ASSERT_TRUE(orvtest::processUntil([&] {
        return window.findChild<QScrollArea *>(QStringLiteral("orv-content-scroll")) != nullptr;
    }));
    EXPECT_LE(window.minimumWidth(), room.width());
    EXPECT_LE(window.minimumHeight(), room.height());
    EXPECT_LE(window.width(), room.width());
    EXPECT_LE(window.height(), room.height());
}

} // namespace
