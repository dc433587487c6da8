// Stored files are judged before anything opens them; a failed save says why.
#include <orv/StoredFile.h>
#include <orv/XNode.h>

#include "HostileFiles.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <memory>

using orv::StoredFile;

TEST(StoredFile, OnlyARegularFileWithinTheBoundIsRead)
{
    orvtest::TestDir dir;
    EXPECT_EQ(StoredFile::check(dir.file("none"), 100), StoredFile::Missing);
    // The bound is inclusive: 5 bytes pass a limit of 5, and 6 bytes are too large.
    EXPECT_EQ(StoredFile::check(dir.createFile("ok", "12345"), 5), StoredFile::Regular);
    EXPECT_EQ(StoredFile::check(dir.createFile("big", "123456"), 5), StoredFile::TooLarge);
    EXPECT_EQ(StoredFile::check(dir.createDir("folder"), 5), StoredFile::NotRegular);
    EXPECT_EQ(StoredFile::reason(dir.file("folder"), StoredFile::NotRegular, 5), "is a folder");
    ASSERT_TRUE(QFile::link(dir.file("gone"), dir.file("dangling")));
    // A link without a target is not reported as Missing, since something does stand under that
    // name.
    EXPECT_EQ(StoredFile::check(dir.file("dangling"), 5), StoredFile::NotRegular);
    int n = 0;
    for (const orvtest::HostileFile &h : orvtest::hostileFiles()) {
        SCOPED_TRACE(h.name);
        const QString path = dir.file(QStringLiteral("hostile-%1").arg(++n));
        ASSERT_TRUE(h.make(path));
        const StoredFile::State state = StoredFile::check(path, StoredFile::maxTreeBytes);
        // The exact state may differ by kind of file; what counts is that none passes as Regular
        // and each gets a reason in words.
        EXPECT_NE(state, StoredFile::Regular);
        EXPECT_FALSE(StoredFile::reason(path, state, StoredFile::maxTreeBytes).isEmpty());
    }
    // The path hostile-3 was made by the third entry of hostileFiles(), so this check depends on
    // the order of that list. Inserting an entry before it changes the file looked at here.
    EXPECT_TRUE(StoredFile::reason(dir.file("hostile-3"), StoredFile::TooLarge,
                                   StoredFile::maxTreeBytes)
                    .contains("bytes, more than"));
}

TEST(StoredFile, AFailedSaveLeavesItsReason)
{
    orvtest::TestDir dir;
    std::unique_ptr<orv::XNode> root(orv::XNode::createRoot("r", QString(), nullptr));
    // A folder where the file should be: the save is refused and says so.
    ASSERT_FALSE(root->saveNodeToXml(dir.createDir("taken.xml"), QString()));
    EXPECT_EQ(orv::lastSaveError(), "Is a directory");
    // A successful save clears the reason, so the text left by the failed one does not linger.
    ASSERT_TRUE(root->saveNodeToXml(dir.file("free.xml"), QString()));
    EXPECT_TRUE(orv::lastSaveError().isEmpty());
}
