/*
 * Checks the way from a folder on disk to the files a search opens: scan_dir lists a tree into
 * files, setup_filtered_files points filteredFiles at the entries that pass a filter, and the
 * statistics it returns tell what was left out or could not be read. Listings are kept in
 * XDirInfo::cacheDir, a static cache that outlives the single test. A scan answered from it leaves
 * countFiles at 0, which is how the tests tell the two apart. A tree changed just now is not kept,
 * so tests that need a cached listing call ageFolders before they scan. Several expected values
 * are worked out by a plain second way through Qt instead of being written down.
 */
#include <orv/Platform.h>
#include <orv/XCacheDirInfo.h>
#include <orv/XDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/XFilter.h>
#include <orv/XLineReaderDA.h>

#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "Unprivileged.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unordered_set>

using orv::NotSearched;
using orv::XCacheDirInfo;
using orv::XDirInfo;
using orv::XFileFilter;
using orv::XFindStats;

namespace {

// Sorted, so that the comparison does not depend on the order of the listing. Duplicates stay in,
// so a file listed twice shows up. The sort heeds case: capitals come before small letters, and
// expected lists must be written that way.
QStringList namesOf(const std::vector<QFileInfo> &files)
{
    QStringList names;
    for (const QFileInfo &fi : files)
        names << fi.fileName();
    names.sort();
    return names;
}

// The same for pointers, which lead into the files of an XDirInfo; they hold only while that
// vector lives and is not rebuilt.
QStringList namesOf(const std::vector<const QFileInfo *> &files)
{
    QStringList names;
    for (const QFileInfo *fi : files)
        names << fi->fileName();
    names.sort();
    return names;
}

// An ASSERT in here leaves only this helper: the calling test is marked as failed but goes on.
// ReadWrite does not truncate, so the contents and the size stay as they were.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(XFileFilter, SizeTimeAndTextTests)
{
    orvtest::TestDir dir;
    const QFileInfo hundred(dir.createFile("h.bin", QByteArray(100, 'x')));
    const QFileInfo readme(dir.createFile("README", "x"));
    const QFileInfo notes(dir.createFile("Notes.TXT", "x"));

    // A filter as constructed has no test set and lets even an empty file through.
    XFileFilter pass;
    EXPECT_TRUE(pass.match(hundred));
    EXPECT_TRUE(pass.match(QFileInfo(dir.createFile("empty"))));

    struct SizeCase
    {
        XFileFilter::Area area;
        quint64 a, b;
        bool passes;
    };
    // MARK and the number 42, which no area has, set no limit on a size: the file of 100 bytes
    // passes although 1 and 2 are given as bounds.
    const SizeCase sizes[] = {
        // "<=" and ">=": the bound itself is inside.
        {XFileFilter::BEFORE, 100, 0, true},  {XFileFilter::BEFORE, 99, 0, false},
        {XFileFilter::AFTER, 100, 0, true},   {XFileFilter::AFTER, 101, 0, false},
        {XFileFilter::EQUAL, 100, 0, true},   {XFileFilter::BETWEEN, 100, 100, true},
        {XFileFilter::BETWEEN, 0, 99, false}, {XFileFilter::MARK, 1, 2, true},
        {XFileFilter::Area(42), 1, 2, true},
    };
    for (const SizeCase &c : sizes) {
        SCOPED_TRACE(XFileFilter::area_to_String(c.area).toStdString());
        XFileFilter f;
        f.sizeArea = c.area;
        f.size1 = c.a;
        f.size2 = c.b;
        EXPECT_EQ(f.match(hundred), c.passes);
    }

    // A whole second, so that a file system that stores no fractions still gives back exactly this
    // time and EQUAL can hold.
    const QDateTime when(QDate(2020, 6, 1), QTime(12, 0));
    setModified(hundred.absoluteFilePath(), when);
    // QFileInfo keeps what it has once read, and hundred was already asked for its size above. A
    // new object is needed to see the changed date.
    const QFileInfo dated(hundred.absoluteFilePath());
    const quint64 t = quint64(when.toMSecsSinceEpoch());
    struct TimeCase
    {
        XFileFilter::Area area;
        quint64 a, b;
        bool passes;
    };
    // The bounds are milliseconds, and one millisecond decides: AFTER t passes, AFTER t + 1 does
    // not.
    const TimeCase times[] = {
        {XFileFilter::BEFORE, t, 0, true},
        {XFileFilter::AFTER, t, 0, true},
        {XFileFilter::AFTER, t + 1, 0, false},
        {XFileFilter::BEFORE, t - 1, 0, false},
        {XFileFilter::EQUAL, t, 0, true},
        {XFileFilter::BETWEEN, t - 5, t + 5, true},
        {XFileFilter::BETWEEN, t + 1, t + 5, false},
    };
    for (const TimeCase &c : times) {
        SCOPED_TRACE(XFileFilter::area_to_String(c.area).toStdString());
        XFileFilter f;
        f.timeArea = c.area;
        f.time1 = c.a;
        f.time2 = c.b;
        EXPECT_EQ(f.match(dated), c.passes);
    }

    // A file from before 1970 is older than any later bound.
    const QString old = dir.createFile("old.txt", "x");
    setModified(old, QDateTime(QDate(1960, 1, 1), QTime(0, 0), Qt::UTC));
    XFileFilter after1965;
    after1965.timeArea = XFileFilter::AFTER;
    // 1965 lies before 1970 as well, so its milliseconds are negative and wrap round to a very
    // large number in the quint64. The filter still has to place 1960 before it.
    after1965.time1 =
        quint64(QDateTime(QDate(1965, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_FALSE(after1965.match(QFileInfo(old)));
    after1965.timeArea = XFileFilter::BEFORE;
    EXPECT_TRUE(after1965.match(QFileInfo(old)));

    XFileFilter text;
    // The set holds lower-case suffixes and the file's suffix is lowered before the lookup:
    // Notes.TXT passes, README has no suffix and does not.
    text.textExtensions = {QStringLiteral("txt")};
    EXPECT_FALSE(text.match(readme));
    EXPECT_TRUE(text.match(notes));
    EXPECT_TRUE(text.isTextFile(notes));
}

TEST(XFileFilter, Patterns)
{
    XFileFilter f;
    // The flag chooses the list: false for patterns a file must match, true for patterns that keep
    // it out. Blanks, commas and semicolons separate, and empty pieces fall away, so three
    // patterns remain here.
    f.setPattern(QStringLiteral(" *.cpp, *.h ;;*.txt "), false);
    EXPECT_EQ(f.patterns, (std::vector<QString> {"*.cpp", "*.h", "*.txt"}));
    // A further call adds to the list and does not replace it. Whoever wants a new set of patterns
    // has to start from an empty list.
    f.setPattern(QStringLiteral("*.md"), false);
    EXPECT_EQ(f.pattern(false), QStringLiteral("*.cpp,*.h,*.txt,*.md"));
    f.setPattern(QString(), true);
    // An empty text adds no pattern at all, so the filter does not count as having one that keeps
    // files out.
    EXPECT_FALSE(f.has_not_Pattern());

    struct Case
    {
        const char *include;
        const char *exclude;
        const char *path;
        bool passes;
    };
    // An exclude pattern wins: moc_a.cpp matches *.cpp and is refused all the same. With no
    // include pattern, any name that is not excluded passes. A pattern without a star is matched
    // at the end of the name, which is why txt takes notes.ptxt.
    const Case cases[] = {
        {"*.cpp", "*moc_*", "/src/a.cpp", true},
        {"*.cpp", "*moc_*", "/src/moc_a.cpp", false},
        {"", "*.o", "/src/a.c", true},
        {"", "*.o", "/src/a.o", false},
        {"report*", "", "/home/u/report.doc", true}, // names, not paths
        {"*test*", "", "/home/test/a.c", false}, // a folder name does not count
        {"*.txt", "", "/a/x.txt.d/n.txt", true}, // the last piece is a suffix
        {"txt", "", "/a/notes.ptxt", true},
        {"*.TXT", "", "/a/b.txt", true}, // case is ignored
        {"*/src/*.c", "", "/p/src/a.c", true}, // a pattern with '/' sees the whole path
        {"*/src/*.c", "", "/p/lib/a.c", false},
        {"*.c *.h", "", "/p/x.h", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.include << " ~" << c.exclude << " " << c.path);
        XFileFilter p;
        p.setPattern(QString::fromUtf8(c.include), false);
        p.setPattern(QString::fromUtf8(c.exclude), true);
        // The paths need not exist, since patterns compare only the text of the name or path.
        EXPECT_EQ(p.match(QFileInfo(QString::fromUtf8(c.path))), c.passes);
    }
}

TEST(XFileFilter, Texts)
{
    XFileFilter f;
    EXPECT_EQ(f.toString(), QString());
    f.setPattern(QStringLiteral("*.txt,*.md"), false);
    f.sizeArea = XFileFilter::AFTER;
    f.size1 = 1000;
    f.timeArea = XFileFilter::BETWEEN;
    f.time1 = quint64(QDateTime(QDate(2020, 1, 1), QTime(12, 0)).toMSecsSinceEpoch());
    f.time2 = quint64(QDateTime(QDate(2020, 12, 31), QTime(12, 0)).toMSecsSinceEpoch());
    // Patterns are strung together without a separator, thousands are grouped with dots, and a
    // time shows only its day, so two different bounds on one day read alike.
    EXPECT_EQ(f.toString(),
              QStringLiteral("{*.txt*.md}SIZE:{>= 1.000}TIME:{>= 2020/01/01  <= 2020/12/31}"));
    f.notPatterns = {QStringLiteral("a"), QStringLiteral("b")};
    f.sizeArea = XFileFilter::BETWEEN;
    f.size2 = 2000000;
    // time1 and time2 keep their values; the area alone decides whether the TIME part appears. In
    // the same way size1 still holds the 1000 from above.
    f.timeArea = XFileFilter::NO_AREA;
    EXPECT_EQ(f.toString(), QStringLiteral("{*.txt*.md}~{ab}SIZE:{>= 1.000 & <=2.000.000}"));

    EXPECT_EQ(XFileFilter::area_to_String_operator(XFileFilter::MARK), QStringLiteral("<.>"));
    EXPECT_EQ(XFileFilter::area_to_String(XFileFilter::Area(9)), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(XFileFilter::area_to_String_operator(XFileFilter::Area(9)),
              QStringLiteral("UNKNOWN"));

    orv::find::XFilter search;
    // A part without a test is left out together with its label, so a search with nothing set
    // gives an empty text and still counts as valid.
    EXPECT_EQ(search.toString(), QString());
    EXPECT_TRUE(search.isValid());
    search.fileFilter.setPattern(QStringLiteral("*.txt"), false);
    EXPECT_EQ(search.toString(), QStringLiteral("file: \"{*.txt}\""));
    EXPECT_FALSE(search.has_content_filter());
    ASSERT_TRUE(search.contentFilter.createSymbols(QStringLiteral("a & b"), false));
    EXPECT_TRUE(search.has_content_filter());
    EXPECT_EQ(search.toString(),
              QStringLiteral("file: \"{*.txt}\", content: \"scope:Paragraph, pattern 'a & b'\""));
}

TEST(XFileFilter, TheSummaryNamesTheBoundsItTests)
{
    orvtest::TestDir dir;
    const QDateTime when(QDate(2021, 6, 18), QTime(12, 0));
    const QString path = dir.createFile("h.bin", QByteArray(100000, 'x'));
    setModified(path, when);
    const QFileInfo file(path);
    const quint64 t = quint64(when.toMSecsSinceEpoch());

    struct Row
    {
        bool time;
        XFileFilter::Area area;
        quint64 a, b;
        const char *text;
        bool passes; // the file sits on the bound
    };
    // The file is exactly 100000 bytes long and was changed exactly at t. A bound on that very
    // value passes, and a bound one byte off on the wrong side, such as <= 99.999, does not. Text
    // and test are asked of the same filter, so the sign shown cannot drift away from the
    // comparison made.
    const Row rows[] = {
        {false, XFileFilter::BEFORE, 100000, 0, "SIZE:{<= 100.000}", true},
        {false, XFileFilter::AFTER, 100000, 0, "SIZE:{>= 100.000}", true},
        {false, XFileFilter::EQUAL, 100000, 0, "SIZE:{= 100.000}", true},
        {false, XFileFilter::BETWEEN, 100000, 200000, "SIZE:{>= 100.000 & <=200.000}", true},
        {false, XFileFilter::BEFORE, 99999, 0, "SIZE:{<= 99.999}", false},
        {false, XFileFilter::AFTER, 100001, 0, "SIZE:{>= 100.001}", false},
        {true, XFileFilter::BEFORE, t, 0, "TIME:{<= 2021/06/18}", true},
        {true, XFileFilter::AFTER, t, 0, "TIME:{>= 2021/06/18}", true},
        {true, XFileFilter::EQUAL, t, 0, "TIME:{= 2021/06/18}", true},
        {true, XFileFilter::BETWEEN, t, t, "TIME:{>= 2021/06/18  <= 2021/06/18}", true},
        {true, XFileFilter::MARK, t, 0, "TIME:{<.> 2021/06/18}", true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        // The conditionals below pick a field and not a value: each row sets either the three time
        // fields or the three size fields and leaves the others at their defaults.
        XFileFilter f;
        (r.time ? f.timeArea : f.sizeArea) = r.area;
        (r.time ? f.time1 : f.size1) = r.a;
        (r.time ? f.time2 : f.size2) = r.b;
        EXPECT_EQ(f.toString(), QString::fromUtf8(r.text));
        EXPECT_EQ(f.match(file), r.passes);
    }
}

TEST(XFileFilter, TextFilesByTheSuffixQtGives)
{
    XFileFilter f;
    f.textExtensions = {QStringLiteral("txt"),           QStringLiteral("c"),
                        QStringLiteral("bashrc"),        QStringLiteral("gz"),
                        QStringLiteral("\u00e9t\u00e9"), QStringLiteral("i\u0307x")};
    // Each name's answer must be the one of QFileInfo::suffix, lower-cased.
    const char *const names[] = {"/d/a.txt",
                                 "/d/A.TXT",
                                 "/d/a.Txt",
                                 "/d/a.c",
                                 "/d/a.C",
                                 "/d/a.cc",
                                 "/d/a",
                                 "/d/a.",
                                 "/d/.bashrc",
                                 "/d/.BASHRC",
                                 "/d/x.tar.gz",
                                 "/d.txt/readme",
                                 "/d.txt/",
                                 "a.txt",
                                 "txt",
                                 "/d/..txt",
                                 "/d/a.t xt",
                                 "/d/a.\xc3\x89T\xc3\x89",
                                 "/d/a.\xc3\xa9t\xc3\xa9",
                                 "/d/a.\xc4\xb0x",
                                 "/d/a.txt\xc2\xa0",
                                 "/d/a.tx\xef\xbd\x94"};
    for (const char *name : names) {
        const QFileInfo fi(QString::fromUtf8(name));
        SCOPED_TRACE(name);
        // The expected answer is worked out through Qt for each name. Dot files and trailing dots
        // therefore follow QFileInfo: /d/.bashrc has the suffix bashrc, while /d/a. has an empty
        // one and is no text file. A dot in a folder's name, as in /d.txt/readme, gives no suffix
        // either.
        const QString suffix = fi.suffix().toLower();
        EXPECT_EQ(f.isTextFile(fi), !suffix.isEmpty() && f.textExtensions.count(suffix) > 0);
    }
}

TEST(XCacheDirInfo, Entries)
{
    XCacheDirInfo cache;
    EXPECT_EQ(cache.countEntries(), 0u);
    EXPECT_FALSE(cache.containsKey(QStringLiteral("x")));
    EXPECT_TRUE(cache.get(QStringLiteral("x")).empty());
    cache.put(QStringLiteral("k"), {QFileInfo(QStringLiteral("/a"))});
    cache.put(QStringLiteral("k"),
              {QFileInfo(QStringLiteral("/b")), QFileInfo(QStringLiteral("/c"))});
    // One entry: the second put replaced the first, and asking for x with containsKey and get has
    // not created an entry for it.
    EXPECT_EQ(cache.countEntries(), 1u);
    EXPECT_EQ(cache.get(QStringLiteral("k")).size(), 2u);
    cache.put(QStringLiteral("empty"), {});
    // An empty list is an entry like any other. get returns an empty list for an unknown key too,
    // so only containsKey tells an empty folder from one that was never listed.
    EXPECT_TRUE(cache.containsKey(QStringLiteral("empty")));
    EXPECT_FALSE(cache.containsKey(QStringLiteral("K"))); // no normalisation

    std::vector<QFileInfo> list {QFileInfo(QStringLiteral("/d"))};
    cache.move(QStringLiteral("k"), std::move(list)); // present: nothing changes
    EXPECT_EQ(cache.get(QStringLiteral("k")).size(), 2u);
    std::vector<QFileInfo> other {QFileInfo(QStringLiteral("/e"))};
    cache.move(QStringLiteral("m"), std::move(other));
    // A key that is new takes the list over and leaves the caller's vector empty.
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(cache.get(QStringLiteral("m")).size(), 1u);

    cache.deleteEntry(QStringLiteral("absent"));
    cache.deleteEntry(QString());
    // The keys k, empty and m are left; deleting an absent or a null key changes nothing and does
    // not fail.
    EXPECT_EQ(cache.countEntries(), 3u);
    cache.deleteEntry(QStringLiteral("m"));
    EXPECT_EQ(cache.countEntries(), 2u);
    cache.clear();
    EXPECT_EQ(cache.countEntries(), 0u);
}

TEST(XDirInfo, ScanCountsAndCache)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "12345");
    dir.createFile("sub/b.cpp", "123");
    dir.createFile("sub/deeper/c.txt", "1");
    dir.createFile(".hidden.txt", "12");
    dir.createDir("emptyDir");
    // Without this the folders would count as changed just now, the first listing would not be
    // kept, and the second scan below would go to the disk again.
    ASSERT_TRUE(dir.ageFolders());

    XDirInfo info;
    info.path = dir.path();
    info.scan_dir(info.path);
    EXPECT_EQ(namesOf(info.files), (QStringList {"a.txt", "b.cpp", "c.txt"}));
    EXPECT_EQ(info.countFiles.load(), 3u);
    // sub, deeper and emptyDir; the scanned folder itself is not counted.
    EXPECT_EQ(info.countDirs.load(), 3u);
    // The visible files hold 5 + 3 + 1 = 9 bytes. The scan adds the sizes of the folders too,
    // which depend on the file system, hence a lower bound.
    EXPECT_GE(info.countBytes.load(), 9u);

    // The same path text again: from the cache, with the counters at 0.
    info.scan_dir(info.path);
    EXPECT_EQ(info.files.size(), 3u);
    EXPECT_EQ(info.countFiles.load(), 0u);
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(info.path));

    // Hidden files make another listing, never the cached one without them.
    info.setHiddenFiles(true);
    info.scan_dir(info.path);
    EXPECT_EQ(namesOf(info.files), (QStringList {".hidden.txt", "a.txt", "b.cpp", "c.txt"}));
    info.setHiddenFiles(false);
    // A file added since: the folder is listed again.
    dir.createFile("new.txt", "x");
    info.scan_dir(info.path);
    EXPECT_EQ(info.files.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 4u);
    ASSERT_TRUE(dir.ageFolders());
    // Fills the cache with both listings, with and without hidden files, so that the refresh below
    // has two to drop.
    info.setHiddenFiles(true);
    info.scan_dir(info.path);
    info.setHiddenFiles(false);
    info.scan_dir(info.path);
    // An order for a single scan: scan_dir clears the flag, and later scans may use the cache
    // again.
    info.atomicRefresh = true;
    info.scan_dir(info.path);
    EXPECT_EQ(info.files.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 4u) << "a refresh lists from disk";
    EXPECT_FALSE(info.atomicRefresh.load());
    info.setHiddenFiles(true); // the refresh dropped the listing with hidden files too
    info.scan_dir(info.path);
    // The four visible files and .hidden.txt. That countFiles is 5 and not 0 shows that this
    // listing came from disk.
    EXPECT_EQ(info.files.size(), 5u);
    EXPECT_EQ(info.countFiles.load(), 5u);
    info.setHiddenFiles(false);

    // A path that does not exist is not kept.
    const QString gone = dir.file("gone");
    info.scan_dir(gone);
    EXPECT_TRUE(info.files.empty());
    EXPECT_FALSE(XDirInfo::cacheDir.containsKey(gone));

    XDirInfo empty;
    empty.scan_dir(dir.file("emptyDir"));
    EXPECT_TRUE(empty.files.empty());
    EXPECT_EQ(empty.countDirs.load(), 0u);
    // An empty folder gives no files, just as the missing one did, but here the empty listing is a
    // true answer and is kept.
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(dir.file("emptyDir")));
}

// A folder tree listed once, when its folders were last changed long before, and changed in one
// way before it is scanned again: the listing from the cache is taken only while no entry of any
// of its folders has been added, removed or renamed, no folder replaced (the scanned one too) and
// nothing a link leads to changed; a file written to keeps its folder as it was, and the second
// scan takes the listing, whose entries then tell the size of now. A tree changed just before its
// listing cannot tell a change just after it: that listing is not kept.
TEST(XDirInfo, AListingFromTheCacheIsTakenOnlyWhileItsFoldersAreAsListed)
{
    const QStringList listed {"a.txt", "b.txt", "c.txt", "link.txt", "o.txt"};
    struct Case
    {
        const char *what;
        std::function<void(const orvtest::TestDir &)> change;
        QStringList names;
        // Where the second scan has to take its listing from; the loop reads this off countFiles,
        // which is 0 for a listing from the cache.
        bool fromCache;
        bool aged = true;
        // The listing of the changed tree is kept: no folder of it changed just now.
        bool keptAgain = false;
    };
    const auto rename = [](const orvtest::TestDir &dir, const char *from, const char *to) {
        ASSERT_TRUE(QFile::rename(dir.file(QLatin1String(from)), dir.file(QLatin1String(to))));
    };
    const Case cases[] = {
        {"nothing changed", [](const orvtest::TestDir &) {}, listed, true},
        {"a file written to",
         [](const orvtest::TestDir &dir) {
             QFile f(dir.file("tree/a.txt"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
             // The five bytes of "apple" become 205, past the limit of 100 in the size test at the
             // end of the loop. Judged by the size at the time of listing, a.txt would be missing
             // from filteredFiles.
             ASSERT_EQ(f.write(QByteArray(200, 'a')), 200);
         },
         listed, true},
        {"a file added to the scanned folder",
         [](const orvtest::TestDir &dir) { dir.createFile("tree/new.txt"); },
         {"a.txt", "b.txt", "c.txt", "link.txt", "new.txt", "o.txt"},
         false},
        {"a file added two folders down",
         [](const orvtest::TestDir &dir) { dir.createFile("tree/sub/deep/new.txt"); },
         {"a.txt", "b.txt", "c.txt", "link.txt", "new.txt", "o.txt"},
         false},
        {"a file removed",
         [](const orvtest::TestDir &dir) {
             ASSERT_TRUE(QFile::remove(dir.file("tree/sub/b.txt")));
         },
         {"a.txt", "c.txt", "link.txt", "o.txt"},
         false},
        {"a file renamed",
         [&](const orvtest::TestDir &dir) { rename(dir, "tree/sub/b.txt", "tree/sub/d.txt"); },
         {"a.txt", "c.txt", "d.txt", "link.txt", "o.txt"},
         false},
        {"a folder renamed",
         [&](const orvtest::TestDir &dir) { rename(dir, "tree/sub/deep", "tree/sub/other"); },
         listed, false},
        {"the scanned folder replaced by another of the same time",
         [&](const orvtest::TestDir &dir) {
             rename(dir, "tree", "old");
             dir.createFile("tree/a.txt");
             struct stat old;
             ASSERT_EQ(::stat(QFile::encodeName(dir.file("old")).constData(), &old), 0);
             // Gives the new folder the times of the old one, nanoseconds included, so a check of
             // the modification time alone would take it for the folder that was listed. The new
             // tree also looks long unchanged this way, which is why its own listing is kept and
             // this row sets keptAgain.
             const struct timespec times[2] = {old.st_atim, old.st_mtim};
             ASSERT_EQ(
                 ::utimensat(AT_FDCWD, QFile::encodeName(dir.file("tree")).constData(), times, 0),
                 0);
         },
         {"a.txt"},
         false,
         true,
         true},
        {"a file added where a link to a folder leads",
         [](const orvtest::TestDir &dir) { dir.createFile("out/p.txt"); },
         {"a.txt", "b.txt", "c.txt", "link.txt", "o.txt", "p.txt"},
         false},
        {"the folder a link led to in vain made",
         [](const orvtest::TestDir &dir) { dir.createFile("later/l.txt"); },
         {"a.txt", "b.txt", "c.txt", "l.txt", "link.txt", "o.txt"},
         false},
        {"the file a link leads to replaced by a folder",
         [](const orvtest::TestDir &dir) {
             // No folder inside the tree changes here, only what link.txt leads to. The name
             // link.txt then vanishes from the files, and the contents of the new folder appear in
             // its place.
             ASSERT_TRUE(QFile::remove(dir.file("file.txt")));
             dir.createFile("file.txt/in.txt");
         },
         {"a.txt", "b.txt", "c.txt", "in.txt", "o.txt"},
         false},
        {"nothing changed, but the tree was made just now", [](const orvtest::TestDir &) {}, listed,
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a tree of its own, so no change reaches the next row.
        orvtest::TestDir dir;
        dir.createFile("tree/a.txt", "apple");
        dir.createFile("tree/sub/b.txt", "banana");
        dir.createFile("tree/sub/deep/c.txt", "cherry");
        dir.createFile("out/o.txt", "orange");
        dir.createFile("file.txt", "fig");
        // Three links: to a file, to a folder outside the tree, and to a name that does not exist
        // yet. The first is listed as link.txt, the second brings in o.txt, and the third adds
        // nothing until later is made.
        ASSERT_TRUE(QFile::link(dir.file("file.txt"), dir.file("tree/link.txt")));
        ASSERT_TRUE(QFile::link(dir.file("out"), dir.file("tree/toOut")));
        ASSERT_TRUE(QFile::link(dir.file("later"), dir.file("tree/sub/toLater")));
        if (c.aged) {
            ASSERT_TRUE(dir.ageFolders());
        }
        const QString path = dir.file("tree");
        XDirInfo first;
        first.scan_dir(path);
        ASSERT_EQ(namesOf(first.files), listed);
        // True after a scan from disk. For a listing from the cache it is false, because files may
        // have been written to since, and their sizes must be asked for again.
        EXPECT_TRUE(first.sizes_of_now());
        c.change(dir);
        XDirInfo again;
        again.scan_dir(path);
        EXPECT_EQ(namesOf(again.files), c.names);
        EXPECT_EQ(again.countFiles.load() == 0, c.fromCache) << "a scan from disk counts its files";
        EXPECT_EQ(again.sizes_of_now(), !c.fromCache);
        EXPECT_EQ(XDirInfo::cacheDir.containsKey(path), c.fromCache || c.keptAgain)
            << "a listing that changed is dropped, and the new one made just after the change is "
               "not kept";
        // The size test judges by the size of now.
        XFileFilter big;
        big.sizeArea = XFileFilter::AFTER;
        big.size1 = 100;
        again.setup_filtered_files(big, false);
        QStringList bigNow;
        // A new QFileInfo for each path reads the size from disk, while the listed entry may hold
        // one it read before. Only the row that writes to a.txt finds a name here; in the others
        // the list is empty on both sides.
        for (const QFileInfo &fi : again.files)
            if (QFileInfo(fi.filePath()).size() >= 100)
                bigNow << fi.fileName();
        bigNow.sort();
        EXPECT_EQ(namesOf(again.filteredFiles), bigNow);
        // The cache is static and would carry this row's listings on into the next row and the
        // next test.
        XDirInfo::cacheDir.clear();
    }
}

// A folder of the kernel's own views gains and loses entries (processes, devices) while its time
// stays as it was: its listing is never kept, however long ago that time lies.
TEST(XDirInfo, AListingOfTheKernelsOwnFoldersIsNotKept)
{
    const QString path = QStringLiteral("/proc/sys/kernel/random");
    // A system without this folder has nothing to test here.
    if (!QFileInfo(path).isDir())
        GTEST_SKIP() << "no " << path.toStdString();
    XDirInfo info;
    info.scan_dir(path);
    // The scan has to find files, or the missing cache entry below would prove nothing.
    EXPECT_FALSE(info.files.empty());
    EXPECT_FALSE(XDirInfo::cacheDir.containsKey(path));
    XDirInfo::cacheDir.clear();
}

// Two windows searching one folder hold the same listing and ask its entries for their details
// from their threads: a listing from the cache must have entries of its own, so that a detail
// one holder looked up (here a date) is neither seen nor filled in by another.
TEST(XDirInfo, AListingFromTheCacheSharesNoDetailsWithOtherHolders)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("a.txt", "12345");
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1600000000);
    const QDateTime second = first.addSecs(3600);
    const QDateTime third = second.addSecs(3600);
    setModified(file, first);
    ASSERT_TRUE(dir.ageFolders());
    XDirInfo fromDisk;
    // Makes sure that this first listing is read from disk and then put into the cache.
    fromDisk.atomicRefresh = true;
    fromDisk.scan_dir(dir.path());
    ASSERT_EQ(fromDisk.files.size(), 1u);
    // Asking for the date makes the entry store it. Copies of a QFileInfo share their data, so a
    // cache that held plain copies would hand this stored date on to later holders.
    EXPECT_EQ(fromDisk.files[0].lastModified(), first);

    XDirInfo one;
    one.scan_dir(dir.path());
    ASSERT_EQ(one.files.size(), 1u);
    // Changing a file's date leaves its folder as listed, so the scans that follow still take the
    // listing from the cache.
    setModified(file, second);
    EXPECT_EQ(one.files[0].lastModified(), second) << "not the date the scanning holder read";

    XDirInfo other;
    other.scan_dir(dir.path());
    ASSERT_EQ(other.files.size(), 1u);
    // A second listing straight from the cache, taken while the date is still the second one.
    // Neither it nor other has been asked for a date yet.
    const std::vector<QFileInfo> got = XDirInfo::cacheDir.get(dir.path());
    ASSERT_EQ(got.size(), 1u);
    // Both listings must now read the third date from disk. Had either shared its entries with
    // one, it would answer with the second, which one has already looked up.
    setModified(file, third);
    EXPECT_EQ(other.files[0].lastModified(), third) << "not the date of the other listing";
    EXPECT_EQ(got[0].lastModified(), third);
    EXPECT_EQ(other.files[0].filePath(), fromDisk.files[0].filePath());
}

TEST(XDirInfo, LinksAndUnreadableFolders)
{
    // Root may read a folder whatever its permissions say, so the locked folder below would not be
    // locked for it.
    ASSERT_TRUE(orvtest::dropRootRights());
    orvtest::TestDir dir;
    dir.createFile("root.txt", "x");
    dir.createFile("sub/inner.txt", "x");
    dir.createFile("data/f.txt", "x");
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("sub/back"))); // a loop to the root
    ASSERT_TRUE(QFile::link(dir.file("data"), dir.file("toData"))); // a second way to a folder
    ASSERT_TRUE(QFile::link(dir.file("root.txt"), dir.file("fileLink.txt")));
    ASSERT_TRUE(QFile::link(dir.file("nowhere"), dir.file("broken.txt")));

    XDirInfo info;
    info.scan_dir(dir.path());
    // Every real folder is listed once; links to files count as files; broken links are not listed.
    EXPECT_EQ(namesOf(info.files),
              (QStringList {"f.txt", "fileLink.txt", "inner.txt", "root.txt"}));

    const QString locked = dir.createDir("locked");
    dir.createFile("locked/secret.txt", "x");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (QFileInfo(locked).isReadable()) {
        // The rights are given back before the test is left, since a folder without them cannot be
        // emptied and removed.
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "folders stay readable for this user";
    }
    XDirInfo withLocked;
    // The text of the path is the cache key. The added slash makes a key of its own, apart from
    // the listing made above.
    withLocked.scan_dir(dir.path() + QStringLiteral("/"));
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The same four names as before: secret.txt is missing, and the locked folder does not stop
    // the rest of the scan.
    EXPECT_EQ(withLocked.files.size(), 4u);
    // A listing with a gap is not kept, so the last scan of this test goes to the disk and finds
    // the folder readable.
    EXPECT_FALSE(XDirInfo::cacheDir.containsKey(dir.path() + QStringLiteral("/")));
    // The folder counts among what the search passed over, once, and a copy keeps the count.
    EXPECT_EQ(withLocked.countFoldersNotRead.load(), 1u);
    XDirInfo copy = withLocked;
    const XFindStats stats = copy.setup_filtered_files(XFileFilter(), false);
    EXPECT_EQ(stats.notSearchedCount(NotSearched::FolderUnreadable), 1u);
    EXPECT_EQ(stats.notSearchedToString(), QStringLiteral("not searched:1 (FolderUnreadable:1)"));
    withLocked.scan_dir(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(withLocked.countFoldersNotRead.load(), 0u) << "readable again: a new scan, no count";
}

// The folders the file tree leaves out ("Filter main directories") are not entered by a scan
// that is given them, neither by their path nor through a link that leads to or into one; each is
// counted, and the listing cache keeps a listing made with one set apart from one made with
// another, with its count.
TEST(XDirInfo, FoldersLeftOutAreNotEnteredAndCounted)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "apple");
    dir.createFile("skip/inner.txt", "apple");
    dir.createFile("skip/deep/d.txt", "apple");
    dir.createFile("keep/k.txt", "apple");
    ASSERT_TRUE(QFile::link(dir.file("skip"), dir.file("toSkip")));
    ASSERT_TRUE(QFile::link(dir.file("skip/deep"), dir.file("intoSkip")));
    // The last two rows expect their listing from the cache, and a tree made just now would not be
    // kept there.
    ASSERT_TRUE(dir.ageFolders());
    const QString path = QFileInfo(dir.path()).absoluteFilePath();
    const QStringList all {"a.txt", "d.txt", "inner.txt", "k.txt"};
    struct Case
    {
        const char *what;
        QStringList leftOut; // below the tree
        QStringList files;
        // Counts the places where the scan stopped, not the folders below them. With skip left
        // out, skip/deep is not counted as a folder of its own, because skip is never entered; the
        // third count comes from the link intoSkip.
        quint32 count;
        bool fromCache;
    };
    const Case cases[] = {
        // The filter off: as before, each real folder once.
        {"nothing left out", {}, all, 0, false},
        // The folder, the link to it and the link into it.
        {"a folder with links to and into it", {"skip"}, {"a.txt", "k.txt"}, 3, false},
        {"a folder without links", {"keep"}, {"a.txt", "d.txt", "inner.txt"}, 1, false},
        {"a folder the tree does not hold", {"nowhere"}, all, 0, false},
        // Each pass takes the listing of its own set from the cache, with its count.
        {"nothing left out, again", {}, all, 0, true},
        {"the folder with links, again", {"skip"}, {"a.txt", "k.txt"}, 3, true},
    };
    // The order of the rows matters: the last two find the listings that the first two left in the
    // cache. A new row must not change the tree.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        XDirInfo info;
        info.path = path;
        for (const QString &name : c.leftOut)
            info.leftOutFolders.insert(QFileInfo(dir.file(name)));
        info.scan_dir(info.path);
        EXPECT_EQ(namesOf(info.files), c.files);
        EXPECT_EQ(info.countFiles.load() == 0, c.fromCache) << "a scan from disk counts its files";
        EXPECT_EQ(info.countFoldersLeftOut.load(), c.count);
        const XFindStats stats = info.setup_filtered_files(XFileFilter(), false);
        EXPECT_EQ(stats.foldersLeftOut.load(), quint64(c.count));
        EXPECT_EQ(stats.notSearchedTotal(), 0u) << "a folder left out is not a fault";
        const XDirInfo copy = info;
        EXPECT_EQ(copy.countFoldersLeftOut.load(), c.count);
    }
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(path)) << "the listing without a set keeps its key";

    // A refresh drops the listings of every set: a new file is seen with the set too.
    dir.createFile("keep/new.txt", "apple");
    XDirInfo refreshed;
    refreshed.atomicRefresh = true;
    refreshed.scan_dir(path);
    // The four files from before and new.txt, as this scan has no folders to leave out.
    EXPECT_EQ(refreshed.files.size(), 5u);
    XDirInfo withSet;
    withSet.leftOutFolders.insert(QFileInfo(dir.file("skip")));
    withSet.scan_dir(path);
    EXPECT_EQ(namesOf(withSet.files), (QStringList {"a.txt", "k.txt", "new.txt"}));
    EXPECT_EQ(withSet.countFoldersLeftOut.load(), 3u);

    // A folder named by where it really is, reached through a link to the folder above it.
    orvtest::TestDir outside;
    outside.createFile("inner/o.txt", "apple");
    outside.createFile("other/p.txt", "apple");
    orvtest::TestDir linking;
    ASSERT_TRUE(QFile::link(outside.path(), linking.file("toOutside")));
    XDirInfo throughLink;
    throughLink.leftOutFolders.insert(
        QFileInfo(QFileInfo(outside.file("inner")).canonicalFilePath()));
    throughLink.scan_dir(QFileInfo(linking.path()).absoluteFilePath());
    // p.txt comes through the same link, so the link to the outer folder is still followed and
    // only inner behind it is held back.
    EXPECT_EQ(namesOf(throughLink.files), QStringList {"p.txt"});
    EXPECT_EQ(throughLink.countFoldersLeftOut.load(), 1u);
}

namespace {

// Writes a file under a name of raw bytes; false when the file system refuses the name.
bool writeRaw(const QByteArray &path, const QByteArray &contents)
{
    // The path goes to the C library as bytes. A detour through QString could change a name that
    // is not valid UTF-8.
    std::FILE *f = std::fopen(path.constData(), "w");
    if (!f)
        return false;
    const bool written =
        std::fwrite(contents.constData(), 1, size_t(contents.size()), f) == size_t(contents.size());
    // The file is closed first, whether or not the write was complete, and a failed close counts
    // as a failed write because buffered bytes may be lost in it.
    return std::fclose(f) == 0 && written;
}

// The paths, as the file system's bytes, of the filtered files whose contents hold the term.
QList<QByteArray> searched(const XDirInfo &info, const QString &term)
{
    orv::find::XContentFilter filter;
    // An EXPECT, because ASSERT returns without a value and cannot stand in a function that
    // returns a list.
    EXPECT_TRUE(filter.createSymbols(term, false));
    QList<QByteArray> hits;
    for (const QFileInfo *fi : info.filteredFiles) {
        orv::XLineReaderDA reader;
        if (!reader.openFile(fi->absoluteFilePath(), 0x10000, true))
            continue;
        // One compiled filter serves all the files, so the cursor must be put back on the first
        // symbol before each search.
        filter.seekHome();
        if (filter.find(0, reader).isValid())
            hits << QFile::encodeName(fi->absoluteFilePath());
    }
    // Sorted by bytes, so a caller has to write its expected paths in byte order.
    std::sort(hits.begin(), hits.end());
    return hits;
}

} // namespace

TEST(XDirInfo, NamesThatAreNotUtf8)
{
    orvtest::TestDir dir;
    const QByteArray top = QFile::encodeName(dir.path());
    dir.createFile("plain.txt", "needle");
    ASSERT_TRUE(writeRaw(top + "/a\xff.txt", "needle"));
    ASSERT_EQ(::mkdir((top + "/d\xfe").constData(), 0700), 0);
    // The bytes \xff and \xfe never occur in UTF-8, and \xe9 would need continuation bytes after
    // it. In the literals a hex escape runs on as long as hex digits follow; here a dot or a slash
    // ends it.
    ASSERT_TRUE(writeRaw(top + "/d\xfe/b\xe9.txt", "a needle"));
    XFileFilter txt;
    txt.setPattern(QStringLiteral("*.txt"), false);

    // Carried: scanned, filtered, searched and opened again by the same bytes.
    XDirInfo info;
    info.scan_dir(dir.path());
    orv::XFindStats stats = info.setup_filtered_files(txt, false);
    EXPECT_EQ(stats.filesMatched.load(), 3u);
    EXPECT_EQ(stats.notSearchedTotal(), 0u);
    EXPECT_EQ(
        searched(info, QStringLiteral("needle")),
        (QList<QByteArray> {top + "/a\xff.txt", top + "/d\xfe/b\xe9.txt", top + "/plain.txt"}));

    // Not carried: left out of the listing, but counted and reported, and the listing not kept.
    orvtest::LogCapture capture;
    ASSERT_FALSE(orv::setCarryingRawFileNames(false));
    XDirInfo without;
    // Without the refresh, a listing made while raw names were carried could be taken.
    without.atomicRefresh = true;
    without.scan_dir(dir.path());
    stats = without.setup_filtered_files(txt, false);
    // The switch is not a setting of one XDirInfo, so it is turned back before the first check.
    // Left off, it would change what later scans list.
    ASSERT_TRUE(orv::setCarryingRawFileNames(true));
    const std::vector<std::string> logged =
        capture.stop(QStringLiteral("XDirInfo::scan_dir, name"));
    EXPECT_EQ(namesOf(without.files), (QStringList {"plain.txt"}));
    // The file a\xff.txt and the folder d\xfe. The file inside that folder is not counted for
    // itself, since the folder is never entered.
    EXPECT_EQ(stats.notSearchedCount(orv::NotSearched::NameNotCarried), 2u);
    EXPECT_EQ(stats.notSearchedToString(), QStringLiteral("not searched:2 (NameNotCarried:2)"));
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_FALSE(XDirInfo::cacheDir.containsKey(dir.path()));
}

TEST(XDirInfo, FilesNotSearchedAreCountedByReason)
{
    ASSERT_TRUE(orvtest::dropRootRights());
    orvtest::TestDir dir;
    dir.createFile("ok.txt", "xy");
    dir.createFile("gone.txt", "xy");
    const QString locked = dir.createFile("locked.txt", "xy");
    // The expression below repeats a group that itself repeats, so 40 times a without a b after it
    // can be split up in a huge number of ways. The matcher gives up before it gets to xy. The
    // file counts as MatcherFailed and not as a hit, although it holds the second alternative.
    dir.createFile("hard.txt", QByteArray(40, 'a') + " xy");
    XDirInfo info;
    info.scan_dir(dir.path());
    XFindStats stats = info.setup_filtered_files(XFileFilter(), false);
    // Removed and locked only after the filtering: both files are still in filteredFiles and fail
    // when they are opened.
    ASSERT_TRUE(QFile::remove(dir.file("gone.txt")));
    QFile::setPermissions(locked, QFileDevice::Permissions());

    // The search threads' way with each file: open it, search it, count what went wrong.
    orvtest::LogCapture capture;
    orv::find::XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols(QStringLiteral("(a+)+b|xy"), true));
    quint64 matched = 0;
    for (const QFileInfo *fi : info.filteredFiles) {
        orv::XLineReaderDA reader;
        if (!reader.openFile(fi->absoluteFilePath(), 0x10000, true)) {
            // The reader says why it could not open the file. There is nothing to search then, so
            // the loop goes on to the next one.
            stats.countNotSearched(reader.openFailure());
            continue;
        }
        filter.seekHome();
        matched += filter.find(0, reader).isValid() ? 1 : 0;
        // Asked after each search, the good one too. For ok.txt this must add nothing: four files
        // are tried and the total below is 3.
        stats.countNotSearched(filter.notSearched());
    }
    capture.stop();
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The rights are back by now, so it is the count that decides: if no file was unreadable, the
    // permissions did not bind this user and the numbers below cannot hold.
    if (QFileInfo(locked).isReadable() && stats.notSearchedCount(NotSearched::Unreadable) == 0)
        GTEST_SKIP() << "files stay readable for this user";
    EXPECT_EQ(matched, 1u);
    EXPECT_EQ(stats.notSearchedTotal(), 3u);
    EXPECT_EQ(stats.notSearchedToString(),
              QStringLiteral("not searched:3 (Unreadable:1, Vanished:1, MatcherFailed:1)"));
    const XFindStats copy = stats;
    EXPECT_EQ(copy.notSearchedCount(NotSearched::Vanished), 1u);
    stats.reset();
    EXPECT_EQ(stats.notSearchedToString(), QStringLiteral("not searched:0"));
    EXPECT_EQ(orv::notSearchedToString(NotSearched(9)), QStringLiteral("unknown"));
}

TEST(XDirInfo, FilteringViewsAndCopies)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "12345");
    dir.createFile("b.cpp", "123");
    dir.createFile("c.TXT", "1");
    XDirInfo info;
    info.scan_dir(dir.path());

    // The second argument asks for filteredFiles in shuffled order; the counts do not depend on
    // it.
    const orv::XFindStats all = info.setup_filtered_files(XFileFilter(), true);
    EXPECT_EQ(all.filesTotal.load(), 3u);
    EXPECT_EQ(all.filesMatched.load(), 3u);
    EXPECT_EQ(all.bytes.load(), 9u);

    XFileFilter none;
    none.sizeArea = XFileFilter::AFTER;
    none.size1 = 1000;
    const orv::XFindStats rejected = info.setup_filtered_files(none, false);
    EXPECT_EQ(rejected.filesMatched.load(), 0u);
    // bytes covers the whole listing and not the matches: 5 + 3 + 1 = 9, although no file passed.
    EXPECT_EQ(rejected.bytes.load(), 9u);

    XFileFilter txt;
    txt.setPattern(QStringLiteral("*.txt"), false);
    info.setup_filtered_files(txt, true);
    EXPECT_EQ(namesOf(info.filteredFiles), (QStringList {"a.txt", "c.TXT"}));
    const orv::ArrayView<const QFileInfo *> view = info.get_view_filtered_files();
    EXPECT_EQ(view.size(), 2u);

    info.textExtensions = {QStringLiteral("txt")};
    info.setupTextFiles();
    // Called twice on purpose: the counts must start at 0 again each time and not add up to 4
    // files and 12 bytes.
    info.setupTextFiles();
    EXPECT_EQ(info.countTextFiles.load(), 2u);
    EXPECT_EQ(info.countTextBytes.load(), 6u);
    EXPECT_TRUE(info.isTextFile(QStringLiteral("/x/y.TXT")));
    EXPECT_FALSE(info.isTextFile(QStringLiteral("/x/y")));

    // filteredFiles holds pointers into files. A member-wise copy would still point into the
    // source's vector, which is gone after the delete, so the copy has to aim its pointers at its
    // own entries; the loop below checks each address.
    XDirInfo *source = new XDirInfo(info);
    XDirInfo copy(*source);
    delete source;
    EXPECT_EQ(namesOf(copy.filteredFiles), (QStringList {"a.txt", "c.TXT"}));
    for (const QFileInfo *fi : copy.filteredFiles)
        EXPECT_TRUE(fi >= copy.files.data() && fi < copy.files.data() + copy.files.size());
    EXPECT_EQ(copy.countTextFiles.load(), 2u);

    orv::XFindStats stats;
    EXPECT_EQ(stats.toString(),
              QStringLiteral("files total:0, files :0, lines :0, bytes :0.00 KB, hits :0"));
}

// What "text files only" keeps out is counted apart: the files that pass every other test.
TEST(XDirInfo, FilesOnlyTheTextTestLeavesOutAreCounted)
{
    orvtest::TestDir dir;
    dir.createFile("main.c", "int x;");
    dir.createFile("Makefile", "all:");
    dir.createFile("sub/Kconfig", QByteArray(500, 'x'));
    dir.createFile("sub/entry.S", "nop");
    dir.createFile("sub/notes.TXT", QByteArray(500, 'x'));
    XDirInfo info;
    info.atomicRefresh = true;
    info.scan_dir(dir.path());
    struct Row
    {
        const char *what;
        bool text;
        const char *include;
        quint64 bigger; // 0: no size test
        QStringList searched;
        quint64 leftOut;
    };
    // With the patterns K*, M* and *.c, the names Kconfig, Makefile and main.c pass; the text test
    // then takes out the first two, so 2 are counted, and entry.S is not, as the patterns already
    // refused it. With a size of at least 100 only Kconfig and notes.TXT remain, and Kconfig alone
    // is counted.
    const Row rows[] = {
        {"no text test: nothing left out",
         false,
         "",
         0,
         {"Kconfig", "Makefile", "entry.S", "main.c", "notes.TXT"},
         0},
        {"every file without a text suffix", true, "", 0, {"main.c", "notes.TXT"}, 3},
        {"a file the patterns keep out is not the text test's",
         true,
         "K*,M*,*.c",
         0,
         {"main.c"},
         2},
        {"nor one the size test keeps out", true, "", 100, {"notes.TXT"}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        XFileFilter filter;
        if (row.text)
            filter.textExtensions = {QStringLiteral("txt"), QStringLiteral("c")};
        filter.setPattern(QString::fromLatin1(row.include), false);
        if (row.bigger) {
            filter.sizeArea = XFileFilter::AFTER;
            filter.size1 = row.bigger;
        }
        const XFindStats stats = info.setup_filtered_files(filter, true);
        EXPECT_EQ(namesOf(info.filteredFiles), row.searched);
        EXPECT_EQ(stats.leftOutNotText.load(), row.leftOut);
        EXPECT_EQ(XFindStats(stats).leftOutNotText.load(), row.leftOut) << "copied along";
    }
    XFindStats stats = info.setup_filtered_files(XFileFilter(), false);
    stats.leftOutNotText = 7;
    stats.reset();
    EXPECT_EQ(stats.leftOutNotText.load(), 0u);
}

TEST(XDirInfo, FilteredSizesAreWhatTheScanFoundForRegularFiles)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "12345");
    dir.createFile("sub/b.cpp", QByteArray(3000, 'x'));
    dir.createFile("sub/empty.txt");
    ASSERT_TRUE(QFile::link(dir.file("sub/b.cpp"), dir.file("link.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("sub/pipe")).constData(), 0600), 0);
    // Pipes themselves are not listed; a link to one is, as no regular file.
    ASSERT_TRUE(QFile::link(dir.file("sub/pipe"), dir.file("pipe.txt")));
    ASSERT_TRUE(dir.ageFolders());
    // The sizes as a new lookup of each path gives them, in the order of filteredFiles. isFile
    // follows links, so link.txt has the 3000 bytes of its target. An entry that leads to
    // something other than a regular file gets -1, which keeps it apart from an empty file with 0.
    const auto expected = [](const XDirInfo &info) {
        std::vector<qint64> sizes;
        for (const QFileInfo *fi : info.filteredFiles) {
            const QFileInfo now(fi->absoluteFilePath());
            sizes.push_back(now.isFile() ? now.size() : -1);
        }
        return sizes;
    };
    struct Row
    {
        const char *what;
        const char *pattern;
        size_t files;
    };
    // The five are a.txt, b.cpp, empty.txt and the links link.txt and pipe.txt; *.txt leaves out
    // only b.cpp.
    const Row rows[] = {
        {"every file", "", 5},
        {"text names", "*.txt", 4},
        {"no file", "*.none", 0},
    };
    XDirInfo info;
    // Set once, outside the loop: the first scan uses the flag up, so the second pass is free to
    // take the cache.
    info.atomicRefresh = true;
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass takes the listing from the cache.
        info.scan_dir(dir.path());
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.what) + (pass ? ", from the cache" : ", from disk"));
            XFileFilter filter;
            filter.setPattern(QString::fromLatin1(row.pattern), false);
            const XFindStats stats = info.setup_filtered_files(filter, true);
            ASSERT_EQ(info.filteredFiles.size(), row.files);
            // Sizes and files go together by index. filteredFiles was shuffled just before, so the
            // sizes must have been put in the same order.
            EXPECT_EQ(info.filtered_sizes(), expected(info));
            // The same files in the order of the list, where a folder's files lie together.
            std::vector<qint64> sizes;
            const std::vector<const QFileInfo *> inOrder = info.filtered_in_list_order(sizes);
            EXPECT_EQ(namesOf(inOrder), namesOf(info.filteredFiles));
            // The pointers lead into one vector, so rising addresses are the order of the list.
            EXPECT_TRUE(std::is_sorted(inOrder.begin(), inOrder.end()));
            ASSERT_EQ(sizes.size(), inOrder.size());
            for (size_t i = 0; i < inOrder.size(); ++i) {
                const QFileInfo now(inOrder[i]->absoluteFilePath());
                EXPECT_EQ(sizes[i], now.isFile() ? now.size() : -1)
                    << inOrder[i]->fileName().toStdString();
            }
            const XDirInfo copy(info);
            EXPECT_EQ(copy.filtered_sizes(), expected(copy));
            // The link to the pipe counts no bytes, as before.
            EXPECT_EQ(stats.bytes.load(), 5u + 3000u + 0u + 3000u);
        }
    }
    XDirInfo fresh;
    fresh.atomicRefresh = true;
    fresh.scan_dir(dir.path());
    // The scan's own count includes the size of each folder it meets. sub is the only one here and
    // is taken off; a.txt, b.cpp, empty.txt and link.txt remain.
    EXPECT_EQ(fresh.countBytes.load() - quint64(QFileInfo(dir.file("sub")).size()),
              5u + 3000u + 0u + 3000u);
}

TEST(XDirInfo, ALargeListIsFilteredAsOneByOne)
{
    // Entries only: name and text tests ask nothing of the file system.
    XDirInfo info;
    // Entry 1 becomes /d1/f1.C, and entry 3 becomes /d3/f3. with a bare dot and no suffix. C and
    // Txt are text files only if the suffix is lowered first.
    const char *const suffixes[] = {"txt", "C", "o", "", "Txt", "md"};
    // Enough for two slices of the threaded test.
    for (int i = 0; i < 34000; ++i)
        info.files.emplace_back(
            QStringLiteral("/d%1/f%2.%3").arg(i % 97).arg(i).arg(QLatin1String(suffixes[i % 6])));
    struct Row
    {
        const char *what;
        const char *include;
        const char *exclude;
        bool text;
    };
    const Row rows[] = {
        {"every file", "", "", false},
        {"text files", "", "", true},
        {"names", "f1*,*.o", "*7.o", false},
        {"names and text files", "*2*", "", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        XFileFilter filter;
        filter.setPattern(QString::fromLatin1(row.include), false);
        filter.setPattern(QString::fromLatin1(row.exclude), true);
        if (row.text)
            filter.textExtensions = {QStringLiteral("txt"), QStringLiteral("c")};
        std::vector<const QFileInfo *> expected;
        quint64 notText = 0;
        // The plain way: one entry after the other, with the text question asked only for entries
        // that did not match. expected keeps pointers into info.files, so that vector must not
        // grow from here on.
        for (const QFileInfo &fi : info.files) {
            if (filter.match(fi))
                expected.push_back(&fi);
            else if (filter.leftOutAsNotText(fi))
                ++notText;
        }
        const XFindStats stats = info.setup_filtered_files(filter, false);
        // Not shuffled, the result must be in the order of files, even where the work was split
        // into slices.
        EXPECT_EQ(info.filteredFiles, expected);
        EXPECT_EQ(stats.filesMatched.load(), expected.size());
        EXPECT_EQ(stats.leftOutNotText.load(), notText);
        // Makes sure that the rows with a text test really leave files out, and that the others
        // count none.
        EXPECT_EQ(notText > 0, row.text);
        // Shuffled, the view holds the same entries.
        info.setup_filtered_files(filter, true);
        std::vector<const QFileInfo *> shuffled = info.filteredFiles;
        std::sort(shuffled.begin(), shuffled.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shuffled, expected);
    }
}

TEST(XDirInfo, StaticListings)
{
    orvtest::TestDir dir;
    dir.createFile("b.txt", "1");
    dir.createFile("A.txt", "123");
    dir.createFile("c.txt", "12");
    dir.createFile("sub/inner", "12345");
    // Unlike namesOf this does not sort, because the order is what is tested.
    const auto names = [](const std::vector<QFileInfo> &files) {
        QStringList out;
        for (const QFileInfo &fi : files)
            out << fi.fileName();
        return out;
    };
    EXPECT_EQ(
        names(XDirInfo::get_files_only(dir.path(), XDirInfo::SORT_NAME, XDirInfo::SORT_ASCENDING)),
        (QStringList {"A.txt", "b.txt", "c.txt"}));
    // By size, largest first: 3, 2 and 1 bytes.
    EXPECT_EQ(
        names(XDirInfo::get_files_only(dir.path(), XDirInfo::SORT_SIZE, XDirInfo::SORT_DESCENDING)),
        (QStringList {"A.txt", "c.txt", "b.txt"}));
    // Folders come before files, though by name sub would be last.
    EXPECT_EQ(names(XDirInfo::get_flat_directory_info(dir.path())).first(), QStringLiteral("sub"));
    // The files of the folder alone hold 1 + 3 + 2 = 6 bytes; with sub/inner it is 11. Folders add
    // nothing of their own here, unlike in a scan's countBytes.
    EXPECT_EQ(XDirInfo::count_bytes(dir.path(), false), 6);
    EXPECT_EQ(XDirInfo::count_bytes(dir.path(), true), 11);
    // -1 tells a missing folder from an empty one, which gives 0.
    EXPECT_EQ(XDirInfo::count_bytes(dir.file("missing"), true), -1);
    EXPECT_EQ(XDirInfo::count_bytes(dir.createDir("none"), true), 0);
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("sub/loop")));
    EXPECT_EQ(XDirInfo::count_bytes(dir.path(), true), 11); // a loop is counted once
}

namespace {

// The scan as Qt's folder listing gives it in the file system's order: every real folder of the
// tree, depth first, then links to folders not yet listed where they stand; sizes as Qt reports
// them.
struct QtListing
{
    QStringList files;
    quint64 dirs = 0;
    quint64 bytes = 0;
};

QFileInfoList unsorted(const QString &path, QDir::Filters flags)
{
    QDir dir(path);
    // QDir sorts by name unless told otherwise, and the order of the file system is what the scan
    // is compared with.
    dir.setSorting(QDir::Unsorted);
    return dir.entryInfoList(flags);
}

// Notes the real folders of a tree before any link is judged. A link met early that leads to a
// folder of the same tree is then not followed, and the folder is listed at its own place. insert
// tells whether the path is new, so a folder noted before is not entered again.
void realFolders(const QString &path, QDir::Filters flags, std::unordered_set<QString> &seen)
{
    for (const QFileInfo &fi : unsorted(path, flags))
        if (fi.isDir() && !fi.isSymLink() && seen.insert(fi.canonicalFilePath()).second)
            realFolders(fi.absoluteFilePath(), flags, seen);
}

// Lists one folder and goes down into its subfolders at the spot where they stand. top is true for
// the scanned folder and for a folder reached through a link: there the real folders below are
// noted in seen first. Below such a start they are noted already, so a real folder is entered
// without asking seen, while a link is followed only if its target is new. Folders add their own
// size to bytes, as they do in the scan.
void listAsQt(const QString &path, QDir::Filters flags, std::unordered_set<QString> &seen,
              QtListing &out, bool top)
{
    if (top)
        realFolders(path, flags, seen);
    for (const QFileInfo &fi : unsorted(path, flags)) {
        if (!fi.isDir()) {
            out.files << fi.absoluteFilePath();
            out.bytes += quint64(fi.size());
        } else if (!fi.isSymLink()) {
            ++out.dirs;
            out.bytes += quint64(fi.size());
            listAsQt(fi.absoluteFilePath(), flags, seen, out, false);
        } else if (seen.insert(fi.canonicalFilePath()).second) {
            ++out.dirs;
            out.bytes += quint64(fi.size());
            listAsQt(fi.absoluteFilePath(), flags, seen, out, true);
        }
    }
}

} // namespace

TEST(XDirInfo, ListsWhatQtListsInTheSameOrder)
{
    orvtest::TestDir outside;
    outside.createFile("o1.txt", "outside");
    outside.createFile("deep/o2.txt", "deeper");
    orvtest::TestDir dir;
    // File i holds i bytes, so f0 is empty. Forty names in one folder leave room for the file
    // system's order to differ from the order of the names.
    for (int i = 0; i < 40; ++i)
        dir.createFile(QStringLiteral("many/f%1.txt").arg(i), QByteArray(i, 'x'));
    dir.createFile("a.txt", "12345");
    dir.createFile("sub/b.cpp", "123");
    dir.createFile("sub/deeper/c.txt", "1");
    dir.createFile(".hidden.txt", "12");
    dir.createFile(".hiddenDir/d.txt", "1234");
    dir.createFile("empty.txt");
    dir.createDir("emptyDir");
    const QByteArray top = QFile::encodeName(dir.path());
    // From here on come the awkward entries: a raw name, a broken link, a loop, a link out of the
    // tree and a pipe. What becomes of each is not written down here; the listing through Qt
    // decides it.
    ASSERT_TRUE(writeRaw(top + "/raw\xff.txt", "raw"));
    ASSERT_TRUE(QFile::link(dir.file("a.txt"), dir.file("sub/toA.txt")));
    ASSERT_TRUE(QFile::link(dir.file("nowhere"), dir.file("broken.txt")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("sub/deeper/loop")));
    ASSERT_TRUE(QFile::link(outside.path(), dir.file("sub/outside")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.file("pipe"), dir.file("toPipe")));

    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "with hidden entries" : "without hidden entries");
        QDir::Filters flags = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
        if (hidden)
            flags |= QDir::Hidden;
        // Starts with the scanned folder itself, or the loop link would list the whole tree a
        // second time.
        std::unordered_set<QString> seen {QFileInfo(dir.path()).canonicalFilePath()};
        QtListing expected;
        listAsQt(dir.path(), flags, seen, expected, true);

        XDirInfo info;
        info.setHiddenFiles(hidden);
        // Counts are compared below, and a listing from the cache would leave them at 0.
        info.atomicRefresh = true;
        info.scan_dir(dir.path());
        QStringList listed;
        for (const QFileInfo &fi : info.files)
            listed << fi.absoluteFilePath();
        // Both lists stay unsorted: a right set of files in another order fails.
        EXPECT_EQ(listed, expected.files);
        EXPECT_EQ(info.countFiles.load(), quint32(expected.files.size()));
        EXPECT_EQ(info.countDirs.load(), expected.dirs);
        EXPECT_EQ(info.countBytes.load(), expected.bytes);
        // This count covers files only, in contrast to countBytes above, which includes the
        // folders.
        const XFindStats stats = info.setup_filtered_files(XFileFilter(), false);
        quint64 fileBytes = 0;
        // A negative size would turn into a huge number in the cast, so it counts as 0.
        for (const QFileInfo &fi : info.files)
            fileBytes += quint64(qMax<qint64>(0, fi.size()));
        EXPECT_EQ(stats.bytes.load(), fileBytes);
    }
}
