/*
 * Runs the cache folder on real files in temporary folders: how names are made, which files
 * trimming and clearing may delete, what sizes are reported and what happens when the cache is
 * off. Cache files are told from others by their names, and trimming goes by modification time, so
 * the helpers make files with fitting names and chosen ages. Most tests own an XCacheDir of their
 * own; the last one works on the shared object behind XCache and leaves it switched off.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/FileTools.h>
#include <orv/XCache.h>

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using orv::XCache;
using orv::XCacheDir;
using orvtest::TestDir;

namespace {

// Names with the shape of cache files: 32 hexadecimal digits with an extension, or ls- followed by
// two such groups. The contents of the files play no part.
const QString thumbA = QStringLiteral("0123456789ABCDEF0123456789ABCDEF.bin");
const QString thumbB = QStringLiteral("FEDCBA9876543210FEDCBA9876543210.png");
const QString output =
    QStringLiteral("ls-0123456789ABCDEF0123456789ABCDEF-FEDCBA9876543210FEDCBA9876543210.txt");

// A file of size bytes whose modification time lies secondsAgo in the past.
QString fileOf(const TestDir &dir, const QString &name, qint64 size, int secondsAgo)
{
    const QString path = dir.createFile(name, QByteArray(int(size), 'x'));
    // setFileTime needs an open file. ReadWrite opens it without cutting it, where WriteOnly alone
    // would empty it and lose the size just set.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)
        || !f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                          QFileDevice::FileModificationTime))
        ADD_FAILURE() << "cannot date " << path.toStdString();
    return path;
}

// The caller owns the returned object. The size is given in units of 1000000 bytes, and the cache
// is switched on before it is used, as trimming does nothing while it is off.
XCacheDir *enabledCache(const TestDir &dir, unsigned mb)
{
    testing::internal::CaptureStdout(); // the folder constructor says its path
    auto *cache = new XCacheDir(dir.path());
    testing::internal::GetCapturedStdout();
    cache->enable_cache(true);
    cache->set_cache_size_mb(mb);
    return cache;
}

} // namespace

TEST(CacheFolder, NamesFollowPathTimeAndNumber)
{
    TestDir dir;
    const QString file = fileOf(dir, "a.jpg", 10, 100);
    const QString name = XCache::make_cache_fileName(file, 200, ".bin");
    // The name is tried on a file that exists in the folder, so the generator and the recogniser
    // are checked against each other.
    EXPECT_TRUE(XCacheDir::isCacheFile(QFileInfo(dir.createFile(name)), QDir(dir.path())))
        << name.toStdString();
    EXPECT_NE(XCache::make_cache_fileName(file, 201, ".bin"), name);
    // Written again with the same path and size but fifty seconds younger, so only the
    // modification time can change the name.
    fileOf(dir, "a.jpg", 10, 50);
    EXPECT_NE(XCache::make_cache_fileName(file, 200, ".bin"), name) << "a changed file, a new name";
    // A path that is missing or is a folder gives an empty name, which callers have to expect.
    EXPECT_EQ(XCache::make_cache_fileName(dir.file("missing"), 200, ".bin"), QString());
    EXPECT_EQ(XCache::make_cache_fileName(dir.path(), 200, ".bin"), QString()) << "a folder";
}

TEST(CacheFolder, TrimmingDeletesTheOldestCacheFilesUntilBelowTheLimit)
{
    // With a budget of 1000000 bytes and 90 percent asked for, the limit is 900000. 600000 +
    // 500000 is above it, and deleting the older file leaves 500000. 400000 + 500000 hits it
    // exactly and still costs the older file. 390000 + 500000 = 890000 stays untouched.
    const struct
    {
        const char *what;
        qint64 older, newer;
        bool olderGoes, newerGoes;
    } cases[] = {
        {"110 %: the older goes, 50 % is below", 600000, 500000, true, false},
        {"exactly 90 % counts as full", 400000, 500000, true, false},
        {"89 % stays", 390000, 500000, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const QString older = fileOf(dir, thumbA, c.older, 200);
        const QString newer = fileOf(dir, thumbB, c.newer, 100);
        std::unique_ptr<XCacheDir> cache(enabledCache(dir, 1));
        cache->adapt_cache_contents_to_size(90.0);
        EXPECT_EQ(QFileInfo::exists(older), !c.olderGoes);
        EXPECT_EQ(QFileInfo::exists(newer), !c.newerGoes);
    }
}

TEST(CacheFolder, ForeignFilesFoldersAndLinksAreNeverDeleted)
{
    TestDir user;
    // Carries a cache name but lies outside the cache folder, reachable from there only through
    // the link made below.
    const QString precious = user.createFile(thumbA, "the user's file");
    TestDir dir;
    const QString ours = fileOf(dir, thumbB, 1000, 300);
    const QString ourOutput = fileOf(dir, output, 1000, 250);
    // This file and the nested one are older than the real cache files, so trimming by age alone
    // would take them first.
    const QString foreign = fileOf(dir, "notes.txt", 1000, 400);
    const QString nested = fileOf(dir, "sub/" + thumbA, 1000, 500);
    // The link has a proper cache name, so only its being a link can save it.
    const QString link = dir.file("ABCDEF0123456789ABCDEF0123456789.bin");
    ASSERT_TRUE(QFile::link(precious, link));

    std::unique_ptr<XCacheDir> cache(enabledCache(dir, 0)); // a budget of 0: everything is too much
    cache->adapt_cache_contents_to_size(90.0);
    EXPECT_FALSE(QFileInfo::exists(ours));
    EXPECT_FALSE(QFileInfo::exists(ourOutput));
    // precious is in the list because a deletion that followed the link would hit the user's file.
    for (const QString &kept : {foreign, nested, precious}) {
        SCOPED_TRACE(kept.toStdString());
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    fileOf(dir, thumbB, 10, 10);
    EXPECT_TRUE(cache->delete_cache_dir(false)) << "every cache file went";
    EXPECT_FALSE(QFileInfo::exists(dir.file(thumbB)));
    // With true the folder itself should go too. The foreign file, the subfolder and the link keep
    // it from being empty, so the call reports failure and leaves them alone.
    EXPECT_FALSE(cache->delete_cache_dir(true)) << "a folder holding other files stays";
    for (const QString &kept : {foreign, nested, precious}) {
        SCOPED_TRACE(kept.toStdString());
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(CacheFolder, ClearingAndRemovingTheFolder)
{
    TestDir top;
    const QString path = top.createDir("cache");
    TestDir dummy;
    // Built on one folder and then pointed at another, so that clearing has to follow set_dir and
    // not the folder of the constructor.
    std::unique_ptr<XCacheDir> cache(enabledCache(dummy, 1));
    cache->set_dir(path, false);
    fileOf(top, "cache/" + thumbA, 10, 10);
    fileOf(top, "cache/" + output, 10, 10);
    EXPECT_TRUE(cache->delete_cache_dir(false));
    EXPECT_TRUE(QDir(path).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir()) << "the folder stays";
    fileOf(top, "cache/" + thumbB, 10, 10);
    EXPECT_TRUE(cache->delete_cache_dir(true));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(cache->delete_cache_dir(false)) << "a missing folder is no failure";
    EXPECT_TRUE(cache->delete_cache_dir(true));
}

TEST(CacheFolder, SizesAndTheDisabledCache)
{
    TestDir dir;
    // One byte short of 2000000, so the size in whole megabytes must round down to 1.
    fileOf(dir, thumbA, 1999999, 10);
    std::unique_ptr<XCacheDir> cache(enabledCache(dir, 1300));
    EXPECT_EQ(cache->cache_size(), 1300000000LL);
    EXPECT_EQ(cache->cache_size_real_mb(false), 1u);
    EXPECT_EQ(cache->cache_size_real(false), 1999999);
    // Once disabled, the cache reports a size of 0 although the file is still there.
    cache->enable_cache(false);
    EXPECT_EQ(cache->cache_size_real(false), 0) << "refused while disabled";
    EXPECT_EQ(cache->cache_size_real_mb(false), 0u);
    // A target of 0 percent would delete the file if trimming ran at all.
    cache->adapt_cache_contents_to_size(0.0);
    EXPECT_TRUE(QFileInfo::exists(dir.file(thumbA))) << "no trimming while disabled";
}

TEST(CacheFolder, EnablingReturnsToTheUsersCacheFolder)
{
    // The test main points XDG_CACHE_HOME at a temporary folder.
    const QString standard = XCacheDir::standardPath();
    // Stops the test before anything is created if the standard folder is not below the generic
    // cache location.
    ASSERT_TRUE(standard.startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
    TestDir elsewhere;
    // Moves the shared object away first, so that enabling it has to bring it back to the standard
    // folder.
    XCache::object().set_dir(elsewhere.path(), false);
    XCache::enable_cache(true);
    EXPECT_EQ(XCache::get_dir().absolutePath(), QDir(standard).absolutePath());
    EXPECT_TRUE(QFileInfo(standard).isDir());
    // All rights of group and others. Masked with these bits, the folder's permissions must leave
    // nothing.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(standard) & others, QFile::Permissions())
        << "made for the user alone";

    // A folder that cannot be made switches the cache off.
    const QString blocked = elsewhere.createFile("plain") + QStringLiteral("/cache");
    // The path leads through a plain file, so the folder cannot be made, whatever rights the
    // process has.
    XCache::object().set_dir(blocked, true);
    EXPECT_FALSE(XCache::is_cache_enabled());
    // The object is shared by the whole process, so it is left switched off for the tests that
    // follow.
    XCache::enable_cache(false);
}
