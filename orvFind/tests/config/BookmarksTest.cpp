/*
 * Tests how the bookmark list is edited in an orv::XTree, saved to disk and read back. Lists are
 * built in a tree through the Bookmarks functions, written with save, loaded into a fresh tree and
 * compared as "title=path" strings or as raw file bytes. The file tests follow three names side by
 * side: the file itself, its ".bak" with the content before the last change, and ".bad*" copies of
 * files that could not be used. Most tests work in a temporary folder of their own. Those that use
 * Bookmarks::instance() share one tree and the file in the configuration folder, so they remove
 * that file before and after.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/config/Bookmarks.h"

#include <orv/OrvaneEngine.h>
#include <orv/XByteArray.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unistd.h>

namespace {

// Flattens the list to "title=path" strings in stored order, so one comparison checks titles,
// paths and order together; an entry with an empty path reads "Empty=".
QStringList titles(orv::XTree &tree)
{
    QStringList out;
    for (const Bookmark &b : Bookmarks::from_tree(tree))
        out << b.title + "=" + b.path;
    return out;
}

orv::XTree treeOf(const std::vector<Bookmark> &list)
{
    orv::XTree tree;
    Bookmarks::to_tree(tree, list);
    return tree;
}

// ASSERT needs a void function and leaves only this helper: after a failed write the calling test
// is marked failed but runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(Bookmarks, ListOperations)
{
    orv::XTree tree;
    orvtest::LogCapture log;
    EXPECT_TRUE(Bookmarks::from_tree(tree).empty());
    Bookmarks::add_bookmark(tree, {"A", "/a"});
    Bookmarks::add_bookmark(tree, {"A again", "/a"});
    Bookmarks::add_bookmark(tree, {"B", "/b"});
    Bookmarks::add_bookmark(tree, {"C", "/c"});
    Bookmarks::add_bookmark(tree, {"Empty", ""});
    // The path is the key of an entry: the second "/a" is refused with one log line and the first
    // title stays, while an empty path is still accepted as an entry.
    EXPECT_EQ(log.stop("Bookmarks::add_bookmark, 'A again' => '/a', already added !").size(), 1u);
    EXPECT_EQ(titles(tree), QStringList({"A=/a", "B=/b", "C=/c", "Empty="}));

    EXPECT_FALSE(Bookmarks::has_bookmark(tree, "")) << "even with an entry of an empty path";
    EXPECT_TRUE(Bookmarks::has_bookmark(tree, "/b"));
    EXPECT_EQ(Bookmarks::title_of(tree, "/b").title, "B");
    const Bookmark none = Bookmarks::title_of(tree, "/nope");
    EXPECT_TRUE(none.title.isEmpty() && none.path.isEmpty());

    // An entry is found by its path and gets the new title in its old position; a path that is not
    // in the list changes nothing and adds nothing, and removing such a path does nothing either.
    Bookmarks::set_bookmark(tree, {"Bee", "/b"});
    Bookmarks::set_bookmark(tree, {"Nobody", "/nope"});
    Bookmarks::remove_bookmark(tree, "/a");
    Bookmarks::remove_bookmark(tree, "/nope");
    EXPECT_EQ(titles(tree), QStringList({"Bee=/b", "C=/c", "Empty="}));

    // Writing an empty list keeps the "bookmarks" key, which sets an emptied list apart from a
    // tree that never had one: the first can be saved, the second is not.
    Bookmarks::to_tree(tree, {});
    EXPECT_TRUE(tree.containsKey("bookmarks"));
    EXPECT_TRUE(Bookmarks::from_tree(tree).empty());
}

TEST(Bookmarks, FileRoundTripKeepsOrderAndOtherKeys)
{
    orvtest::TestDir dir;
    const QString path = dir.file(Bookmarks::file_name());
    orv::XTree tree;
    EXPECT_FALSE(Bookmarks::load(tree, path));
    EXPECT_FALSE(Bookmarks::save(tree, path)) << "a tree that never had keys writes nothing";
    EXPECT_FALSE(QFileInfo::exists(path));

    Bookmarks::add_bookmark(tree, {"Ä title", "/home/ü/a b"});
    Bookmarks::add_bookmark(tree, {"B", "/b"});
    tree.setString("zzz", "kept");
    ASSERT_TRUE(Bookmarks::save(tree, path));

    // One "bookmarks" array of trees holding "path" before "title", and the other key.
    orv::XTree raw;
    // Read with the tree's own loader instead of Bookmarks::load, so the layout on disk is checked
    // independently of the code that reads bookmarks.
    ASSERT_TRUE(raw.loadFromFile(path, orv::XTypeSupporter::basicTypes()));
    EXPECT_EQ(raw.countChildren(), 2u);
    const std::vector<orv::XTree *> elements = raw.get_tree_array("bookmarks").tree_pointers();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->getMap().begin()->first, "path");

    orv::XTree back;
    ASSERT_TRUE(Bookmarks::load(back, path));
    EXPECT_EQ(titles(back), titles(tree));
    EXPECT_EQ(back.get<QString>("zzz", ""), "kept");

    // An emptied list is written once and reads back empty.
    Bookmarks::to_tree(back, {});
    ASSERT_TRUE(Bookmarks::save(back, path));
    orv::XTree empty;
    EXPECT_TRUE(Bookmarks::load(empty, path));
    EXPECT_TRUE(Bookmarks::from_tree(empty).empty());
}

TEST(Bookmarks, SaveKeepsTheReplacedFileAsBackup)
{
    orvtest::TestDir dir;
    const QString path = dir.file(Bookmarks::file_name());
    orv::XTree one = treeOf({{"one", "/1"}});
    orv::XTree two = treeOf({{"one", "/1"}, {"two", "/2"}});
    ASSERT_TRUE(Bookmarks::save(one, path));
    // Must be read before the second save, which puts other content under this name.
    const QByteArray first = orvtest::TestDir::readAll(path);
    ASSERT_TRUE(Bookmarks::save(two, path));
    EXPECT_EQ(orvtest::TestDir::readAll(path + ".bak"), first);
    EXPECT_NE(orvtest::TestDir::readAll(path), first);
}

// The runs of a user, each ending with the quit's save: a run that changed no bookmark leaves the
// file and its backup as they were, to the byte and the modification time; after a change the
// backup is the file before it, also after later runs without a change.
TEST(Bookmarks, OnlyAChangeRewritesTheFileAndItsBackup)
{
    const QString path = Bookmarks::file_path();
    const QString bak = path + ".bak";
    QFile::remove(path);
    QFile::remove(bak);
    orv::XTree before = treeOf({{"one", "/1"}});
    orv::XTree two = treeOf({{"one", "/1"}, {"two", "/2"}});
    // Two saves set the starting state: the file holds both entries and the backup only the first.
    // The bytes read below are what each run is compared with.
    ASSERT_TRUE(Bookmarks::save(before, path));
    ASSERT_TRUE(Bookmarks::save(two, path));
    const QByteArray bytesOne = orvtest::TestDir::readAll(path + ".bak");
    const QByteArray bytesTwo = orvtest::TestDir::readAll(path);
    // Before each run both files are dated back, so that a write shows in their dates.
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
    // ReadWrite opens the file without truncating it, and setFileTime needs an open file; the
    // content stays as it was and only the date moves.
    const auto dateBack = [&] {
        for (const QString &f : {path, bak}) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    // One run of the program in small: load the shared tree, change it, save it. The save reports
    // true also when there was nothing to write.
    const auto quitRun = [](const std::function<void(orv::XTree &)> &change) {
        Bookmarks::load_instance();
        change(Bookmarks::instance());
        return Bookmarks::save(Bookmarks::instance());
    };
    const auto noChange = [](orv::XTree &) {
    };

    struct Run
    {
        const char *what;
        std::function<void(orv::XTree &)> change;
        QByteArray file, backup;
        // Neither file written.
        bool untouched;
    };
    // The runs build on each other, so their order matters. The first two leave file = two
    // entries, backup = one. Removing "/2" swaps them: file = one entry, backup = two. The last
    // run must keep that state, where a needless save would have overwritten the backup with the
    // one-entry file.
    const Run runs[] = {
        {"no change", noChange, bytesTwo, bytesOne, true},
        {"added and removed again",
         [](orv::XTree &t) {
             Bookmarks::add_bookmark(t, {"three", "/3"});
             Bookmarks::remove_bookmark(t, "/3");
         },
         bytesTwo, bytesOne, true},
        {"one removed", [](orv::XTree &t) { Bookmarks::remove_bookmark(t, "/2"); }, bytesOne,
         bytesTwo, false},
        {"no change after the change", noChange, bytesOne, bytesTwo, true},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.what);
        dateBack();
        EXPECT_TRUE(quitRun(run.change));
        EXPECT_EQ(orvtest::TestDir::readAll(path), run.file);
        EXPECT_EQ(orvtest::TestDir::readAll(bak), run.backup);
        for (const QString &f : {path, bak})
            EXPECT_EQ(QFileInfo(f).lastModified() == old, run.untouched) << f.toStdString();
    }
    // The shared tree outlives this test, so it is emptied for the tests that use it later.
    Bookmarks::to_tree(Bookmarks::instance(), {});
    QFile::remove(path);
    QFile::remove(bak);
}

// Cut at every length, random bytes and trees of another kind: the file is kept aside, the
// backup is read, and nothing is lost.
TEST(Bookmarks, DamagedOrForeignFilesAreKeptAsideAndTheBackupRead)
{
    orvtest::TestDir dir;
    const QString path = dir.file(Bookmarks::file_name());
    orv::XTree backup = treeOf({{"backup", "/bak"}});
    ASSERT_TRUE(Bookmarks::save(backup, path + ".bak"));
    orv::XTree good = treeOf({{"first", "/one"}, {"second", "/two"}});
    ASSERT_TRUE(Bookmarks::save(good, dir.file("good.bin")));
    const QByteArray whole = orvtest::TestDir::readAll(dir.file("good.bin"));

    std::vector<QByteArray> damaged;
    // Cuts run from 1 byte to one less than the whole file; the empty file and the intact one are
    // not among the damaged cases.
    for (int n = 1; n < whole.size(); ++n)
        damaged.push_back(whole.left(n));
    damaged.push_back(whole + "trailing");
    // The fixed seed gives the same byte strings on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 1 to 300: a remainder of 0 gives one byte, 299 gives 300.
        QByteArray bytes(1 + int(random() % 300), '\0');
        for (char &c : bytes)
            c = char(random());
        damaged.push_back(bytes);
    }
    // Two well-formed trees that are no bookmark files: one has the right key with a string
    // instead of an array, the other lacks the key.
    orv::XTree foreign;
    foreign.setString("bookmarks", "not an array");
    damaged.push_back(foreign.createByteArray(orv::XTypeSupporter::basicTypes()));
    orv::XTree other;
    other.setString("thumbs", "x");
    damaged.push_back(other.createByteArray(orv::XTypeSupporter::basicTypes()));

    // Every load keeps its file under a name of its own: ".bad", then dated ones.
    const auto copies = [&] {
        return QDir(dir.path()).entryList({Bookmarks::file_name() + ".bad*"}, QDir::Files);
    };
    orvtest::LogCapture log;
    for (const QByteArray &bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        writeBytes(path, bytes);
        const QStringList before = copies();
        // The tree starts with an entry of its own, so the check below shows that the backup
        // replaces the list in memory and is not merged into it.
        orv::XTree tree = treeOf({{"in memory", "/mem"}});
        EXPECT_TRUE(Bookmarks::load(tree, path));
        EXPECT_EQ(titles(tree), QStringList {"backup=/bak"});
        QStringList added = copies();
        for (const QString &name : before)
            added.removeOne(name);
        // Exactly one new name per load, holding the damaged bytes unchanged; the file is gone
        // from its old place, so it was moved and not copied.
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(orvtest::TestDir::readAll(dir.file(added.front())), bytes);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_EQ(copies().size(), int(damaged.size())) << "no copy replaced another";
    EXPECT_EQ(log.stop("Bookmarks::load, <<<").size(), damaged.size()) << "one warning each";

    // Without a usable backup the list in memory stays.
    QFile::remove(path + ".bak");
    // The last load moved the file away, so it is written anew; with the backup gone too, load
    // returns false and must not touch the tree.
    writeBytes(path, "garbage");
    orv::XTree tree = treeOf({{"in memory", "/mem"}});
    EXPECT_FALSE(Bookmarks::load(tree, path));
    EXPECT_EQ(titles(tree), QStringList {"in memory=/mem"});
}

TEST(Bookmarks, UnreadableFileIsNotReplacedInThatRun)
{
    orvtest::TestDir dir;
    // A folder in the file's place cannot be read, also by root.
    const QString path = dir.createDir(Bookmarks::file_name());
    // Bookmarks keeps file state between calls; it is reset here and at the end so that the failed
    // loads of this test and the state of others do not mix.
    Bookmarks::reset_file_state();
    orv::XTree tree;
    orvtest::LogCapture log;
    EXPECT_FALSE(Bookmarks::load(tree, path));
    Bookmarks::add_bookmark(tree, {"new", "/new"});
    EXPECT_FALSE(Bookmarks::save(tree, path));
    const auto lines = log.stop();
    const auto warned = [&lines](const char *text) {
        return std::any_of(lines.begin(), lines.end(),
                           [text](const std::string &l) { return l.find(text) == 0; });
    };
    EXPECT_TRUE(warned("Bookmarks::load, cannot read <<<"));
    EXPECT_TRUE(warned("Bookmarks::save, <<<"));
    EXPECT_TRUE(QFileInfo(path).isDir());

    // Root reads files whatever their permission bits say, so the case of a file without
    // permissions only means something for an ordinary user.
    if (::geteuid() != 0) {
        const QString locked = dir.file("locked.bin");
        orv::XTree saved = treeOf({{"kept", "/k"}});
        ASSERT_TRUE(Bookmarks::save(saved, locked));
        const QByteArray bytes = orvtest::TestDir::readAll(locked);
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
        orv::XTree other;
        EXPECT_FALSE(Bookmarks::load(other, locked));
        Bookmarks::add_bookmark(other, {"x", "/x"});
        EXPECT_FALSE(Bookmarks::save(other, locked));
        // Read permission has to come back before the bytes can be compared.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(orvtest::TestDir::readAll(locked), bytes);
    }
    Bookmarks::reset_file_state();
}

TEST(Bookmarks, TheFileLiesInTheConfigurationFolder)
{
    const QString path =
        orv::OrvaneEngine::get_absolute_dir().absoluteFilePath("orvFind-bookmarks.bin");
    EXPECT_EQ(Bookmarks::file_path(), path);
    QFile::remove(path);
    Bookmarks::load_instance();
    Bookmarks::add_bookmark(Bookmarks::instance(), {"home", "/home"});
    ASSERT_TRUE(Bookmarks::save(Bookmarks::instance()));
    orv::XTree read;
    // Loaded into a separate tree, so the entry must come from the file and not from the shared
    // tree.
    Bookmarks::load(read);
    EXPECT_EQ(titles(read), QStringList {"home=/home"});
    QFile::remove(path);
}
