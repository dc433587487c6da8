#include "IpcPeer.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "TmpfsMount.h"
#include "srcPosix/OsLayer.h"

#include <orv/FileReader.h>
#include <orv/FileTools.h>
#include <orv/StoredFile.h>
#include <orv/XByteArray.h>
#include <orv/XJson.h>
#include <orv/XMem.h>
#include <orv/XNode.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QStringList tempNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.orvtmp-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

// No process has an id as high as the system's limit.
QString deadPid()
{
    QFile limit(QStringLiteral("/proc/sys/kernel/pid_max"));
    return limit.open(QIODevice::ReadOnly) ? QString::fromLatin1(limit.readAll().trimmed())
                                           : QStringLiteral("4194304");
}

bool makeOld(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                         QFileDevice::FileModificationTime);
}

// Both files of the save loop hold a whole save.
void expectWhole(const QString &folder)
{
    std::unique_ptr<orv::XNode> doc(orv::XNode::parseFile(folder + QStringLiteral("/a.xml")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->getText().size(), 4 << 20);
    orv::XTree tree;
    ASSERT_TRUE(
        tree.loadFromFile(folder + QStringLiteral("/b.bin"), orv::XTypeSupporter::basicTypes()));
    EXPECT_EQ(tree.get_XByteArray(QStringLiteral("data")).size(), 4 << 20);
}

TEST(AtomicSave, KilledSavesLeaveNothingAfterTheNextSave)
{
    orvtest::TestDir dir;
    {
        // Killed while the streaming writer holds its temporary file.
        orvtest::IpcPeer peer({QStringLiteral("save-hold"), dir.path()});
        ASSERT_TRUE(peer.started());
        ASSERT_EQ(peer.nextLine(), "saving");
    }
    ASSERT_EQ(tempNames(dir.path()).size(), 1);
    // Killed at random moments while it rewrites two files: never a damaged file.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        {
            orvtest::IpcPeer peer({QStringLiteral("save-loop"), dir.path()});
            ASSERT_TRUE(peer.started());
            ASSERT_EQ(peer.nextLine(), "saving");
            QThread::msleep(QRandomGenerator::global()->bounded(50));
        }
        expectWhole(dir.path());
    }

    // The next process that saves the files clears what the killed ones left.
    orvtest::IpcPeer next({QStringLiteral("save-once"), dir.path()});
    ASSERT_TRUE(next.started());
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_EQ(tempNames(dir.path()), QStringList());
    expectWhole(dir.path());
    EXPECT_EQ(orvtest::TestDir::readAll(dir.file(QStringLiteral("c.txt"))), "whole");
}

TEST(AtomicSave, OnlyLeftoversOfKilledSavesOfTheSameFileAreRemoved)
{
    using Save = std::function<bool(const QString &)>;
    const struct
    {
        const char *name;
        Save save;
    } savers[] = {
        {"tree file",
         [](const QString &path) {
             orv::XTree t;
             t.set<int>(QStringLiteral("a"), 1);
             return t.saveAsFile(path, orv::XTypeSupporter::basicTypes());
         }},
        {"file writer",
         [](const QString &path) {
             orv::FileWriter w;
             if (!w.open(path))
                 return false;
             w.writeString(QStringLiteral("x"));
             w.close();
             return !w.hasFailed();
         }},
    };
    const QString dead = deadPid();
    const QString own = QString::number(QCoreApplication::applicationPid());
    for (const auto &saver : savers) {
        SCOPED_TRACE(saver.name);
        orvtest::TestDir dir;
        const QString removed = QStringLiteral("t.bin.orvtmp-%1-0").arg(dead);
        const QStringList kept = {
            QStringLiteral("t.bin.orvtmp-%1-0").arg(own), // a writer that still runs
            QStringLiteral("t.bin.orvtmp-%1-1").arg(dead), // written after this process started
            QStringLiteral("t.bin.orvtmp-%1-2").arg(dead), // a link
            QStringLiteral("t.bin.orvtmp-%1-3").arg(dead), // a folder
            QStringLiteral("t.bin.orvtmp-%1-x").arg(dead), // not the name form
            QStringLiteral("t.bin.backup"),
            QStringLiteral("u.bin.orvtmp-%1-0").arg(dead), // another file's
            QStringLiteral("link-target"),
        };
        for (const QString &name : {removed, kept[0], kept[1], kept[4], kept[5], kept[6], kept[7]})
            ASSERT_FALSE(dir.createFile(name, "partial").isEmpty());
        ASSERT_TRUE(QFile::link(dir.file(kept[7]), dir.file(kept[2])));
        ASSERT_FALSE(dir.createDir(kept[3]).isEmpty());
        for (const QString &name : {removed, kept[0], kept[4], kept[5], kept[6], kept[7]})
            ASSERT_TRUE(makeOld(dir.file(name))) << name.toStdString();

        ASSERT_TRUE(saver.save(dir.file(QStringLiteral("t.bin"))));
        QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
        left.sort();
        left.removeOne(QStringLiteral("t.bin"));
        QStringList expected = kept;
        expected.sort();
        EXPECT_EQ(left, expected);
        EXPECT_EQ(orvtest::TestDir::readAll(dir.file(kept[7])), "partial");
    }
}

// A disk with a few KiB free while it lives: the saves' writes go through until it is full, then
// fail as the system's write does.
class NearlyFullDisk
{
public:
    explicit NearlyFullDisk(qint64 freeBytes)
    {
        left = freeBytes;
        orv::os::setWriteCall(&write);
    }
    ~NearlyFullDisk() { orv::os::setWriteCall(nullptr); }

private:
    static ssize_t write(int fd, const void *data, size_t count)
    {
        const qint64 room = left.load();
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(room, qint64(count))));
        if (n > 0)
            left -= n;
        return n;
    }

    static inline std::atomic<qint64> left {0};
};

using Save = std::function<bool(const QString &, const QByteArray &)>;

struct StoredKind
{
    const char *name;
    Save save;
    bool stream = false; // writes through the C library's stream, not the OS layer's write
};

// The callers that stored files go through, each with the content given.
const StoredKind storedKinds[] = {
    // Configuration (with the search history), open-with file, language table.
    {"xml document",
     [](const QString &path, const QByteArray &content) {
         orv::XNode n;
         n.setType(QStringLiteral("Config"));
         n.setString(QStringLiteral("history"), QString::fromLatin1(content.toHex()));
         return n.saveNodeToXml(path, QString());
     }},
    // Bookmarks, thumbnail indexes.
    {"tree file",
     [](const QString &path, const QByteArray &content) {
         orv::XTree t;
         t.set<QString>(QStringLiteral("data"), QString::fromLatin1(content.toHex()));
         return t.saveAsFile(path, orv::XTypeSupporter::basicTypes());
     }},
    {"compressed tree file",
     [](const QString &path, const QByteArray &content) {
         orv::XTree t;
         t.set<QString>(QStringLiteral("data"), QString::fromLatin1(content.toBase64()));
         return t.save_as_compressed_file(path, orv::XTypeSupporter::basicTypes());
     }},
    // Program output, the bookmarks' backup, thumbnails.
    {"byte array",
     [](const QString &path, const QByteArray &content) {
         return orv::XByteArray(content).saveToFile(path, 0);
     }},
    {"memory block",
     [](const QString &path, const QByteArray &content) {
         return orv::XMem(content).saveMem(path);
     }},
    {"json",
     [](const QString &path, const QByteArray &content) {
         return orv::XJson::save_as(
             path, QJsonObject {{QStringLiteral("data"), QString::fromLatin1(content.toHex())}});
     }},
    // The search machines' copy.
    {"streaming writer",
     [](const QString &path, const QByteArray &content) {
         return orv::writeByteArrayToFile(content, path);
     },
     true},
};

// Bytes that no compression shrinks below what they hold.
QByteArray noise(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator gen(45);
    for (char &c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

TEST(AtomicSave, AFullDiskIsSaidInTheSystemsWordsAndTheOldFileStays)
{
    // 5.6 KiB (twice that as text) onto a disk with 4 KiB free.
    const QByteArray content = noise(5700);
    for (const StoredKind &kind : storedKinds) {
        if (kind.stream)
            continue; // the next test gives it a short write
        SCOPED_TRACE(kind.name);
        orvtest::TestDir dir;
        const QString old = dir.createFile(QStringLiteral("stored"), "old contents");
        {
            NearlyFullDisk disk(4096);
            EXPECT_FALSE(kind.save(old, content));
        }
        EXPECT_EQ(orv::lastSaveError(), "No space left on device");
        EXPECT_EQ(orvtest::TestDir::readAll(old), "old contents");
        EXPECT_EQ(tempNames(dir.path()), QStringList());

        ASSERT_TRUE(kind.save(old, content));
        EXPECT_EQ(orv::lastSaveError(), QString());
    }
}

// A file system mounted read-only: saving over a file there and saving a new one fail in the
// system's words, not as a permission the user could change.
TEST(AtomicSave, AReadOnlyFileSystemIsSaidInTheSystemsWords)
{
    orvtest::TestDir dir;
    const QString place = dir.createDir(QStringLiteral("ro"));
    orvtest::TmpfsMount fs(place);
    if (!fs.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here: needs the right to mount";
    const QString old = dir.createFile(QStringLiteral("ro/stored"), "old contents");
    ASSERT_FALSE(old.isEmpty());
    ASSERT_TRUE(fs.makeReadOnly());
    for (const StoredKind &kind : storedKinds) {
        for (const QString &target : {old, place + QStringLiteral("/new")}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + target.toStdString());
            // A save elsewhere first, so that no earlier failure's text is read.
            ASSERT_TRUE(kind.save(dir.file(QStringLiteral("elsewhere")), "x"));
            EXPECT_FALSE(kind.save(target, "new contents"));
            EXPECT_EQ(orv::lastSaveError(), "Read-only file system");
        }
    }
    // A document whose folder is not there yet: the folder cannot be made, for the same reason.
    orv::XNode doc;
    doc.setType(QStringLiteral("Config"));
    EXPECT_FALSE(doc.saveNodeToXml(place + QStringLiteral("/sub/new.xml"), QString()));
    EXPECT_EQ(orv::lastSaveError(), "Read-only file system");
    EXPECT_EQ(orvtest::TestDir::readAll(old), "old contents");
    EXPECT_FALSE(QFileInfo::exists(place + QStringLiteral("/new")));
}

// A real short write: the system lets a file grow only to a limit, and says why it stopped.
TEST(AtomicSave, AShortWriteOfTheSystemIsSaidInItsWords)
{
    const QByteArray content = noise(5700);
    rlimit before = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    for (const StoredKind &kind : storedKinds) {
        SCOPED_TRACE(kind.name);
        orvtest::TestDir dir;
        const QString old = dir.createFile(QStringLiteral("stored"), "old contents");
        rlimit limited = before;
        limited.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool saved = kind.save(old, content);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_FALSE(saved);
        EXPECT_EQ(orv::lastSaveError(), "File too large");
        EXPECT_EQ(orvtest::TestDir::readAll(old), "old contents");
        EXPECT_EQ(tempNames(dir.path()), QStringList());
    }
    std::signal(SIGXFSZ, oldSignal);
}

} // namespace
