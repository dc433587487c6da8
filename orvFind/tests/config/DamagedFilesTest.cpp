// Each file the program keeps for its user, damaged in every way a disk or another program can
// leave it: the start reads around it, keeps the user's bytes aside, says so in one box, and the
// next save writes a good file again.
#include "HostileFiles.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "TmpfsMount.h"

#include "gui/config/Bookmarks.h"
#include "prog/MapOpenWith.h"

#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/OrvaneEngine.h>
#include <orv/StoredFile.h>
#include <orv/XBox.h>
#include <orv/XByteArray.h>
#include <orv/XFileNotices.h>
#include <orv/XNode.h>
#include <orv/XSearchMachines.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using orv::XFileNotices;
using orvtest::TestDir;

struct UserFile
{
    const char *name;
    // Where the file lives (folder: the test's own) and a good file's bytes.
    std::function<QString(const QString &folder)> path;
    QByteArray good;
    // What the start does with it, then the next save.
    std::function<void(const QString &)> start;
    std::function<void(const QString &)> save;
    // Whether the file on disk reads back.
    std::function<bool(const QString &)> readsBack;
    // What the user is told of the last failed save (the box or the dialog that says it); null
    // where only the log says it.
    std::function<QString()> saveFailure;
};

bool xmlReadsBack(const QString &path)
{
    return std::unique_ptr<orv::XNode>(orv::XNode::parseFile(path)) != nullptr;
}

QByteArray bookmarksBytes()
{
    orv::XTree tree;
    Bookmarks::to_tree(tree, {{"home", "/home"}});
    return tree.createByteArray(orv::XTypeSupporter::basicTypes());
}

QByteArray configBytes()
{
    std::unique_ptr<orv::OrvaneEngine> tree(orv::KelvoTesting::createDefaultConfig());
    tree->set_font_scale(125); // no longer the first state
    return orv::XNode::saveNodeToString(*tree, QString()).toUtf8();
}

const QByteArray openWithBytes = "<OVOpenWithInterface><Menu title=\"m\"/><MapOpenWith>"
                                 "<OW ext=\"txt\" owName=\"less\"/></MapOpenWith>"
                                 "</OVOpenWithInterface>\n";
const QByteArray langBytes = "<GUI><Message><en>Cancel</en><de>Abbruch</de></Message></GUI>\n";
// One entry whose first half holds no comma: cut there, it is no list.
const QByteArray webSearchBytes = "A search engine of my own, https://my.example/?q=$\n";

QString configFile(const QString &name)
{
    return orv::XTools::get_absolute_config_file_path(name).absoluteFilePath();
}

std::vector<UserFile> userFiles()
{
    return {
        {"configuration", [](const QString &d) { return d + "/orvFind-config.xml"; },
         configBytes(),
         [](const QString &p) { delete orv::KelvoTesting::getCreateNodeConfig(p, QString()); },
         [](const QString &p) {
             std::unique_ptr<orv::OrvaneEngine> tree(orv::KelvoTesting::createDefaultConfig(p));
             orv::KelvoTesting::saveConfigTree(*tree, p, QStringLiteral("test"));
         },
         xmlReadsBack, XFileNotices::saveFailuresText},
        {"bookmarks", [](const QString &d) { return d + "/" + Bookmarks::file_name(); },
         bookmarksBytes(),
         [](const QString &p) {
             orv::XTree tree;
             Bookmarks::load(tree, p);
         },
         [](const QString &p) {
             orv::XTree tree;
             Bookmarks::add_bookmark(tree, {"new", "/new"});
             Bookmarks::save(tree, p);
         },
         [](const QString &p) {
             orv::XTree tree;
             return Bookmarks::load(tree, p) && !Bookmarks::from_tree(tree).empty();
         },
         Bookmarks::last_write_error},
        {"open-with", [](const QString &d) { return d + "/exported-programs2.xml"; },
         openWithBytes, [](const QString &p) { MapOpenWith::load(p); },
         [](const QString &p) { MapOpenWith::save(p); }, xmlReadsBack, orv::lastSaveError},
        {"language table", [](const QString &) { return configFile(QStringLiteral("lang.xml")); },
         langBytes,
         [](const QString &) {
             // The start reads the user's copy and writes the built-in table in its place.
             orv::XNode *saved = orv::XTools::nGUI;
             orv::XTools::nGUI = nullptr;
             orv::XTools::set_lang_path(QStringLiteral(":/ov/lang/lang.xml"));
             orv::XTools::lang_ini(true);
             delete orv::XTools::nGUI;
             orv::XTools::nGUI = saved;
         },
         // The language editor's save.
         [](const QString &p) {
             std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(p));
             if (table)
                 table->saveNodeToXml(p, QString());
         },
         xmlReadsBack, orv::lastSaveError},
        {"web-search list",
         [](const QString &) { return configFile(QStringLiteral("search_machines.txt")); },
         webSearchBytes,
         // The menu's reading puts the built-in list in its place.
         [](const QString &) { orv::XSearchMachines::get_search_machines(false); },
         [](const QString &) {},
         [](const QString &p) {
             return TestDir::readAll(p) == TestDir::readAll(orv::XSearchMachines::resource_file());
         },
         nullptr},
    };
}

// The files beside path that hold what was there: ".bad", ".bad-<time>" or ".bak-<time>" copies.
QStringList copiesOf(const QString &path)
{
    const QFileInfo fi(path);
    return fi.absoluteDir().entryList(
        {fi.fileName() + ".bad", fi.fileName() + ".bad-*", fi.fileName() + ".bak-*"},
        QDir::AllEntries | QDir::System | QDir::Hidden);
}

// Well-formed XML that is no file of any kind here: a foreign tree, and one whose document type
// declares entities.
std::vector<orvtest::DamagedFile> foreignXml()
{
    return {
        {"foreign xml",
         [](const QString &p) {
             return orvtest::writeBytes(p, "<a><a>x</a></a>\n");
         }},
        {"entity doctype",
         [](const QString &p) {
             return orvtest::writeBytes(
                 p, "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;&e;</a>\n");
         }},
    };
}

// A start of its own: nothing told yet, the bookmarks' state of a new run, no answers queued.
void newStart()
{
    XFileNotices::reset();
    Bookmarks::reset_file_state();
    orv::XBox::clearAnswers();
}

void removeAll(const QString &path)
{
    const QFileInfo fi(path);
    QStringList names = copiesOf(path);
    names.append(fi.fileName());
    for (const QString &name : names) {
        const QString p = fi.absoluteDir().filePath(name);
        if (QFileInfo(p).isDir() && !QFileInfo(p).isSymLink())
            QDir(p).removeRecursively();
        else
            QFile::remove(p);
    }
}

} // namespace

TEST(DamagedUserFiles, EachIsKeptAsideSaidOnceAndWrittenAnew)
{
    TestDir dir;
    for (const UserFile &file : userFiles()) {
        const QString path = file.path(dir.path());
        std::vector<orvtest::DamagedFile> cases = orvtest::damagedForms(file.good);
        const std::vector<orvtest::HostileFile> hostile = orvtest::hostileFiles();
        cases.insert(cases.end(), hostile.begin(), hostile.end());
        const std::vector<orvtest::DamagedFile> foreign = foreignXml();
        cases.insert(cases.end(), foreign.begin(), foreign.end());
        for (const orvtest::DamagedFile &c : cases) {
            SCOPED_TRACE(std::string(file.name) + ", " + c.name);
            // Each row is a start of its own.
            removeAll(path);
            newStart();
            ASSERT_TRUE(c.make(path));
            const bool regular = QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
            const QByteArray before = regular ? TestDir::readAll(path) : QByteArray();

            file.start(path);
            const QString text = XFileNotices::setAsideText();
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
            const QStringList copies = copiesOf(path);
            if (c.name != "folder") {
                EXPECT_FALSE(copies.isEmpty()) << "only a folder may be left in its place";
            }
            if (copies.isEmpty()) {
                // Nothing could be moved: the file is left alone for this run.
                EXPECT_TRUE(text.contains("left as it is")) << text.toStdString();
            } else {
                ASSERT_EQ(copies.size(), 1);
                const QString copy = QFileInfo(path).absoluteDir().filePath(copies.front());
                EXPECT_TRUE(text.contains("kept as " + copy)) << text.toStdString();
                if (regular) {
                    EXPECT_EQ(TestDir::readAll(copy), before) << "the user's bytes stay";
                }
            }

            // The start's box names it; a second look finds nothing more to say.
            orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
            XFileNotices::tellSetAside(nullptr);
            ASSERT_EQ(orv::XBox::scriptedBoxes().size(), 1);
            EXPECT_TRUE(orv::XBox::scriptedBoxes().front().startsWith("Damaged files: "));
            EXPECT_TRUE(orv::XBox::scriptedBoxes().front().contains(path));
            file.start(path);
            EXPECT_TRUE(XFileNotices::setAsideText().isEmpty()) << "once per file and start";

            file.save(path);
            if (!copies.isEmpty()) {
                EXPECT_TRUE(file.readsBack(path)) << "the next save writes a good file";
            }
        }
        removeAll(path);
    }
    XFileNotices::reset();
    orv::XBox::clearAnswers();
}

// The same file damaged at three starts in a row: each start keeps what it found under a name of
// its own, its box names that copy, and no copy of an earlier start is touched.
TEST(DamagedUserFiles, EveryDamagedCopyIsKeptUnderItsOwnName)
{
    TestDir dir;
    for (const UserFile &file : userFiles()) {
        SCOPED_TRACE(file.name);
        const QString path = file.path(dir.path());
        removeAll(path);
        std::map<QString, QByteArray> kept;
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            newStart();
            // Cut in the middle, with a byte no text holds: no kind reads it.
            const QByteArray bytes =
                file.good.left(file.good.size() / 2) + "\x01 damaged " + QByteArray::number(start);
            ASSERT_TRUE(orvtest::writeBytes(path, bytes));

            file.start(path);
            const QStringList copies = copiesOf(path);
            ASSERT_EQ(copies.size(), start) << copies.join(", ").toStdString();
            QString copy;
            for (const QString &name : copies) {
                const QString p = QFileInfo(path).absoluteDir().filePath(name);
                if (kept.count(p) == 0)
                    copy = p;
            }
            ASSERT_FALSE(copy.isEmpty());
            EXPECT_EQ(TestDir::readAll(copy), bytes) << "this start's bytes";
            const QString text = XFileNotices::setAsideText();
            EXPECT_TRUE(text.contains("kept as " + copy + "\n") || text.endsWith("kept as " + copy))
                << text.toStdString();
            for (const auto &[earlier, itsBytes] : kept) {
                EXPECT_EQ(TestDir::readAll(earlier), itsBytes) << earlier.toStdString();
            }
            kept[copy] = bytes;
        }
        removeAll(path);
    }
    newStart();
}

// Every stored file in a folder on a file system mounted read-only: the save fails, the user is
// told the system's reason, and the file keeps its bytes.
TEST(DamagedUserFiles, ASaveOnAReadOnlyFileSystemSaysSo)
{
    TestDir dir;
    const QString place = dir.createDir(QStringLiteral("ro"));
    orvtest::TmpfsMount fs(place, "size=1m");
    if (!fs.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here: needs the right to mount";
    // The configuration folder there too: the language table lives in it.
    orv::XNode *running = orv::KernelGUI::kernelGui().getCreateNodeApplication()->root();
    const QString runningFile = running->getFile();
    running->setFile(place + "/orvFind-config.xml");
    // Given back also when a check below ends the test early.
    const auto restore = qScopeGuard([&] {
        running->setFile(runningFile);
        newStart();
    });
    for (const UserFile &file : userFiles()) {
        if (!file.saveFailure)
            continue;
        SCOPED_TRACE(file.name);
        const QString path = file.path(place);
        ASSERT_TRUE(orvtest::writeBytes(path, file.good));
    }
    ASSERT_TRUE(fs.makeReadOnly());
    for (const UserFile &file : userFiles()) {
        if (!file.saveFailure)
            continue;
        SCOPED_TRACE(file.name);
        const QString path = file.path(place);
        newStart();
        file.start(path);
        EXPECT_TRUE(XFileNotices::setAsideText().isEmpty()) << "a good file is read as it is";
        file.save(path);
        const QString told = file.saveFailure();
        EXPECT_TRUE(told.contains("Read-only file system")) << told.toStdString();
        EXPECT_FALSE(told.contains("Permission denied")) << told.toStdString();
        EXPECT_EQ(TestDir::readAll(path), file.good);
    }
}

TEST(DamagedUserFiles, AnEmptyBookmarksFileGivesBackTheBackupAndNeverReplacesIt)
{
    TestDir dir;
    const QString path = dir.file(Bookmarks::file_name());
    orv::XTree kept;
    Bookmarks::to_tree(kept, {{"a", "/a"}, {"b", "/b"}});
    ASSERT_TRUE(Bookmarks::save(kept, path + ".bak"));
    ASSERT_TRUE(orvtest::writeBytes(path, QByteArray()));
    XFileNotices::reset();

    orv::XTree tree;
    EXPECT_TRUE(Bookmarks::load(tree, path));
    EXPECT_EQ(Bookmarks::from_tree(tree).size(), 2u) << "restored from the backup";
    EXPECT_TRUE(XFileNotices::setAsideText().contains("is empty"));

    // A list that is empty now is saved, and the backup keeps the two bookmarks.
    orv::XTree none;
    Bookmarks::to_tree(none, {});
    ASSERT_TRUE(Bookmarks::save(none, path));
    ASSERT_TRUE(Bookmarks::save(none, path));
    orv::XTree backup;
    ASSERT_TRUE(Bookmarks::load(backup, path + ".bak"));
    EXPECT_EQ(Bookmarks::from_tree(backup).size(), 2u);
    XFileNotices::reset();
}
