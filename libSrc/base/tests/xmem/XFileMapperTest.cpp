#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>

#include "TestDir.h"
#include "Unprivileged.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

using orv::XFileMapper;

TEST(XFileMapperTest, OpenThenMapOnFirstUse)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("abc.txt", QByteArray("abc"));
    XFileMapper m(path, nullptr);
    EXPECT_TRUE(m.isFileName(path));
    EXPECT_EQ(m.length(), 3u);
    EXPECT_EQ(m.mem(), nullptr); // not opened yet
    ASSERT_TRUE(m.mapReadOnly());
    EXPECT_FALSE(m.isMapped());
    const char *p = m.mem();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<const XFileMapper &>(m).mem(), p); // the same mapping
    EXPECT_TRUE(m.isMapped());
    EXPECT_EQ(m.lastChar(), p + 2);
    EXPECT_EQ(*m.lastChar(), 'c');
    EXPECT_EQ(QByteArray(m.createByteArray()), QByteArray("abc"));
    EXPECT_EQ(m.charAt(1), 'b');
    EXPECT_FALSE(m.mapReadOnly()); // already mapped
    EXPECT_FALSE(m.mapReadWrite());
    EXPECT_TRUE(m.unMap());
    EXPECT_FALSE(m.isMapped());
    EXPECT_FALSE(m.unMap());
    EXPECT_EQ(m.lastChar(), nullptr);
    EXPECT_TRUE(m.createByteArray().isEmpty());

    // The mapper is reused for the next file, as the search workers do.
    const QString other = dir.createFile("xy.txt", QByteArray("xy"));
    m.setFileName(other);
    ASSERT_TRUE(m.mapReadOnly());
    ASSERT_NE(m.mem(), nullptr);
    EXPECT_EQ(QByteArray(m.mem(), int(m.length())), QByteArray("xy"));
}

TEST(XFileMapperTest, FilesThatCannotBeMapped)
{
    ASSERT_TRUE(orvtest::dropRootRights());
    orvtest::TestDir dir;
    XFileMapper missing(dir.file("missing"), nullptr);
    EXPECT_FALSE(missing.mapReadOnly());
    EXPECT_EQ(missing.mem(), nullptr);

    XFileMapper empty(dir.createFile("empty"), nullptr);
    EXPECT_TRUE(empty.mapReadOnly());
    EXPECT_EQ(empty.length(), 0u);
    EXPECT_EQ(empty.mem(), nullptr);
    EXPECT_FALSE(empty.isMapped());
    EXPECT_FALSE(empty.unMap());

    const QString locked = dir.createFile("locked", QByteArray("secret"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    XFileMapper unreadable(locked, nullptr);
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(unreadable.mapReadOnly());
    EXPECT_EQ(unreadable.mem(), nullptr);
}

TEST(XFileMapperTest, WritesThroughAReadWriteMapping)
{
    orvtest::TestDir dir;
    const QString path = dir.file("new.bin");
    {
        XFileMapper m(path, nullptr);
        ASSERT_TRUE(m.mapReadWrite());
        ASSERT_TRUE(m.resize(4));
        char *p = m.mem();
        ASSERT_NE(p, nullptr);
        memcpy(p, "wxyz", 4);
    } // destruction unmaps and closes
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("wxyz"));
}

TEST(XFileMapperTest, ParentMayDeleteTheFileFirst)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("f", QByteArray("f"));
    auto *parent = new QObject;
    XFileMapper m(QFileInfo(path), parent);
    EXPECT_TRUE(m.mapReadOnly());
    delete parent;
    EXPECT_EQ(m.mem(), nullptr);
    EXPECT_EQ(m.length(), 0u);

    // Also when it was mapped: the mapping went with the file and is not handed out.
    auto *owner = new QObject;
    XFileMapper mapped(QFileInfo(path), owner);
    ASSERT_TRUE(mapped.mapReadOnly());
    ASSERT_NE(mapped.mem(), nullptr);
    delete owner;
    EXPECT_FALSE(mapped.isMapped());
    EXPECT_EQ(mapped.length(), 0u);
    EXPECT_EQ(mapped.lastChar(), nullptr);
    EXPECT_TRUE(mapped.createByteArray().isEmpty());
    EXPECT_FALSE(mapped.unMap());
}

TEST(XFileMapperTest, FileShortenedWhileMappedReadsZeros)
{
    orvtest::TestDir dir;
    const int size = 5 * 4096;
    const QString path = dir.createFile("shrinks", QByteArray(size, 'a'));
    XFileMapper m(path, nullptr);
    ASSERT_TRUE(m.mapReadOnly());
    const char *p = m.mem();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m.length(), unsigned(size));
    EXPECT_EQ(p[0], 'a');

    // Another program cuts the file down under the live mapping.
    ASSERT_TRUE(QFile::resize(path, 10));

    long sum = 0;
    for (unsigned long long i = 0; i < m.length(); ++i)
        sum += static_cast<unsigned char>(p[i]);
    EXPECT_EQ(sum, 10 * 'a'); // what is left of the file, then zeros
    EXPECT_EQ(m.length(), unsigned(size)); // a live mapping keeps its size
    EXPECT_TRUE(m.unMap());

    // The guard is per mapping: the next one of the same mapper is clean.
    ASSERT_TRUE(m.mapReadOnly());
    ASSERT_NE(m.mem(), nullptr);
    EXPECT_EQ(m.length(), 10u);
    EXPECT_TRUE(m.unMap());
}

TEST(XFileMapperTest, FileRemovedOrGrownWhileMapped)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("goes", QByteArray(8192, 'b'));
    XFileMapper m(path, nullptr);
    ASSERT_TRUE(m.mapReadOnly());
    const char *p = m.mem();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(p[8191], 'b'); // the open file stays readable

    const QString grows = dir.createFile("grows", QByteArray(100, 'c'));
    XFileMapper g(grows, nullptr);
    ASSERT_TRUE(g.mapReadOnly());
    ASSERT_NE(g.mem(), nullptr);
    QFile more(grows);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write(QByteArray(100000, 'd'));
    more.close();
    EXPECT_EQ(g.length(), 100u); // never more than is mapped
}

TEST(XFileMapperTest, FaultsOutsideAnyMappingStillEndTheProcess)
{
    // The guard only covers registered mappings: any other bus error keeps its default effect.
    // The folder belongs to this process: the child that dies cannot remove it.
    orvtest::TestDir dir;
    EXPECT_DEATH(
        {
            const QString path = dir.createFile("x", QByteArray(4096, 'x'));
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            uchar *p = f.map(0, 4096);
            XFileMapper installsTheGuard(dir.createFile("y", QByteArray("y")), nullptr);
            installsTheGuard.mapReadOnly();
            (void)installsTheGuard.mem();
            QFile::resize(path, 0);
            volatile uchar c = p[100];
            (void)c;
        },
        "");
}
