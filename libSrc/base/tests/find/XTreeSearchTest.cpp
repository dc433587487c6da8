/*
 * Searches one folder tree in two ways and requires the same result from both. A plain loop over a
 * scanned listing gives the reference, XTreeSearch does the same work on one or four threads, and
 * both fill an Outcome that is then compared field by field. The first test does this for several
 * queries and name filters over a tree with links, a pipe, a hidden file and an undecodable name.
 * The second pins the counts and log lines for entries that are no regular files.
 */
#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/XLineReaderDA.h>
#include <orv/XTreeSearch.h>

#include "LogRecorder.h"
#include "MarksText.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using orv::XDirInfo;
using orv::XFileFilter;
using orv::XFindStats;
using orv::find::XContentFilter;
using orv::find::XTreeSearch;

namespace {

// What a search found: per file (as the file system's bytes) the text of its marks.
using Found = std::map<QByteArray, QString>;

// What either way of searching yields, reduced to values that can be compared with ==.
struct Outcome
{
    Found found;
    XFindStats stats;
    // Taken from the listing before the name filter, in its order, so a difference in order counts
    // as a difference.
    QStringList listed;
};

// The application's way: scan, filter, then each file after the other, counting what is no
// regular file and skipping what is empty.
Outcome oneAfterTheOther(const QString &path, const XFileFilter &names, const XContentFilter &query)
{
    // The reference: a simple sequential version whose counts and hits the tree search has to
    // reproduce.
    Outcome o;
    XDirInfo dir;
    dir.atomicRefresh = true;
    dir.scan_dir(path);
    // These statistics are the starting point; the loop below adds lines, hits and what was not
    // searched to them.
    o.stats = dir.setup_filtered_files(names, false);
    // A copy, because the search works on the filter object while the caller's query is const and
    // serves further runs.
    XContentFilter filter = query;
    for (const QFileInfo *fi : dir.filteredFiles) {
        // QFileInfo follows links, so a link to a regular file passes here, while links to a
        // device or pipe and links in a loop do not.
        if (!fi->isFile()) {
            o.stats.countNotSearched(orv::notSearchedEntry(*fi, "one after the other"));
            continue;
        }
        if (fi->size() == 0)
            continue;
        orv::XLineReaderDA reader;
        if (!reader.openFile(fi->absoluteFilePath(), 0x10000, true)) {
            o.stats.countNotSearched(reader.openFailure());
            continue;
        }
        // One filter object goes through the whole list, so it is sent home for each file and does
        // not go on from the last one.
        filter.seekHome();
        const orv::find::XRamLayer layer = filter.find(0, reader);
        filter.seekHome();
        o.stats.countNotSearched(filter.notSearched());
        o.stats.lines += reader.countLines();
        // A file without hits gets no entry at all, so an empty map means that nothing was found
        // anywhere.
        if (layer.isValid()) {
            o.stats.hits += layer.size();
            o.found[QFile::encodeName(fi->absoluteFilePath())] = orvtest::marksOf(layer);
        }
    }
    for (const QFileInfo &fi : dir.files)
        o.listed << fi.absoluteFilePath();
    return o;
}

// Only the path is set here; run() itself fills the listing, which is why dir.files is read after
// it. With refresh false the listing may come from the cache.
Outcome together(const QString &path, const XFileFilter &names, const XContentFilter &query,
                 int threads, bool refresh)
{
    Outcome o;
    XDirInfo dir;
    dir.atomicRefresh = refresh;
    dir.path = path;
    XTreeSearch search(query, threads);
    o.stats = search.run(dir, names, true);
    for (const orv::find::XTreeHit &hit : search.hits())
        o.found[QFile::encodeName(hit.file.absoluteFilePath())] = orvtest::marksOf(hit.layer);
    for (const QFileInfo &fi : dir.files)
        o.listed << fi.absoluteFilePath();
    return o;
}

// Uses EXPECT throughout, so one run reports each field that differs; the callers' SCOPED_TRACE
// tells which run it was.
void expectSame(const Outcome &a, const Outcome &b)
{
    EXPECT_EQ(a.found, b.found);
    EXPECT_EQ(a.listed, b.listed);
    EXPECT_EQ(a.stats.filesTotal.load(), b.stats.filesTotal.load());
    EXPECT_EQ(a.stats.filesMatched.load(), b.stats.filesMatched.load());
    EXPECT_EQ(a.stats.bytes.load(), b.stats.bytes.load());
    EXPECT_EQ(a.stats.lines.load(), b.stats.lines.load());
    EXPECT_EQ(a.stats.hits.load(), b.stats.hits.load());
    EXPECT_EQ(a.stats.notSearchedToString(), b.stats.notSearchedToString());
}

} // namespace

TEST(XTreeSearch, FindsWhatTheFilesFindOneAfterTheOther)
{
    orvtest::TestDir dir;
    // More files in one folder than are handed out at once.
    for (int i = 0; i < 150; ++i)
        dir.createFile(QStringLiteral("big/f%1.txt").arg(i),
                       i % 7 == 0 ? QByteArray("a needle\nand a pin\n") : QByteArray("hay\n"));
    // Both terms, but on different lines: the query "needle & pin" needs file scope to match here.
    // The last line has no line end.
    dir.createFile("a.txt", "needle in a.txt\r\npin");
    dir.createFile("sub/b.cpp", "int needle = 1;\n");
    // The match starts at byte 70000, beyond the 0x10000 that openFile is given in the reference.
    dir.createFile("sub/deeper/c.txt", QByteArray(70000, 'x') + "needle" + QByteArray(10, 'y'));
    dir.createFile(".hidden.txt", "needle");
    dir.createFile("empty.txt");
    const QByteArray top = QFile::encodeName(dir.path());
    {
        // The byte FF never occurs in UTF-8, so the name is handed to the C library as raw bytes.
        std::FILE *f = std::fopen((top + "/raw\xff.txt").constData(), "w");
        ASSERT_TRUE(f);
        std::fputs("raw needle", f);
        std::fclose(f);
    }
    ASSERT_TRUE(QFile::link(dir.file("a.txt"), dir.file("sub/toA.txt")));
    ASSERT_TRUE(QFile::link(dir.file("sub"), dir.file("toSub")));
    ASSERT_TRUE(QFile::link(dir.file("nowhere"), dir.file("broken.txt")));
    // A plain open of a pipe for reading waits for a writer, and none ever comes here: a search
    // that opened it that way would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.file("pipe"), dir.file("toPipe.txt")));
    // A pipe opened as a file gives nothing to search, at once.
    orv::XLineReaderDA pipe;
    EXPECT_FALSE(pipe.openFile(dir.file("toPipe.txt"), 0x10000, true));
    // Creating an entry renews its folder's modification time, so this follows the last creation.
    ASSERT_TRUE(dir.ageFolders());

    XFileFilter all;
    XFileFilter txt;
    txt.setPattern(QStringLiteral("*.txt"), false);
    txt.setPattern(QStringLiteral("f1*"), true);
    XFileFilter sized;
    sized.sizeArea = XFileFilter::AFTER;
    sized.size1 = 10;
    const struct
    {
        const char *what;
        // A reference, so the filters above must outlive the table.
        const XFileFilter &names;
        const char *query;
        XContentFilter::Scope scope;
        bool regEx;
    } cases[] = {
        {"one term, every file", all, "needle", XContentFilter::Paragraph, false},
        {"two terms in file scope, name patterns", txt, "needle & pin", XContentFilter::File,
         false},
        {"negation in sentences, a size filter", sized, "~pin", XContentFilter::Sentence, false},
        {"regular expression", all, "ne+dle|p.n", XContentFilter::Paragraph, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XContentFilter query;
        ASSERT_TRUE(query.createSymbols(QString::fromUtf8(c.query), c.regEx));
        query.scope = c.scope;
        const Outcome expected = oneAfterTheOther(dir.path(), c.names, query);
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(expected.found.empty());
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            // The run from disk comes first, so the cached run after it has a listing to use.
            expectSame(together(dir.path(), c.names, query, threads, true), expected);
            // Again from the listing cache, whose files are opened by path.
            expectSame(together(dir.path(), c.names, query, threads, false), expected);
        }
    }
}

TEST(XTreeSearch, EntriesThatAreNoRegularFilesAreCountedAsNotSearched)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "apple\n");
    // Reading this device never ends, so the entry has to be recognised before its content is
    // read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file("zero")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.file("null")));
    // A pipe itself is not listed; a link to one is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe")).constData(), 0600), 0);
    // Two links that point at each other; a link to nothing is not listed at all.
    ASSERT_EQ(::symlink("b.lnk", QFile::encodeName(dir.file("a.lnk")).constData()), 0);
    // Link targets are relative to the link's own folder. Resolving either name goes round until
    // the system gives up with ELOOP, whose text is expected below.
    ASSERT_EQ(::symlink("a.lnk", QFile::encodeName(dir.file("b.lnk")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.file("gone.lnk")).constData()), 0);
    ASSERT_TRUE(dir.ageFolders());
    XContentFilter query;
    ASSERT_TRUE(query.createSymbols(QStringLiteral("apple"), false));
    XFileFilter all;
    XFileFilter text;
    text.setPattern(QStringLiteral("*.txt"), false);
    XFileFilter links;
    links.setPattern(QStringLiteral("*.lnk"), false);
    // Builds the full log message expected for one entry, with its absolute path.
    const auto line = [&](const char *name, const char *why) {
        return "XTreeSearch::run, <<<" + dir.file(name).toStdString() + ">>> not searched: " + why;
    };
    const std::string loop = "link loop (Too many levels of symbolic links)";
    const struct
    {
        const char *what;
        const XFileFilter &names;
        quint64 notRegular;
        quint64 loops;
        // Written in sorted order, because the captured lines are sorted before the comparison.
        std::vector<std::string> logged;
        const char *stats;
    } rows[] = {
        {"every entry",
         all,
         2,
         2,
         {line("a.lnk", loop.c_str()), line("b.lnk", loop.c_str()),
          line("null", "not a regular file"), line("zero", "not a regular file")},
         "not searched:4 (NotRegularFile:2, LinkLoop:2)"},
        // What the filter leaves out is not the search's to count.
        {"text files by name", text, 0, 0, {}, "not searched:0"},
        {"links by name",
         links,
         0,
         2,
         {line("a.lnk", loop.c_str()), line("b.lnk", loop.c_str())},
         "not searched:2 (LinkLoop:2)"},
    };
    for (const auto &row : rows) {
        for (const bool fromDisk : {true, false}) {
            SCOPED_TRACE(testing::Message() << row.what << (fromDisk ? ", from disk" : ", cached"));
            // Starts before the search and is stopped before the reference run below, so that only
            // the tree search's messages are compared.
            orvtest::LogCapture capture;
            const Outcome o = together(dir.path(), row.names, query, 4, fromDisk);
            std::vector<std::string> logged = capture.stop(QStringLiteral("XTreeSearch::run"));
            // Makes the comparison independent of the order in which the messages were logged.
            std::sort(logged.begin(), logged.end());
            // Compares addresses to recognise the row: only the filter for links leaves out a.txt,
            // the one file that holds the term.
            EXPECT_EQ(o.found.empty(), &row.names == &links);
            // a.txt, zero, null, a.lnk and b.lnk, whichever filter is used; the pipe and gone.lnk
            // are not listed.
            EXPECT_EQ(o.stats.filesTotal.load(), 5u);
            EXPECT_EQ(o.stats.notSearchedCount(orv::NotSearched::NotRegularFile), row.notRegular);
            EXPECT_EQ(o.stats.notSearchedCount(orv::NotSearched::LinkLoop), row.loops);
            // The total equals the two kinds together, so no other reason was counted.
            EXPECT_EQ(o.stats.notSearchedTotal(), row.notRegular + row.loops);
            EXPECT_EQ(logged, row.logged);
            EXPECT_EQ(o.stats.notSearchedToString(), QString::fromUtf8(row.stats));
            expectSame(o, oneAfterTheOther(dir.path(), row.names, query));
        }
    }
}
