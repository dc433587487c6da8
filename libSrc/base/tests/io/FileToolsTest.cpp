/*
 * Pins down the free functions for paths, file checks, image names, display forms and whole-file
 * access. Many cases stand in tables of input and expected result, run by one loop in which
 * SCOPED_TRACE names the failing row. Where real files are needed, the test builds them in its own
 * TestDir. Some calls change state of the whole process, such as the environment, the application
 * name and, in the two refusal tests, the user rights.
 */
#include <orv/FileTools.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>

#include "TestDir.h"
#include "Unprivileged.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(FileToolsTest, ExistenceAndLengths)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("f.txt", QByteArray("12345"));
    const QString folder = dir.createDir("sub");
    EXPECT_TRUE(orv::fileExists(file));
    EXPECT_FALSE(orv::fileExists(folder));
    EXPECT_FALSE(orv::fileExists(QString()));
    // The cast names the C-string overload, for which a null pointer counts as no file.
    EXPECT_FALSE(orv::fileExists(static_cast<const char *>(nullptr)));
    EXPECT_TRUE(orv::fileExists(file.toUtf8().constData()));
    EXPECT_TRUE(orv::dirExists(folder));
    EXPECT_FALSE(orv::dirExists(file));
    EXPECT_EQ(orv::getFileLength(file), 5);
    EXPECT_EQ(orv::getFileLength(dir.file("missing")), -1);

    // The C-string overload has to take its bytes as UTF-8: D1 84 is a single Cyrillic letter.
    const QString cyrillic = dir.createFile(QString::fromUtf8("\xD1\x84.txt"), "x");
    EXPECT_TRUE(orv::fileExists(cyrillic.toUtf8().constData()));
}

TEST(FileToolsTest, NamesAndFolders)
{
    const struct
    {
        const char *path;
        bool lower;
        const char *ext;
    } rows[] = {
        {"a", true, ""}, // too short to ask
        {"archive.tar.gz", true, "gz"},
        {"/x/Photo.JPG", true, "jpg"},
        {"/x/Photo.JPG", false, "JPG"},
        {"/dir.d/readme", true, ""},
    };
    // Only the part after the last dot counts, so "archive.tar.gz" gives "gz". A dot in a folder
    // name, as in "/dir.d/readme", gives no extension.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(orv::getFileExtension(QString::fromUtf8(row.path), row.lower),
                  QString::fromUtf8(row.ext));
    }
    EXPECT_EQ(orv::getPureFilename(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(orv::getRelPath(QStringLiteral("/a/b"), QStringLiteral("/a/b/c/d.txt")),
              QStringLiteral("c/d.txt"));
    const QString tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // An empty name gives the temporary folder itself, without a slash at its end.
    EXPECT_EQ(orv::getTmpFilename(QString()), tmp);
    EXPECT_EQ(orv::getTmpFilename(QStringLiteral("n")), tmp + QStringLiteral("/n"));
    EXPECT_EQ(orv::xspace(3), QStringLiteral("   "));

    orvtest::TestDir dir;
    // With false the last part is taken as a file name, so only p/q is made. With true, as for
    // r/s, the last part becomes a folder too.
    EXPECT_TRUE(orv::mkDirPath(dir.file("p/q/file.txt"), false));
    EXPECT_TRUE(orv::dirExists(dir.file("p/q")));
    EXPECT_FALSE(orv::fileExists(dir.file("p/q/file.txt")));
    EXPECT_TRUE(orv::mkDirPath(dir.file("r/s"), true));
    EXPECT_TRUE(orv::dirExists(dir.file("r/s")));
    // Neither a bare name nor a file directly under the root has a folder to make, and the answer
    // is false.
    EXPECT_FALSE(orv::mkDirPath(QStringLiteral("bare.txt"), false));
    EXPECT_FALSE(orv::mkDirPath(QStringLiteral("/root.txt"), false));

    const QFileInfo sub(dir.file("p"));
    // For a folder, false gives the folder itself and true the one above it.
    EXPECT_EQ(orv::get_directory(sub, false).absolutePath(), sub.absoluteFilePath());
    EXPECT_EQ(orv::get_directory(sub, true).absolutePath(),
              QFileInfo(dir.path()).absoluteFilePath());
}

TEST(FileToolsTest, TextFileTest)
{
    orvtest::TestDir dir;
    const struct
    {
        const char *what;
        QByteArray contents;
        bool text;
    } rows[] = {
        {"one printable byte", "x", true},
        {"lines", "a\tb\r\nc\n", true},
        {"doctype with control bytes", QByteArray("<!DOCTYPE\x01\x02", 11), true},
        {"control byte", QByteArray("ab\x01", 3), false},
        {"UTF-8 above 127", "gr\xC3\xBC\xC3\x9F", false},
        {"zero byte", QByteArray("a\0b", 3), false},
        {"empty", QByteArray(), false},
        {"control byte after the sample", QByteArray(1024, 'a') + '\x01', true},
    };
    // Numbers the files, so that each row gets one of its own.
    int i = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Only the start of a file is sampled: after 1024 letters a control byte no longer
        // matters. A doctype at the start outweighs control bytes, while bytes above 127 rule a
        // file out even when they are valid UTF-8.
        EXPECT_EQ(orv::is_text_file(dir.createFile(QString::number(i++), row.contents)), row.text);
    }
    EXPECT_FALSE(orv::is_text_file(dir.file("missing")));
    EXPECT_FALSE(orv::is_text_file(dir.path()));
    EXPECT_FALSE(orv::is_text_file(QString()));
}

TEST(FileToolsTest, ImageExtensions)
{
    // The count is fixed here, so adding or removing an extension means changing this number as
    // well.
    EXPECT_EQ(orv::get_qt_image_ext().size(), 11u);
    EXPECT_TRUE(orv::is_qt_image(QStringLiteral("photo.PPM")));
    // The two checks differ on purpose in this test: PPM is in the wider list but refused by
    // canBe_QImage. Both ignore case.
    EXPECT_FALSE(orv::canBe_QImage(QStringLiteral("photo.PPM")));
    EXPECT_TRUE(orv::canBe_QImage(QStringLiteral("photo.Svg")));
    EXPECT_FALSE(orv::canBe_QImage(QString()));
    EXPECT_TRUE(orv::is_qt_image_ext(QStringLiteral("JPG"), true));
    EXPECT_FALSE(orv::is_qt_image_ext(QStringLiteral("JPG"), false));
    EXPECT_FALSE(orv::is_qt_image_ext(QString(), true));
    EXPECT_FALSE(orv::is_qt_image(QStringLiteral("noext")));

    // Paths that differ only in case must give the same hash, or a lookup that ignores case would
    // search the wrong bucket.
    EXPECT_EQ(orv::QHashFileInfo()(QFileInfo(QStringLiteral("/A/b.TXT"))),
              orv::QHashFileInfo()(QFileInfo(QStringLiteral("/a/B.txt"))));
}

TEST(FileToolsTest, DisplayFormsAndNumbers)
{
    // The first part and the file name stay whatever the limit is, so the result has 17 characters
    // although 10 were asked for. A name without separators has nothing to leave out and comes
    // back whole.
    EXPECT_EQ(orv::shortenFilePath(QStringLiteral("C:\\Users\\me\\Documents\\report.txt"), 10),
              QStringLiteral("C:\\...\\report.txt"));
    EXPECT_EQ(orv::shortenFilePath(QStringLiteral("/home/me/Documents/report.txt"), 10),
              QStringLiteral("/home/.../report.txt"));
    EXPECT_EQ(orv::shortenFilePath(QStringLiteral("xaaaaaaaaaaaaaaaaaaaa"), 10),
              QStringLiteral("xaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_EQ(orv::shortenFilePath(QStringLiteral("/short"), 10), QStringLiteral("/short"));

    const struct
    {
        const char *text;
        unsigned digits;
        const char *next;
    } rows[] = {
        {"name007", 3, "name008"},
        {"name", 3, "name001"},
        {"name9", 1, "name10"},
        {"2024", 3, "2024"},
        {"", 2, ""},
        {"file0099", 2, "file100"},
        {"x5", 7, "x5"}, // no format for seven digits
        {"big99999999999999999999999", 2, "big01"}, // too long for a number: counted from 0
    };
    // The number at the end is raised by one and padded with zeros to at least the given digits:
    // 007 gives 008, and 0099 with two digits gives 100. Without a number counting starts from 0,
    // so "name" becomes "name001". A text of digits alone stays as it is.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(orv::get_string_number(QString::fromUtf8(row.text), row.digits),
                  QString::fromUtf8(row.next));
    }

    // The source's aspect is fitted into the target, whose corner is kept. 200:100 is 2, so the
    // width 100 gives the height 50.
    EXPECT_EQ(orv::getRectFAspect(QRectF(0, 0, 200, 100), QRectF(5, 6, 100, 100)),
              QRectF(5, 6, 100, 50));
    // Here the aspect is 0.5 and the height is the tighter side, so 100 high gives 50 wide.
    EXPECT_EQ(orv::getRectFAspect(QRectF(0, 0, 100, 200), QRectF(0, 0, 100, 100)),
              QRectF(0, 0, 50, 100));
    // A height of 0 allows no aspect, and the target comes back unchanged.
    EXPECT_EQ(orv::getRectFAspect(QRectF(0, 0, 100, 0), QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
    // A source without width has the aspect 0: the target's height and no width.
    EXPECT_EQ(orv::getRectFAspect(QRectF(0, 0, 0, 100), QRectF(1, 2, 3, 4)), QRectF(1, 2, 0, 4));
}

TEST(FileToolsTest, WholeFilesAndEnvironment)
{
    orvtest::TestDir dir;
    const QString path = dir.file("w.txt");
    EXPECT_TRUE(orv::writeByteArrayToFile(QByteArray("\xC3\xA4x"), path));
    // Despite its name the function decodes UTF-8: the two bytes C3 A4 become one character.
    EXPECT_EQ(orv::readAsciiFile(path), QString::fromUtf8("\xC3\xA4x"));
    EXPECT_EQ(orv::readAsciiFileByteArray(path), QByteArray("\xC3\xA4x"));
    EXPECT_TRUE(orv::readAsciiFile(dir.file("missing")).isEmpty());
    EXPECT_FALSE(orv::writeByteArrayToFile(QByteArray("x"), dir.file("none/w.txt")));

    // The file need not exist, as the values come from the path alone. The suffix starts after the
    // last dot and the base ends at the first, so "tar" is in neither.
    orv::fileInfo_to_env(QFileInfo(QStringLiteral("/data/arch.tar.gz")));
    EXPECT_EQ(orv::getEnv(QStringLiteral("O_PATH")), QStringLiteral("/data/arch.tar.gz"));
    EXPECT_EQ(orv::getEnv(QStringLiteral("O_DIR")), QStringLiteral("/data"));
    EXPECT_EQ(orv::getEnv(QStringLiteral("O_FILE")), QStringLiteral("arch.tar.gz"));
    EXPECT_EQ(orv::getEnv(QStringLiteral("O_SUFFIX")), QStringLiteral("gz"));
    EXPECT_EQ(orv::getEnv(QStringLiteral("O_BASE")), QStringLiteral("arch"));

    // Both the folder and the ending ".bin" are cut off.
    orv::set_application_name("/usr/bin/orvFind.bin");
    EXPECT_EQ(orv::application_name(), QStringLiteral("orvFind"));
}

// It gives up root, so that folders can be closed to it.
TEST(FileToolsTest, FolderRefusalGivesTheSystemsReason)
{
    // Root passes permission checks whatever the mode says, so the closed folders would look open.
    // The rights go before the TestDir is made, so that its contents belong to the user who then
    // changes their modes.
    ASSERT_TRUE(orvtest::dropRootRights());
    orvtest::TestDir dir;
    dir.createFile(QStringLiteral("file.txt"), "x");
    using P = QFileDevice;
    const struct
    {
        const char *name;
        QFileDevice::Permissions mode;
        const char *reason;
    } rows[] = {
        {"open", P::ReadOwner | P::WriteOwner | P::ExeOwner, ""},
        {"closed", P::Permissions(), "Permission denied"},
        // The names could be read, but none of the entries reached.
        {"namesOnly", P::ReadOwner | P::WriteOwner, "Permission denied"},
        {"passOnly", P::ExeOwner, "Permission denied"},
    };
    // A folder counts as usable only with both read and execute rights, so either one alone is
    // refused.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = dir.createDir(QString::fromLatin1(row.name));
        // The inner file has to be made before the mode changes, since a closed folder would not
        // take it.
        dir.createFile(QString::fromLatin1(row.name) + QStringLiteral("/inner.txt"), "i");
        ASSERT_TRUE(QFile::setPermissions(folder, row.mode));
        EXPECT_EQ(orv::folderRefusal(folder), QString::fromLatin1(row.reason));
        // Opened again so that the folder can be emptied after the test.
        QFile::setPermissions(folder, P::ReadOwner | P::WriteOwner | P::ExeOwner);
    }
    EXPECT_EQ(orv::folderRefusal(dir.file(QStringLiteral("file.txt"))),
              QStringLiteral("Not a directory"));
    EXPECT_EQ(orv::folderRefusal(dir.file(QStringLiteral("missing"))),
              QStringLiteral("No such file or directory"));
    EXPECT_EQ(orv::folderRefusal(QString()), QStringLiteral("No such file or directory"));
}

// It gives up root, so that a file can be closed to it.
TEST(FileToolsTest, FileRefusalGivesTheSystemsReason)
{
    ASSERT_TRUE(orvtest::dropRootRights());
    orvtest::TestDir dir;
    const QString readable = dir.createFile(QStringLiteral("open.txt"), "x");
    const QString closed = dir.createFile(QStringLiteral("closed.txt"), "x");
    // Write permission alone does not let even the owner read the file.
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::WriteOwner));
    const QString link = dir.file(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(closed, link));
    const struct
    {
        const char *name;
        QString path;
        const char *reason;
    } rows[] = {
        {"readable", readable, ""},
        {"write only", closed, "Permission denied"},
        // A link is read through to its file.
        {"link to a write-only file", link, "Permission denied"},
        {"folder", dir.path(), "Is a directory"},
        {"missing", dir.file(QStringLiteral("missing.txt")), "No such file or directory"},
        {"empty path", QString(), "No such file or directory"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(orv::fileRefusal(row.path), QString::fromLatin1(row.reason));
    }
}
