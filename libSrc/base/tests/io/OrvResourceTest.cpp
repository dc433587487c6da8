/*
 * Checks which folders and files OrvResource finds, depending on where the running program lies. A
 * process cannot change that place for itself, so each case copies the test program into a
 * prepared folder tree, runs the copy with only the child case selected and compares the five
 * lines it reports. An environment variable separates the two roles: in a normal run it is unset
 * and the child case skips itself.
 */
#include <orv/OrvResource.h>

#include "TestDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

using orv::OrvResource;

namespace {

const char *const childSwitch = "ORV_RESOURCE_TEST_CHILD";

// Runs a copy of this test program from `folder` and returns what its child case printed.
QStringList runCopyFrom(const QString &folder)
{
    const QString copy = folder + QStringLiteral("/probe");
    // On Linux /proc/self/exe leads to the running executable, so its build path need not be
    // known. A failure comes back as a single line, which breaks the callers' size check of 5 and
    // shows up in its message.
    if (!QDir().mkpath(folder) || !QFile::copy(QStringLiteral("/proc/self/exe"), copy))
        return {QStringLiteral("copy failed")};
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childSwitch), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(copy, {QStringLiteral("--gtest_filter=OrvResourceChild.*")});
    if (!child.waitForFinished(60000))
        return {QStringLiteral("child did not finish")};
    QStringList lines;
    // The test framework prints to the same output, so only lines marked "R:" count. An empty
    // result still gives an entry, which keeps the positions in the list fixed.
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("R:")))
            lines << line.mid(2);
    }
    return lines;
}

} // namespace

// Runs only inside the copies made below: prints what the program finds from where it lies.
TEST(OrvResourceChild, Report)
{
    if (qEnvironmentVariableIsEmpty(childSwitch))
        GTEST_SKIP() << "runs as the child of OrvResource tests";
    // QCoreApplication keeps references to argc and argv, so both must outlive it.
    int argc = 1;
    char name[] = "probe";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::printf("R:%s\n", OrvResource::getOrvSourcePath().toUtf8().constData());
    std::printf("R:%s\n", OrvResource::getOrvSourceDataPath().toUtf8().constData());
    std::printf("R:%s\n", OrvResource::loadOrvData(QStringLiteral("t.txt")).toUtf8().constData());
    std::printf("R:%s\n", OrvResource::load(QStringLiteral("top.txt")).toUtf8().constData());
    std::printf("R:%s\n", OrvResource::buildOrvPath(QStringLiteral("n")).toUtf8().constData());
}

TEST(OrvResource, FindsTheFolderAboveTheProgram)
{
    orvtest::TestDir dir;
    const QString root = dir.createDir(QStringLiteral("src/orv"));
    // The length 12 covers "before", the zero byte and "after" (6 + 1 + 5); without it the file
    // would end in front of the zero byte.
    dir.createFile(QStringLiteral("src/orv/data/t.txt"), QByteArray("before\0after", 12));
    dir.createFile(QStringLiteral("src/orv/top.txt"), "\xe4");
    const QStringList got = runCopyFrom(root + QStringLiteral("/build/bin"));
    ASSERT_EQ(got.size(), 5) << got.join('|').toStdString();
    EXPECT_EQ(got[0], root);
    EXPECT_EQ(got[1], root + QStringLiteral("/data"));
    EXPECT_EQ(got[2].toStdString(), "before"); // up to the zero byte
    EXPECT_EQ(got[3], QString(QChar(0xe4))); // bytes as Latin-1
    EXPECT_EQ(got[4], root + QStringLiteral("/n"));
}

TEST(OrvResource, WithoutDataFolderAndWithoutOrvFolder)
{
    orvtest::TestDir dir;
    // A folder whose name merely ends in orv is found as well.
    const QString root = dir.createDir(QStringLiteral("xorv"));
    QStringList got = runCopyFrom(root + QStringLiteral("/bin"));
    ASSERT_EQ(got.size(), 5) << got.join('|').toStdString();
    EXPECT_EQ(got[1], root); // no data folder: the folder itself
    EXPECT_EQ(got[2], QString()); // missing file

    got = runCopyFrom(dir.file(QStringLiteral("plain/bin")));
    ASSERT_EQ(got.size(), 5) << got.join('|').toStdString();
    EXPECT_EQ(got[0], QString());
    EXPECT_EQ(got[1], QString());
    EXPECT_TRUE(got[4].endsWith(QLatin1String("/n"))); // below the child's working folder
    EXPECT_TRUE(QDir::isAbsolutePath(got[4]));
}
