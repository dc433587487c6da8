/*
 * Exercises the model that collects log messages and decides which of them are shown. Messages are
 * handed to addMessage as raw pointers, pass the level mask and the filter, and appear as rows
 * that the tests compare by text. The model keeps held-back messages too, so a call to
 * setLevelMask can rebuild the rows from them. Further tests cover pausing, selecting and the size
 * limit. In the last one a second thread adds the messages, and the trimming waits until the GUI
 * thread processes its events.
 */
#include <orv/LogFilter.h>
#include <orv/LogMessage.h>
#include <orv/ModelLogMessageGui.h>

#include "QtPrinters.h"

#include <orv/KernelEvents.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using orv::LogMessage;
using orv::ModelLogMessageGui;

namespace {

// The tests never delete the result; they hand it to a model. The level has to be set before
// addMessage, because the mask is applied at that moment.
LogMessage *message(const QString &text, unsigned level)
{
    auto *msg = new orv::LogMessageString(text);
    msg->setLogLevel(level);
    return msg;
}

// Copies the texts so that a whole list can be compared in one check. The pointers must still be
// alive, so call it before the model drops the messages.
std::vector<QString> texts(const std::vector<LogMessage *> &list)
{
    std::vector<QString> out;
    for (LogMessage *msg : list)
        out.push_back(msg->toString());
    return out;
}

// Rows "r0" ... "r<n-1>", all INFO.
void fill(ModelLogMessageGui &model, int n)
{
    for (int i = 0; i < n; ++i)
        model.addMessage(message(QStringLiteral("r%1").arg(i), orv::INFO));
}

// Runs the framework's callables posted to the application, as the GUI kernel does.
class RunPostedCallables : public QObject
{
public:
    // A filter on the application object sees events for the receivers of the main thread before
    // they do. It needs an existing QCoreApplication, and QObject's destructor removes it when the
    // test ends.
    RunPostedCallables() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Returning false passes foreign events on to their receivers; returning true here would
        // swallow ordinary Qt events.
        if (!orv::KernelEvents::is_kernel_event(event))
            return false;
        return orv::KernelEvents::filterOrvEvents(receiver, event);
    }
};

} // namespace

TEST(ModelLogMessageGui, DefaultMaskShowsTheUsualLevelsAndHoldsBackTheNoisyOnes)
{
    struct Case
    {
        unsigned level;
        bool shown;
    };
    const Case cases[] = {
        {orv::FATAL, true}, {orv::ERROR, true},   {orv::WARNING, true}, {orv::INFO, true},
        {orv::TEST, true},  {orv::COMMAND, true}, {orv::REQUEST, true}, {orv::RESPONSE, true},
        {orv::STATE, true}, {orv::DEBUG, false},  {orv::EVENT, false},  {orv::DESTRUCT, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(orv::logLevelToString(c.level));
        // A fresh model for each level keeps the count at 0 or 1, with nothing left over from the
        // case before.
        ModelLogMessageGui model;
        model.addMessage(message(QStringLiteral("m"), c.level));
        EXPECT_EQ(model.shownCount(), c.shown ? 1 : 0);
    }
}

TEST(ModelLogMessageGui, MaskChangeShowsHeldBackMessagesAtTheirPlace)
{
    ModelLogMessageGui model;
    model.addMessage(message(QStringLiteral("a"), orv::INFO));
    model.addMessage(message(QStringLiteral("b"), orv::DEBUG));
    model.addMessage(message(QStringLiteral("c"), orv::ERROR));
    EXPECT_EQ(texts(model.shownMessages()), (std::vector<QString> {"a", "c"}));

    // Adding one bit keeps the levels shown so far. The debug message comes back between "a" and
    // "c", in the order of arrival and not at the end.
    model.setLevelMask(model.getLevelMask() | orv::DEBUG);
    EXPECT_EQ(texts(model.shownMessages()), (std::vector<QString> {"a", "b", "c"}));
    // Here the mask is replaced rather than extended, so the rows shown before must vanish as
    // well.
    model.setLevelMask(orv::DEBUG);
    EXPECT_EQ(texts(model.shownMessages()), (std::vector<QString> {"b"}));
}

TEST(ModelLogMessageGui, FilterAppliesToLaterMessagesAndAtTheNextRebuild)
{
    ModelLogMessageGui model;
    model.addMessage(message(QStringLiteral("keep one"), orv::INFO));
    model.addMessage(message(QStringLiteral("drop one"), orv::INFO));

    auto filter = std::make_shared<orv::LogFilterList>();
    filter->addFilter(std::make_shared<orv::LogFilterString>(QStringLiteral("keep"), false, false));
    // Setting the filter does not touch the existing rows, which is why "drop one" is still
    // expected below while "drop two" never appears.
    model.setFilter(filter);
    model.addMessage(message(QStringLiteral("keep two"), orv::INFO));
    model.addMessage(message(QStringLiteral("drop two"), orv::INFO));
    EXPECT_EQ(texts(model.shownMessages()),
              (std::vector<QString> {"keep one", "drop one", "keep two"}));

    // Setting the same mask again still rebuilds the rows, and this applies the filter to the
    // older messages too.
    model.setLevelMask(model.getLevelMask());
    EXPECT_EQ(texts(model.shownMessages()), (std::vector<QString> {"keep one", "keep two"}));
}

TEST(ModelLogMessageGui, PauseKeepsCollectingAndResumeShowsInOrder)
{
    ModelLogMessageGui model;
    model.addMessage(message(QStringLiteral("before"), orv::INFO));
    model.setPause(true);
    EXPECT_TRUE(model.isPaused());
    model.addMessage(message(QStringLiteral("during"), orv::INFO));
    // Resuming must still respect the level mask: this message is collected during the pause but
    // does not appear afterwards.
    model.addMessage(message(QStringLiteral("hidden"), orv::DEBUG));
    EXPECT_EQ(texts(model.shownMessages()), (std::vector<QString> {"before"}));

    model.setPause(false);
    EXPECT_EQ(texts(model.shownMessages()), (std::vector<QString> {"before", "during"}));
}

TEST(ModelLogMessageGui, SelectRange)
{
    ModelLogMessageGui model;
    fill(model, 8);
    const std::vector<LogMessage *> rows = model.shownMessages();
    // The expected spans are computed from the messages' own times. Rows are created in quick
    // succession, so the differences vary from run to run and may even be zero.
    const auto micros = [&](int row) {
        return static_cast<long long>(rows[size_t(row)]->getTime().getMicroseconds());
    };

    // Reversed bounds select the rows in order and measure high minus low.
    EXPECT_EQ(model.selectRange(5, 2, true), micros(5) - micros(2));
    EXPECT_EQ(texts(model.selectedMessages()), (std::vector<QString> {"r2", "r3", "r4", "r5"}));
    EXPECT_TRUE(model.isSelected(rows[3]));
    EXPECT_FALSE(model.isSelected(rows[6]));

    // Without replace the selection stays and only the span is measured.
    EXPECT_EQ(model.selectRange(6, 7, false), micros(7) - micros(6));
    // These are still rows 2 to 5 from the first call, not the measured rows 6 and 7.
    EXPECT_EQ(model.selectedMessages().size(), 4u);

    // A row outside the list empties the selection when replacing.
    EXPECT_EQ(model.selectRange(-1, -1, true), -1);
    EXPECT_TRUE(model.selectedMessages().empty());
    // With eight rows the last valid index is 7, so 8 is just outside and the whole range is
    // refused rather than shortened.
    EXPECT_EQ(model.selectRange(0, 8, true), -1);

    // Measuring on an empty selection gives -1 and selects nothing.
    EXPECT_EQ(model.selectRange(3, 4, false), -1);
    EXPECT_TRUE(model.selectedMessages().empty());
}

TEST(ModelLogMessageGui, MessageAtFallsBackToTheFirstRowOrNull)
{
    ModelLogMessageGui model;
    EXPECT_EQ(model.messageAt(0), nullptr);
    fill(model, 3);
    EXPECT_EQ(model.messageAt(2)->toString(), QStringLiteral("r2"));
    // The first value is one past the end of three rows. Since a bad index yields row 0, a caller
    // cannot tell it from a request for row 0; null comes back only from an empty model.
    for (int bad : {3, -1, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(model.messageAt(bad)->toString(), QStringLiteral("r0"));
    }
}

TEST(ModelLogMessageGui, ClearEmptiesEverything)
{
    ModelLogMessageGui model;
    fill(model, 5);
    model.selectRange(1, 3, true);
    model.clearMessages();
    EXPECT_EQ(model.shownCount(), 0);
    EXPECT_TRUE(model.selectedMessages().empty());
    EXPECT_EQ(model.messageAt(0), nullptr);
    // Changing the mask rebuilds the rows from the kept messages, so they would return here if
    // clearing had removed just the visible rows.
    model.setLevelMask(0x1FFE);
    EXPECT_EQ(model.shownCount(), 0);
}

TEST(ModelLogMessageGui, KeepsAtMostTheLimitAndDropsTheOldestEverywhere)
{
    const int limit = ModelLogMessageGui::maxMessages;
    ModelLogMessageGui model;
    for (int i = 0; i < 3; ++i)
        model.addMessage(message(QStringLiteral("old%1").arg(i), orv::INFO));
    model.selectRange(0, 2, true);
    model.addMessage(message(QStringLiteral("debug"), orv::DEBUG));
    // Four messages are already in the model, so this goes four over the limit and the trim must
    // drop "old0" to "old2" and the debug message.
    fill(model, limit);

    // Added on the GUI thread, the trim runs at once.
    EXPECT_EQ(model.shownCount(), limit);
    // The three selected messages were among those dropped, so the selection must let go of them
    // as well.
    EXPECT_TRUE(model.selectedMessages().empty());
    EXPECT_EQ(model.messageAt(0)->toString(), QStringLiteral("r0"));
    // The rebuild reads the kept messages again. An old one that had left the rows but not the
    // store would now appear in front of "r0".
    model.setLevelMask(0x1FFE);
    EXPECT_EQ(model.shownCount(), limit);
    EXPECT_EQ(model.messageAt(0)->toString(), QStringLiteral("r0"));
}

TEST(ModelLogMessageGui, FloodFromAnotherThreadIsTrimmedOnTheGuiThread)
{
    const int limit = ModelLogMessageGui::maxMessages;
    // Has to be installed before events are processed below, because it is what runs the trims
    // posted to the application.
    RunPostedCallables runner;
    ModelLogMessageGui model;
    std::thread producer([&] { fill(model, limit + 50000); });
    // Joining first means that the producer has finished, so the checks below do not race with it.
    producer.join();
    // The trims wait in the GUI thread's queue; at most one was posted at a time.
    EXPECT_GE(model.shownCount(), limit);
    // Delivers the waiting trim on this thread. Of limit + 50000 messages the oldest 50000 go, r0
    // to r49999, which leaves r50000 as the first row.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.shownCount(), limit);
    EXPECT_EQ(model.messageAt(0)->toString(), QStringLiteral("r50000"));
}
