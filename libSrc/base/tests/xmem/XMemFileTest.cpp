/*
 * Checks a memory block that carries a MIME type beside its bytes, and when the two stay together.
 * A load with limit 0 derives the type from the file name, a limited load leaves it alone,
 * replacing or clearing the bytes drops it, and appending keeps it. Copies and moves take the type
 * along.
 */
#include <orv/XMemFile.h>

#include "TestDir.h"

#include <gtest/gtest.h>

using orv::XMemFile;

TEST(XMemFileTest, WholeLoadsTakeTheTypeFromTheName)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("photo.JPG", QByteArray("\xFF\xD8\xFF"));
    XMemFile f;
    ASSERT_TRUE(f.loadFromFile(path, 0));
    EXPECT_TRUE(f.getMimeType().isImage());
    EXPECT_TRUE(f.getMimeType().isSubType_jpeg());
    EXPECT_EQ(f.getMimeType().url(), path);
    EXPECT_EQ(f.size(), 3u);

    XMemFile partial;
    partial.setMimeType(orv::XMimeType("text", "plain"));
    // The limit of 100 covers all 3 bytes, yet the type stays text/plain: the argument decides,
    // not how much was read.
    EXPECT_TRUE(partial.loadFromFile(path, 100));
    EXPECT_EQ(partial.getMimeType(), orv::XMimeType("text", "plain"));

    XMemFile missing;
    EXPECT_FALSE(missing.loadFromFile(dir.file("gone.png"), 0));
    EXPECT_TRUE(missing.isOrvError(100));
    EXPECT_TRUE(missing.getMimeType().isSubType_png()); // set before the open failed
}

TEST(XMemFileTest, NewBytesClearTheType)
{
    XMemFile f;
    orv::XMimeType mt("image", "png");
    mt.setURL(QStringLiteral("/x.png"));
    f.setMimeType(mt);
    orv::XMem &asBlock = f;
    asBlock = "text"; // through the block's assignment, the override still runs
    EXPECT_FALSE(f.hasMimeType());
    EXPECT_EQ(f.getMimeType().url(), QStringLiteral("/x.png"));

    f.setMimeType(mt);
    f.set_raw_data(QByteArray("raw"));
    EXPECT_FALSE(f.hasMimeType());
    f.setMimeType(mt);
    f.append_raw_data(QByteArray("more"));
    EXPECT_TRUE(f.hasMimeType());
    f.clear();
    EXPECT_FALSE(f.hasMimeType());
}

TEST(XMemFileTest, TextsCopiesAndMoves)
{
    EXPECT_EQ(XMemFile("ab").asString(), QString::fromUtf8("ab\0", 3));

    orvtest::TestDir dir;
    EXPECT_EQ(XMemFile::fromFile(dir.createFile("t.txt", QByteArray("xyz"))),
              QString::fromUtf8("xyz\0", 4));
    EXPECT_EQ(XMemFile::fromFile(dir.file("missing")), QString());

    XMemFile a("abc");
    a.setMimeType(orv::XMimeType("text", "plain"));
    const XMemFile copy(a);
    // A copy keeps the serial number here, unlike a plain XMem copy, which gets a new one.
    EXPECT_EQ(copy.getCounterMemBlock(), a.getCounterMemBlock());
    EXPECT_EQ(copy.getMimeType(), a.getMimeType());
    EXPECT_NE(XMemFile(10).getCounterMemBlock(), a.getCounterMemBlock());

    XMemFile target("t");
    target.setMimeType(orv::XMimeType("image", "gif"));
    // Move assignment swaps the types: a is left with image/gif, the former type of target, but
    // with no bytes.
    target = std::move(a);
    EXPECT_EQ(target.getMimeType(), orv::XMimeType("text", "plain"));
    EXPECT_EQ(a.getMimeType(), orv::XMimeType("image", "gif"));
    EXPECT_TRUE(a.isEmpty());
    const XMemFile moved(std::move(target));
    EXPECT_EQ(moved.get_string(), QStringLiteral("abc"));
    EXPECT_FALSE(target.hasMimeType());
}
