/*
 * Checks a device that throws its input away and keeps just a byte count and, if asked, an MD5
 * digest. The resulting summary can also be made straight from raw memory or from a tree, and the
 * tests compare those routes. Bytes are written first, then finalizeWriting() is called, and after
 * that the summary is taken.
 */
#include <orv/MD5.h>
#include <orv/XNullDevice.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QBuffer>

#include <gtest/gtest.h>

TEST(XNullDeviceTest, CountsAndDigestsWhatPassesThrough)
{
    orv::XNullDevice device(true);
    EXPECT_EQ(device.write("abc", 3), 3);
    // Two writes of 3 and 5 bytes must give the digest of the joined 8 bytes, so the way the data
    // is split does not matter.
    EXPECT_EQ(device.write("defgh", 5), 5);
    device.finalizeWriting();
    const orv::XRamInfo info = device.ramInfo();
    EXPECT_EQ(info.size, 8u);
    EXPECT_EQ(info.md5, orv::MD5("abcdefgh", 8));

    // Nothing comes back out of it.
    char buffer[4] = {'k', 'k', 'k', 'k'};
    EXPECT_EQ(device.read(buffer, 4), -1);
    EXPECT_EQ(buffer[0], 'k');
}

TEST(XNullDeviceTest, SummariesCompareBySizeAndDigest)
{
    orv::XNullDevice plain(false);
    plain.write("abc", 3);
    plain.finalizeWriting();
    const orv::XRamInfo noDigest = plain.ramInfo();
    EXPECT_FALSE(noDigest.md5.isValid());
    EXPECT_EQ(noDigest.toString(false), QStringLiteral("size:3 bytes"));

    const orv::XRamInfo withDigest = orv::XRamInfo::ramInfoFromRawMemory("abc", 3);
    EXPECT_EQ(withDigest.size, 3u);
    EXPECT_EQ(withDigest.md5, orv::MD5("abc", 3));
    EXPECT_EQ(withDigest.toString(false),
              QStringLiteral("size:3, md5-sum:90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72"));
    EXPECT_TRUE(withDigest.toString(true).contains(QStringLiteral(" times / sec")));

    // Equal sizes are not enough when one side has a digest and the other has none. Without
    // digests on both sides the size alone decides, so "abc" equals "xyz" below.
    EXPECT_NE(noDigest, withDigest);
    orv::XNullDevice other(false);
    other.write("xyz", 3);
    EXPECT_EQ(noDigest, other.ramInfo());
    EXPECT_NE(withDigest, orv::XRamInfo::ramInfoFromRawMemory("abd", 3));
    EXPECT_FALSE(bool(orv::XRamInfo()));
    EXPECT_TRUE(bool(withDigest));
}

TEST(XNullDeviceTest, TreeMeasureEqualsItsStream)
{
    orv::XTree tree;
    tree.setString(QStringLiteral("name"), QStringLiteral("value"));
    const orv::XTypeSupporter &types = orv::XTypeSupporter::basicTypes();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    tree.writeToDevice(buffer, types);

    // Measuring must agree with really writing the tree, so the size can be known without keeping
    // the stream in memory.
    const orv::XRamInfo measured = orv::XRamInfo::ramInfoFromTree(tree, types, true);
    EXPECT_EQ(measured.size, static_cast<unsigned long long>(buffer.data().size()));
    EXPECT_GT(measured.size, 0u);
    EXPECT_EQ(measured.md5, orv::MD5(buffer.data().constData(), unsigned(buffer.data().size())));
    EXPECT_FALSE(orv::XRamInfo::ramInfoFromTree(tree, types, false).md5.isValid());
}
