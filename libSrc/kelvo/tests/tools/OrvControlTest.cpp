// The control dialog: cancel and OK with the level boxes, the QEvent tab's lists, the property
// store under a flood, and the restart questions.
#include "LogWindowFixture.h"

#include <orv/BlockingCalls.h>
#include <orv/EventFilter.h>
#include <orv/OrvaneEngine.h>
#include <orv/PanelLogger.h>
#include <orv/PanelQEvents.h>
#include <orv/XBox.h>
#include <orv/XCheckBox.h>
#include <orv/XComboBox.h>
#include <orv/XDiaOrvControl.h>
#include <orv/XNode.h>
#include <orv/XProperties.h>
#include <orv/XTabWidget.h>
#include <orv/XTools.h>
#include <orv/XTypedComboBox.h>

#include <QApplication>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace {

using orv::OrvControl;
using orv::XDiaOrvControl;
using orvtest::LogWindowTest;
using orvtest::settle;

using OrvControlTest = LogWindowTest;

// Runs the dialog; `drive` gets it once it is up and ends it.
void runControl(const std::function<void(XDiaOrvControl &)> &drive)
{
    // The timer has to be armed before showControl, since that call comes back only once the
    // dialog has ended; the lambda runs inside the dialog's own event loop. `drive` must finish
    // with accept() or reject(), because nothing else here closes the dialog.
    QTimer::singleShot(50, [drive] {
        auto *dialog = qobject_cast<XDiaOrvControl *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(*dialog);
    });
    OrvControl::showControl(nullptr);
}

// Edits made in the panels must not reach the logger or the kernel's event filter when the dialog
// ends with reject(), so both are compared with their values from before.
TEST_F(OrvControlTest, CancelChangesNeitherMaskNorFilter)
{
    // The start mask must not be 0: unticking all boxes also gives 0, and a cancel that wrongly
    // stored it would go unnoticed.
    orv::Logger::getLogger().setLogLevelMask(0x1FFE);
    orv::KernelGUI &kernel = orvtest::testKernel();
    const bool whiteBefore = kernel.event_filter().get_what_you_see().flagWhiteList.load();
    runControl([](XDiaOrvControl &d) {
        // click() toggles, so boxes that are already off are left out, or they would be ticked.
        // Unlike setChecked() it also sends clicked(), as a user's click does.
        for (orv::PanelLogger::LevelBox &b : d.panelLogger->boxes) {
            if (d.panelLogger->box(b.name)->isChecked())
                d.panelLogger->box(b.name)->click();
        }
        d.panelQEvents->setMode(orv::PanelQEvents::BW_BLACK);
        d.reject();
    });
    EXPECT_EQ(orv::Logger::getLogger().getLogLevelMask(), 0x1FFEu);
    EXPECT_EQ(kernel.event_filter().get_what_you_see().flagWhiteList.load(), whiteBefore);
}

// Similar edits now end with accept(): the mask must reach the logger as well as its node, and the
// event list must reach the kernel's filter.
TEST_F(OrvControlTest, OkWithoutBoxesSetsMaskZero)
{
    orv::Logger::getLogger().setLogLevelMask(0x1FFE);
    // This also empties the record of shown boxes, so the count at the end covers this dialog
    // alone.
    orv::XBox::clearAnswers();
    runControl([](XDiaOrvControl &d) {
        // The QEvent tab follows its level box at once.
        orv::XCheckBox *qevent = d.panelLogger->box(QStringLiteral("QEVENT"));
        // If QEVENT were off here, the first click would enable the tab and both checks below
        // would be the wrong way round.
        ASSERT_TRUE(qevent->isChecked());
        qevent->click();
        EXPECT_FALSE(d.tabs->isTabEnabled(d.tabs->indexFromPanel(d.panelQEvents)));
        qevent->click();
        EXPECT_TRUE(d.tabs->isTabEnabled(d.tabs->indexFromPanel(d.panelQEvents)));
        // The two clicks above left QEVENT ticked, so the loop turns it off with the others. The
        // panel is set by direct calls afterwards, which take effect although its tab is disabled
        // by then.
        for (orv::PanelLogger::LevelBox &b : d.panelLogger->boxes) {
            if (d.panelLogger->box(b.name)->isChecked())
                d.panelLogger->box(b.name)->click();
        }
        d.panelQEvents->setMode(orv::PanelQEvents::BW_BLACK);
        d.panelQEvents->checkAll(true);
        d.panelQEvents->enableDebug->setChecked(true); // the monitor takes lists only when on
        d.accept();
    });
    EXPECT_EQ(orv::Logger::getLogger().getLogLevelMask(), 0u);
    orv::XNode *loggerNode = orvtest::testKernel().getNodeLogger();
    ASSERT_NE(loggerNode, nullptr);
    // The default of 99 tells a stored 0 from a value that was never written.
    EXPECT_EQ(loggerNode->getUInt(QStringLiteral("BitMask"), 99), 0u);
    const orv::XFilterQEvents f = orvtest::testKernel().event_filter().get_what_you_see();
    EXPECT_FALSE(f.flagWhiteList.load());
    // With all rows ticked, the list must hold as many types as the map of known event types.
    EXPECT_EQ(f.TypeQEvents.size(), orv::XTools::qevent_map_info().size());
    EXPECT_NE(loggerNode->getTypedChildren(QStringLiteral("QEventsDebug")).size(), 0u);
    // The filter belongs to the kernel and outlives the dialog, so a default one replaces the list
    // of all types.
    orvtest::testKernel().event_filter().set_what_you_see(orv::XFilterQEvents());
    // Nothing changed that needs a restart: no question.
    EXPECT_EQ(orv::XBox::scriptedBoxes().size(), 0);
}

// Each change that needs a restart asks its own question; both change: the style's first, then the
// font size's with the configuration file to delete when the new size goes wrong.
TEST_F(OrvControlTest, RestartQuestionsForStyleAndFontSize)
{
    const int scaleBefore = orv::OrvaneEngine::getFontScale();
    const QString styleNewBefore = orv::KernelGUI::orvStyleNew();
    // The chosen style must differ from the running one, or OK would find no change and ask
    // nothing.
    const QString otherStyle = orv::KernelGUI::isOrvStyleDark() ? "standard" : "dark";
    // The scale must differ too: 150 becomes 160, and any other value becomes 150.
    const unsigned otherScale = scaleBefore == 150 ? 160 : 150;
    const QString styleText = "Style: You selected an other style\nOr an other language\n"
                              "To make this as current style/language\n"
                              "Application must restart to make it work\n\n"
                              "Do you want to restart Application now ?\n";
    const QString fontText = "Font Size: You selected an other font size\n"
                             "To make this as current font size\n"
                             "Application must restart to make it work\n\n"
                             "If something goes wrong after restart\n"
                             "you should finish the program and delete configuration\n"
        + orv::OrvaneEngine::get_absolute_file_path().absoluteFilePath()
        + "\n\nDo you want to restart Application now ?\n";
    // `boxes` holds the full texts of the expected questions in the order they are asked.
    struct Row
    {
        const char *what;
        bool style, scale;
        QStringList boxes;
    };
    const Row rows[] = {
        {"style only", true, false, {styleText}},
        {"font size only", false, true, {fontText}},
        {"both", true, true, {styleText, fontText}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        orv::XBox::clearAnswers();
        // Two answers are queued whatever the row; a row with one question leaves one over, which
        // clearAnswers() drops before the next.
        orv::XBox::queueAnswer(orv::XBoxAnswer::no());
        orv::XBox::queueAnswer(orv::XBoxAnswer::no());
        runControl([&](XDiaOrvControl &d) {
            if (r.style)
                d.comboStyle->setCurrentText(otherStyle);
            if (r.scale)
                d.comboFontScale->select(otherScale);
            d.accept();
        });
        EXPECT_EQ(orv::XBox::scriptedBoxes(), r.boxes);
        EXPECT_FALSE(orv::Kernel::isRebootProgram()) << "no restart after two noes";
        // A no keeps the choices for the next start.
        if (r.style) {
            EXPECT_EQ(orv::KernelGUI::orvStyleNew(), otherStyle);
        }
        if (r.scale) {
            EXPECT_EQ(orv::OrvaneEngine::getFontScale(), int(otherScale));
        }
        // Restoring belongs inside the loop: otherwise the third row would select the font scale
        // that the second had already set, and its font question would not come.
        orv::OrvaneEngine::setFontScale(scaleBefore);
        orv::KernelGUI::setOrvStyleNew(styleNewBefore);
    }
    orv::XBox::clearAnswers();
}

TEST_F(OrvControlTest, QEventTabReadsBackItsSettings)
{
    XDiaOrvControl d(nullptr);
    orv::PanelQEvents &p = *d.panelQEvents;
    struct Case
    {
        bool enable, tree;
        int output;
    };
    // `enable` gives 2 and `tree` adds 4, so both make 6. With `enable` off the result is 0, even
    // though `tree` is ticked.
    for (const Case &c : {Case {true, true, 6}, Case {true, false, 2}, Case {false, true, 0}}) {
        p.enableDebug->setChecked(c.enable);
        p.tree->setChecked(c.tree);
        EXPECT_EQ(p.filterFromGui().debugOutput.load(), c.output);
    }
    p.setMode(orv::PanelQEvents::BW_BLACK);
    ASSERT_FALSE(p.rows.empty());
    // Black mode leaves just the black boxes usable, so a row cannot be put on the list of the
    // other mode.
    EXPECT_FALSE(p.rows.front()->white->isEnabled());
    EXPECT_TRUE(p.rows.front()->black->isEnabled());
    // An empty set leaves the rows as they are.
    p.rows.front()->black->setChecked(true);
    // The flag is set to black to match the panel's mode, so the final mode check still expects
    // BW_BLACK.
    orv::XFilterQEvents empty;
    empty.flagWhiteList.store(false);
    p.showFilter(empty);
    EXPECT_TRUE(p.rows.front()->black->isChecked());
    EXPECT_EQ(p.getMode(), orv::PanelQEvents::BW_BLACK);
}

TEST(XPropertiesTest, FloodWarnsOnceAndNeverBlocksTheGuiThread)
{
    orvtest::LogCapture capture;
    orv::XProperties<QString> props;
    props.fireListeners.store(true);
    int heard = 0;
    props.listeners.add([&heard](orv::XOrvProperty<QString>) { ++heard; });
    // The counter is kept per thread; an unchanged value after the loop means that no blocking
    // call was counted on this one.
    const std::uint64_t blocked = orv::BlockingCalls::on_this_thread();
    // Sets within one millisecond: wait for a fresh millisecond first.
    const unsigned long long ms = orv::getMilliseconds();
    // Starting right after a tick leaves the loop almost a whole millisecond for its 12 sets, two
    // more than the 10 named in the warning.
    while (orv::getMilliseconds() == ms) { }
    for (int i = 0; i < 12; ++i)
        props.setProperty(QStringLiteral("k%1").arg(i),
                          orv::XOrvProperty<QString> {QStringLiteral("k%1").arg(i), i});
    // The flood's sleep is for other threads.
    EXPECT_EQ(orv::BlockingCalls::on_this_thread(), blocked) << "the GUI thread slept";
    EXPECT_EQ(props.size(), 12);
    EXPECT_EQ(heard, 12);
    const auto lines = capture.stop();
    int warnings = 0;
    for (const std::string &l : lines)
        warnings += l.find("more than 10 Properties/Millisecond") != std::string::npos;
    // Zero is allowed as well: on a slow machine the 12 sets may spread over two milliseconds, say
    // 7 and 5, and neither passes the limit.
    EXPECT_LE(warnings, 1);
}

} // namespace
