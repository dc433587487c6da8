// The thumbnail cache files: written once after a good load, read back instead of the picture,
// renamed by a changed picture, never made for folders, plain files or failed loads, and
// replaced when damaged.
#include "GuiTestSupport.h"
#include "HostileFiles.h"
#include "LogRecorder.h"
#include "PictureFiles.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/XCache.h>
#include <orv/XThumb.h>
#include <orv/XThumbObject.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <thread>

using orv::XCache;
using orv::XThumb;
using orv::XThumbObject;
using orvtest::TestDir;

namespace {

// Gives each test an empty cache folder of its own and switches on the process-wide cache for it.
// Pictures lie in a second folder, so that the two kinds of file do not mix.
class ThumbCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheDir.isValid());
        XCache::object().enable_cache(true);
        XCache::object().set_dir(cacheDir.path(), true);
        // The cache is one shared object, so a folder left from an earlier test would spoil the
        // counts of files. The test does not start unless the new folder is really in use.
        ASSERT_EQ(XCache::get_dir().absolutePath(), QDir(cacheDir.path()).absolutePath());
    }
    void TearDown() override { XCache::object().enable_cache(false); }

    QStringList cacheFiles() const
    {
        return QDir(cacheDir.path()).entryList(QStringList {"*.bin"}, QDir::Files);
    }

    TestDir pictures;
    TestDir cacheDir;
};

// work() on a thread of its own, as the loader runs it, then the loaded notification.
bool workOnWorker(XThumb &thumb)
{
    // True means only that the notice arrived, not that the picture was good: a failed load also
    // notifies, so callers check is_ready or is_error afterwards. The notice runs in the calling
    // thread's event loop, which is why the events are processed after the join; waiting for the
    // worker alone would leave loaded false.
    bool loaded = false;
    thumb.listenerLoaded = [&loaded] {
        loaded = true;
    };
    std::thread worker([&thumb] { thumb.work(); });
    worker.join();
    return orvtest::processUntil([&loaded] { return loaded; });
}

// Asked between set_file and work, this tells whether a cache file was found under the name for
// this picture and width. It says nothing about the content of that file. A thumbnail without an
// object counts as not cached.
bool isCached(const XThumb &thumb)
{
    return thumb.thumb_object() && thumb.thumb_object()->isCacheObject();
}

} // namespace

TEST_F(ThumbCache, FirstLoadWritesTheFileAndTheNextReadsOnlyIt)
{
    const QString png = orvtest::writePicture(pictures, "a.png", 400, 300, Qt::red, "png");
    {
        XThumb thumb;
        thumb.set_file(png, 128u);
        EXPECT_FALSE(isCached(thumb));
        ASSERT_TRUE(workOnWorker(thumb));
        EXPECT_TRUE(thumb.is_ready());
        EXPECT_EQ(thumb.get_real_size(), QSize(400, 300));
    }
    // Must stop here if there is no file, because first() below needs an entry.
    ASSERT_EQ(cacheFiles().size(), 1);
    EXPECT_EQ(cacheFiles().first(), XCache::make_cache_fileName(png, 128, ".bin"));

    // The tree holds the three entries, the JPEG at the tile's size.
    const orv::XTree tree = orv::XTree::load(QDir(cacheDir.path()).filePath(cacheFiles().first()),
                                             orv::XTypeSupporter::basicTypes());
    // The tile is square although the picture is 400x300: size and the stored JPEG are both
    // 128x128, and sizeReal alone keeps the picture's own measures.
    EXPECT_EQ(tree.get<QSize>("size", QSize()), QSize(128, 128));
    EXPECT_EQ(tree.get<QSize>("sizeReal", QSize()), QSize(400, 300));
    const QImage stored = QImage::fromData(tree.get_XByteArray("jpgBytes"), "jpg");
    EXPECT_EQ(stored.size(), QSize(128, 128));

    // Garbage in the picture with its old time: the cache alone answers.
    ASSERT_TRUE(orvtest::overwriteKeepingTime(png, QByteArray("no picture at all")));
    // The name follows the picture's time, not its content or length, so the overwritten file
    // still leads to the old entry. The size of 400x300 can then come only from the cache, as the
    // picture can no longer be decoded.
    XThumb again;
    again.set_file(png, 128u);
    EXPECT_TRUE(isCached(again));
    ASSERT_TRUE(workOnWorker(again));
    EXPECT_TRUE(again.is_ready());
    EXPECT_EQ(again.get_real_size(), QSize(400, 300));
    EXPECT_EQ(cacheFiles().size(), 1) << "read back, not written again";

    // Another width is another name.
    XThumb wider;
    wider.set_file(png, 200u);
    EXPECT_FALSE(isCached(wider));
}

TEST_F(ThumbCache, ModifiedPictureIsDecodedAgain)
{
    const QString png = orvtest::writePicture(pictures, "b.png", 64, 48, Qt::blue, "png");
    XThumb first;
    first.set_file(png, 90u);
    ASSERT_TRUE(workOnWorker(first));
    ASSERT_EQ(cacheFiles().size(), 1);

    orvtest::writePicture(pictures, "b.png", 80, 20, Qt::green, "png");
    // Rewriting the file so soon could leave it with the same time as before and thus with the
    // same cache name. Moving the time 60 seconds ahead makes sure that the name differs.
    ASSERT_TRUE(orvtest::setModified(png, QDateTime::currentDateTime().addSecs(60)));
    XThumb second;
    second.set_file(png, 90u);
    EXPECT_FALSE(isCached(second));
    ASSERT_TRUE(workOnWorker(second));
    EXPECT_EQ(second.get_real_size(), QSize(80, 20));
    // One file for the 64x48 picture and one for the 80x20 picture: a new name adds a file and
    // does not remove the one it supersedes.
    EXPECT_EQ(cacheFiles().size(), 2) << "the old file stays for the size management";
}

TEST_F(ThumbCache, FoldersPlainFilesAndFailedLoadsWriteNothing)
{
    const QString folder = pictures.createDir("sub");
    const QString text = pictures.createFile("notes.txt", "words");
    const QString broken = pictures.createFile("broken.png", "not a png");

    XThumb dirThumb;
    dirThumb.set_file(folder, 100u);
    EXPECT_TRUE(dirThumb.is_directory());
    EXPECT_EQ(dirThumb.getMargins(), QMargins(10, 10, 10, 10));
    ASSERT_TRUE(workOnWorker(dirThumb));
    EXPECT_TRUE(dirThumb.is_ready());

    XThumb textThumb;
    textThumb.set_file(text, 100u);
    EXPECT_TRUE(textThumb.is_ready()) << "a plain file shows its symbol at once";
    // This thumbnail is ready straight after set_file, so work is called directly and no notice is
    // awaited. It must leave the state as it is.
    textThumb.work();
    EXPECT_TRUE(textThumb.is_ready());

    XThumb brokenThumb;
    brokenThumb.set_file(broken, 100u);
    // The notice is expected here too; the failure shows only in is_error.
    ASSERT_TRUE(workOnWorker(brokenThumb));
    EXPECT_TRUE(brokenThumb.is_error());

    EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(", ").toStdString();
}

TEST_F(ThumbCache, DamagedCacheFileIsReplacedFromTheSource)
{
    const QString png = orvtest::writePicture(pictures, "c.png", 50, 50, Qt::yellow, "png");
    // The name can be worked out before any cache file exists. The picture is not touched in the
    // loop, so the same name holds for all three cases, and each damaged file lies exactly where
    // the thumbnail looks.
    const QString name = XCache::make_cache_fileName(png, 64, ".bin");
    const QString cachePath = QDir(cacheDir.path()).filePath(name);
    struct Case
    {
        const char *what;
        QByteArray content;
    };
    // This one is a well-formed tree that reads back, but its picture bytes are empty. It reaches
    // a later check than the other two cases, which already fail as trees.
    orv::XTree emptyJpeg;
    emptyJpeg.set<QSize>("sizeReal", QSize(50, 50));
    emptyJpeg.set_XByteArray("jpgBytes", orv::XByteArray());
    const Case cases[] = {
        {"garbage", QByteArray("garbage, no tree")},
        {"zero bytes", QByteArray()},
        {"a tree without its picture",
         emptyJpeg.createByteArray(orv::XTypeSupporter::basicTypes())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(cachePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();

        XThumb thumb;
        thumb.set_file(png, 64u);
        // Even a file of zero bytes is taken as a cache entry at first, so the damage is noticed
        // only in work, which then has to fall back to the picture.
        ASSERT_TRUE(isCached(thumb));
        ASSERT_TRUE(workOnWorker(thumb));
        EXPECT_TRUE(thumb.is_ready());
        EXPECT_EQ(thumb.get_real_size(), QSize(50, 50));

        orv::XTree back;
        // Reading the file from disk shows that the entry itself was repaired, not just the
        // thumbnail in memory.
        EXPECT_TRUE(back.loadFromFile(cachePath, orv::XTypeSupporter::basicTypes()));
        EXPECT_FALSE(back.get_XByteArray("jpgBytes").isEmpty()) << "written anew";
    }
}

TEST_F(ThumbCache, EntriesThatAreNoFilesOrTooLargeAreNeverRead)
{
    // A cache entry is the program's own, not the user's: one that is no regular file is passed
    // by, one beyond the bound for stored files is removed and made again from the picture.
    const QString png = orvtest::writePicture(pictures, "h.png", 40, 30, Qt::green, "png");
    const QString cachePath =
        QDir(cacheDir.path()).filePath(XCache::make_cache_fileName(png, 64, ".bin"));
    auto *recorder = orvtest::startRecording();
    for (const orvtest::HostileFile &h : orvtest::hostileFiles()) {
        SCOPED_TRACE(h.name);
        QFile::remove(cachePath);
        ASSERT_TRUE(h.make(cachePath));
        // Noted before work runs, because work may replace the entry and the checks below depend
        // on what it was at the start.
        const bool regular = QFileInfo(cachePath).isFile();

        XThumb thumb;
        thumb.set_file(png, 64u);
        ASSERT_TRUE(workOnWorker(thumb));
        EXPECT_TRUE(thumb.is_ready());
        EXPECT_EQ(thumb.get_real_size(), QSize(40, 30));
        if (regular) {
            // The thumbnail of a 40x30 picture needs far less than 1 MiB, while the large entry
            // has 100000000 bytes, so the size tells whether the old file was replaced.
            EXPECT_LT(QFileInfo(cachePath).size(), 1024 * 1024) << "made again";
            orv::XTree back;
            EXPECT_TRUE(back.loadFromFile(cachePath, orv::XTypeSupporter::basicTypes()));
        } else {
            EXPECT_FALSE(QFileInfo(cachePath).isFile()) << "left where it is";
        }
    }
    QFile::remove(cachePath);
    orv::Logger::quit();
    // The large entry was judged by its size, not read.
    EXPECT_EQ(recorder->withPrefix("XThumb_Image_Cached::load_thumb, cache file '" + cachePath
                                   + "' holds 100000000 bytes, removed")
                  .size(),
              1u);
    EXPECT_TRUE(recorder->withPrefix("XThumb_Image_Cached::load_thumb, cache file '" + cachePath
                                     + "' does not read back")
                    .empty());
}

// The tree has a real size but no jpgBytes entry at all, unlike the damaged tree above, which has
// the entry with nothing in it. The call must return false and log exactly one line.
TEST_F(ThumbCache, EmptyPictureEntryFailsWithItsLogLine)
{
    auto *recorder = orvtest::startRecording();
    orv::XTree tree;
    tree.set<QSize>("sizeReal", QSize(3, 3));
    orv::XThumb_Image_Cached cached;
    EXPECT_FALSE(cached.from_x_tree(tree));
    orv::Logger::quit();
    EXPECT_EQ(recorder->withPrefix("XThumb_Image_Cached::from_x_tree, arX NOT VALID").size(), 1u);
}

TEST_F(ThumbCache, CacheOffWritesNothing)
{
    XCache::object().enable_cache(false);
    const QString png = orvtest::writePicture(pictures, "d.png", 30, 30, Qt::red, "png");
    // The second round would find a cache file if the first had written one, so both the lookup
    // and the folder are checked.
    for (int i = 0; i < 2; ++i) {
        XThumb thumb;
        thumb.set_file(png, 64u);
        EXPECT_FALSE(isCached(thumb));
        ASSERT_TRUE(workOnWorker(thumb));
        EXPECT_TRUE(thumb.is_ready());
    }
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(ThumbCache, FolderChosenElsewhereStays)
{
    // Setting a file must not move the cache back to some default folder: the one chosen in SetUp
    // is still in force afterwards.
    const QString png = orvtest::writePicture(pictures, "e.png", 30, 30, Qt::red, "png");
    XThumb thumb;
    thumb.set_file(png, 64u);
    EXPECT_EQ(XCache::get_dir().absolutePath(), QDir(cacheDir.path()).absolutePath());
}

TEST_F(ThumbCache, WorkLoadsOnceUntilReset)
{
    const QString png = orvtest::writePicture(pictures, "f.png", 30, 30, Qt::red, "png");
    // With the cache on, the load after the reset could be answered from the cache file, since the
    // overwritten picture keeps its time and so its name. Switched off, each load has to read the
    // picture itself.
    XCache::object().enable_cache(false);
    XThumb thumb;
    thumb.set_file(png, 64u);
    ASSERT_TRUE(workOnWorker(thumb));
    ASSERT_TRUE(orvtest::overwriteKeepingTime(png, QByteArray("gone")));
    // The picture is already unreadable here, so a second load would turn the thumbnail into an
    // error.
    thumb.work();
    EXPECT_TRUE(thumb.is_ready()) << "a second work does not load again";
    thumb.thumb_object()->reset_thumb();
    ASSERT_TRUE(workOnWorker(thumb));
    EXPECT_TRUE(thumb.is_error()) << "after reset_thumb the file is read again";
}

TEST_F(ThumbCache, FileReplacedBetweenSetFileAndWork)
{
    const QString png = orvtest::writePicture(pictures, "g.png", 40, 40, Qt::red, "png");
    {
        // This first thumbnail only fills the cache with the 40x40 version, so that the next one
        // starts out as cached.
        XThumb first;
        first.set_file(png, 64u);
        ASSERT_TRUE(workOnWorker(first));
    }
    XThumb thumb;
    thumb.set_file(png, 64u);
    ASSERT_TRUE(isCached(thumb));
    // Replaced before the worker gets to it: the old cache name no longer fits.
    orvtest::writePicture(pictures, "g.png", 70, 30, Qt::blue, "png");
    ASSERT_TRUE(orvtest::setModified(png, QDateTime::currentDateTime().addSecs(120)));
    ASSERT_TRUE(workOnWorker(thumb));
    EXPECT_TRUE(thumb.is_ready());
    EXPECT_EQ(thumb.get_real_size(), QSize(70, 30)) << "made from the new picture";
    // The name is worked out again here and so carries the new time. Had the worker stored the
    // 70x30 picture under the name found by set_file, this file would be missing.
    EXPECT_TRUE(cacheFiles().contains(XCache::make_cache_fileName(png, 64, ".bin")))
        << "and cached under its new name";
}

TEST_F(ThumbCache, MissingCacheFolderOnlyCostsTheCacheFile)
{
    const QString png = orvtest::writePicture(pictures, "h.png", 40, 40, Qt::red, "png");
    // Removed after SetUp has checked it, so the cache is on but points to a folder that is gone.
    // The load must succeed all the same, and the last check shows that the folder is not created
    // again.
    ASSERT_TRUE(QDir(cacheDir.path()).removeRecursively());
    XThumb thumb;
    thumb.set_file(png, 64u);
    ASSERT_TRUE(workOnWorker(thumb));
    EXPECT_TRUE(thumb.is_ready()) << "the thumbnail shows; the write is only logged";
    EXPECT_FALSE(QFileInfo::exists(cacheDir.path()));
}
