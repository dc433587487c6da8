/*
 * Checks that ConsoleFilterQt drops Qt messages that match a given text and writes the others to
 * stderr, one per line. Its list is static and filled by the first install call, so a later call
 * in the same process changes nothing.
 */
#include <orv/ConsoleFilterQt.h>

#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>

TEST(ConsoleFilterQt, DropsFilteredMessagesOnly)
{
    static const char *const knownWarning = "QFont::setPointSizeF: Point size <= 0";
    orv::ConsoleFilterQt::install({knownWarning});
    orv::ConsoleFilterQt::install({"everything"}); // installs once only
    EXPECT_TRUE(orv::ConsoleFilterQt::flagIni);
    EXPECT_EQ(orv::ConsoleFilterQt::listPointer.size(), 1);

    testing::internal::CaptureStderr();
    // The known text is just the beginning of this message, and that is enough to drop it.
    qWarning("QFont::setPointSizeF: Point size <= 0 (-1), must be greater than 0");
    qDebug("plain debug line");
    qWarning("%s", "\xd0\x96 kept");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "plain debug line\n\xd0\x96 kept\n");
}

TEST(ConsoleFilterQt, EmptyListWritesEverything)
{
    orv::ConsoleFilterQt::install({});
    testing::internal::CaptureStderr();
    qWarning("one");
    qInfo("two");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one\ntwo\n");
}
