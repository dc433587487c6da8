/*
 * Checks that the GUI log output is a single shared object, and that an output of its own, with no
 * painter yet, stores copies of early messages up to a fixed limit while its model still shows
 * nothing.
 */
#include <orv/AppenderGui.h>
#include <orv/LogMessage.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using orv::AppenderGui;

TEST(AppenderGui, IsTheOneGuiOutputNamedGui)
{
    orv::Appender *first = orv::createAppenderGui();
    EXPECT_EQ(first, orv::createAppenderGui());
    ASSERT_NE(dynamic_cast<AppenderGui *>(first), nullptr);
    EXPECT_TRUE(first->isAppenderGUI());
    EXPECT_FALSE(first->isAppenderConsole());
    EXPECT_FALSE(first->isAppenderFile());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getName(), QStringLiteral("gui"));
}

TEST(AppenderGui, BeforeThePainterExistsKeepsCopiesOfTheFirstHundred)
{
    AppenderGui appender;
    for (int i = 0; i < 150; ++i) {
        // The logger may free its message as soon as append returns.
        auto *msg = new orv::LogMessageString(QStringLiteral("m%1").arg(i));
        msg->setLogLevel(orv::INFO);
        appender.append(msg);
        delete msg;
    }
    const auto &pending = appender.pendingMessages();
    ASSERT_EQ(pending.size(), size_t(AppenderGui::maxPending));
    // The 150 messages exceed the limit, so this also shows which ones are dropped: the late ones,
    // with the kept ones in order from m0.
    for (int i = 0; i < AppenderGui::maxPending; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pending[size_t(i)]->toString(), QStringLiteral("m%1").arg(i));
        EXPECT_TRUE(pending[size_t(i)]->isInfo());
    }
    EXPECT_EQ(appender.model.shownCount(), 0);
}
