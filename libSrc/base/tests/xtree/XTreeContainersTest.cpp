/*
 * Sends one sample tree through the storage forms of XTree (memory block, byte array, base64,
 * compressed frame, plain and compressed file) and compares results by their serialized bytes. The
 * plain forms share one byte layout; the compressed ones put an MD5 digest in front of the packed
 * data. The tests also fix what a failed load does to the target tree, and when a tree remembers
 * the name of its file.
 */
#include "TestDir.h"
#include "XTreeTestSupport.h"

#include <orv/MD5.h>
#include <orv/QtToString.h>
#include <orv/StringTools.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>

#include <QFile>

#include <gtest/gtest.h>

using orv::XByteArray;
using orv::XTree;
using orv::XTreeArray;
using xtreetest::hex;
using xtreetest::types;

namespace {

// Covers a string, a simple type, an array of trees, raw bytes and a link. The link's path
// /bookmarks/0 names the first tree of the array.
XTree sample()
{
    XTree t;
    t.setString(QStringLiteral("title"), QStringLiteral("Bookmarks"));
    t.set<QSize>(QStringLiteral("size"), QSize(160, 120));
    XTreeArray items;
    items.createArray<XTree>(2);
    items.tree_pointers()[0]->setString(QStringLiteral("path"), QStringLiteral("/home/a"));
    items.tree_pointers()[1]->setString(QStringLiteral("path"), QStringLiteral("/tmp/b"));
    t.setArray(QStringLiteral("bookmarks"), std::move(items));
    // The explicit length 6 is needed because the data holds a zero byte, where a plain C string
    // would end.
    t.set_XByteArray(QStringLiteral("png"), XByteArray(QByteArray("\x89PNG\0\1", 6)));
    t.setLink(QStringLiteral("first"), QStringLiteral("/bookmarks/0"));
    return t;
}

TEST(XTreeContainers, EmptyTreeForms)
{
    const XTree empty;
    // 13 of the 17 bytes are the type name "XTree" with its 8-byte length.
    EXPECT_EQ(empty.calc_mem_size(types()), 17u);
    EXPECT_EQ(empty.calc_MD5Sum(types()),
              orv::MD5::md5_16(xtreetest::deviceBytes(empty)).toHex(' ').toUpper());
    // 16 digest bytes give 32 hex digits and 15 blanks between them, 47 characters.
    EXPECT_EQ(empty.calc_MD5Sum(types()).size(), 47);
    // An empty tree gives no bytes in memory, while its file below holds the full serialized form.
    // Callers cannot take calc_mem_size as the size of this block.
    EXPECT_EQ(empty.createMem(types()).size(), 0u);
    EXPECT_TRUE(empty.createByteArray(types()).isEmpty());
    const XByteArray frame = empty.write_to_compressed_bytes(types());
    // A frame is a 16-byte MD5 digest followed by the compressed data. For no input qCompress
    // yields four zero bytes, so the frame has 16 + 4 = 20, and the digest covers those four.
    ASSERT_EQ(frame.size(), 20);
    EXPECT_EQ(frame.mid(16), hex("00 00 00 00"));
    EXPECT_EQ(frame.left(16), orv::MD5::md5_16(hex("00 00 00 00")));
    EXPECT_EQ(empty.create_string_base64(types()), orv::base64_encode(orv::qt::asString(frame)));
    // The frame of no bytes is the stored form of an empty tree and reads back as one.
    XTree fromFrame = sample();
    EXPECT_TRUE(fromFrame.read_from_compressed_bytes(frame, types()));
    EXPECT_TRUE(fromFrame.isEmpty());
    orvtest::TestDir dir;
    XTree e;
    ASSERT_TRUE(e.saveAsFile(dir.file("empty.bin"), types()));
    EXPECT_EQ(orvtest::TestDir::readAll(dir.file("empty.bin")), xtreetest::deviceBytes(empty));
}

TEST(XTreeContainers, MemoryAndBase64RoundTrips)
{
    XTree t = sample();
    const QByteArray expected = xtreetest::deviceBytes(t);
    orv::XMem block = t.createMem(types());
    ASSERT_EQ(block.size(), static_cast<unsigned long long>(expected.size()));
    EXPECT_EQ(QByteArray(block.mem(), int(block.size())), expected);
    // The block starts with the length 5 in eight bytes and then the letters of "XTree".
    EXPECT_EQ(QByteArray(block.mem(), 13), hex("00 00 00 00 00 00 00 05 58 54 72 65 65"));
    EXPECT_EQ(xtreetest::deviceBytes(XTree::load(block, types())), expected);
    EXPECT_EQ(QByteArray(t.createByteArray(types())), expected);
    EXPECT_EQ(t.calc_mem_size(types()), static_cast<unsigned long long>(expected.size()));

    const XTree fromText = XTree::create_tree_from_base64(t.create_string_base64(types()), types());
    EXPECT_EQ(xtreetest::deviceBytes(fromText), expected);
    // The copy's link points into the copy.
    const orv::XLink *link = fromText.getPointer<orv::XLink>(QStringLiteral("first"));
    ASSERT_NE(link, nullptr);
    // Comparing pointers shows that the link was resolved again after loading: equal bytes alone
    // would not reveal a link into the old tree.
    EXPECT_EQ(link->object(),
              fromText.get_tree_array(QStringLiteral("bookmarks")).tree_pointers()[0]);

    XTree copy;
    t.copy(&copy, types());
    EXPECT_EQ(xtreetest::deviceBytes(copy), expected);
    EXPECT_EQ(xtreetest::deviceBytes(t.create_copy(types())), expected);
    EXPECT_EQ(QByteArray(fromText.get_XByteArray(QStringLiteral("png"))),
              QByteArray("\x89PNG\0\1", 6));
}

TEST(XTreeContainers, DamagedBase64AndFramesGiveEmptyTrees)
{
    const XTree t = sample();
    const QString text = t.create_string_base64(types());
    // The rows are no text, characters outside the base64 alphabet, a frame cut in half, and valid
    // base64 whose content is no frame.
    for (const QString &bad :
         {QString(), QStringLiteral("not base64 !"), text.left(text.size() / 2),
          orv::base64_encode(QStringLiteral("1, 2, 3"))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_TRUE(XTree::create_tree_from_base64(bad, types()).isEmpty());
    }
    XByteArray frame = t.write_to_compressed_bytes(types());
    // Index 30 lies behind the 16 digest bytes, so one flipped bit there makes the stored digest
    // disagree with the data.
    frame[30] = char(frame[30] ^ 0x40);
    XTree back = sample();
    EXPECT_FALSE(back.read_from_compressed_bytes(frame, types()));
    // A failed frame read empties the target, unlike loadFromFile, which leaves it as it was. The
    // same object can be read into again afterwards.
    EXPECT_TRUE(back.isEmpty());
    EXPECT_TRUE(back.read_from_compressed_bytes(t.write_to_compressed_bytes(types()), types()));
    EXPECT_EQ(back.countChildren(), t.countChildren());
}

TEST(XTreeContainers, PlainFiles)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("tree.bin", QByteArray(5000, 'z'));
    XTree t = sample();
    ASSERT_TRUE(t.saveAsFile(file, types()));
    EXPECT_EQ(t.getFilename(), file);
    // A longer old file is replaced by exactly the new content.
    EXPECT_EQ(orvtest::TestDir::readAll(file), xtreetest::deviceBytes(t));

    XTree back;
    ASSERT_TRUE(back.loadFromFile(file, types()));
    EXPECT_EQ(xtreetest::deviceBytes(back), xtreetest::deviceBytes(t));
    // loadFromFile does not bind the file name, whereas saveAsFile above and the static
    // XTree::load do.
    EXPECT_TRUE(back.getFilename().isEmpty());

    // A read-only file loads.
    QFile::setPermissions(file, QFile::ReadOwner);
    XTree readOnly;
    EXPECT_TRUE(readOnly.loadFromFile(file, types()));
    EXPECT_FALSE(readOnly.isEmpty());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    // Failed loads say so and leave the tree as it was.
    const QString junk = dir.createFile("junk.bin", "not a tree at all");
    // The first 40 bytes begin like a real tree and then stop, so the failure comes in the middle
    // of reading.
    const QString cut = dir.createFile("cut.bin", xtreetest::deviceBytes(t).left(40));
    for (const QString &bad : {junk, cut, dir.file("missing.bin"), dir.createDir("folder")}) {
        SCOPED_TRACE(bad.toStdString());
        XTree x;
        EXPECT_FALSE(x.loadFromFile(bad, types()));
        EXPECT_TRUE(x.isEmpty());
    }
    XTree keep = sample();
    EXPECT_FALSE(keep.loadFromFile(dir.file("missing.bin"), types()));
    EXPECT_FALSE(keep.isEmpty());
}

TEST(XTreeContainers, LoadBindsTheNameAndSaveUsesIt)
{
    orvtest::TestDir dir;
    const QString file = dir.file("later.bin");
    // Loading an absent file is not an error here: the result is an empty tree that knows where to
    // be saved.
    XTree t = XTree::load(file, types());
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.getFilename(), file);
    // With false the name alone counts; with true the file must exist too, which is the case after
    // save().
    EXPECT_TRUE(t.isBoundToFile(false));
    EXPECT_FALSE(t.isBoundToFile(true));
    t.set<int>(QStringLiteral("n"), 3);
    ASSERT_TRUE(t.save(types()));
    EXPECT_TRUE(t.isBoundToFile(true));
    EXPECT_EQ(XTree::load(file, types()).get<int>(QStringLiteral("n"), 0), 3);
    XTree unbound;
    // Without a bound name there is nowhere to save to.
    EXPECT_FALSE(unbound.save(types()));
}

TEST(XTreeContainers, FailedSavesKeepTheOldFile)
{
    orvtest::TestDir dir;
    XTree t = sample();
    EXPECT_FALSE(t.saveAsFile(dir.file("no/such/folder/t.bin"), types()));
    // A failed save must not bind the name, or a later save() would go to a path that did not
    // work.
    EXPECT_TRUE(t.getFilename().isEmpty());
    EXPECT_FALSE(t.save_as_compressed_file(dir.file("no/such/folder/t.z"), types()));

    // The new content goes to a file of its own that then takes the old one's name: a reader of
    // the old file still sees all of it.
    const QString file = dir.createFile("t.bin", "old content");
    // Opened before the save, this handle stays on the old file. Writing in place would change
    // what it reads.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    ASSERT_TRUE(t.saveAsFile(file, types()));
    EXPECT_EQ(old.readAll(), "old content");
    EXPECT_EQ(orvtest::TestDir::readAll(file), xtreetest::deviceBytes(t));

    const QString sub = dir.createDir("locked");
    const QString locked = dir.createFile("locked/t.bin", "old");
    // The folder can be entered but takes no new entries, so the file that should replace t.bin
    // cannot be made there.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    // A privileged user may write in spite of the rights. The probe finds this out, and the check
    // is skipped in that case.
    const bool ignoresRights = QFile(sub + "/probe").open(QIODevice::WriteOnly);
    if (!ignoresRights) {
        EXPECT_FALSE(t.saveAsFile(locked, types()));
        EXPECT_EQ(orvtest::TestDir::readAll(locked), "old");
    }
    // Write permission is given back so that the folder's content can be removed again.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(XTreeContainers, CompressedFiles)
{
    orvtest::TestDir dir;
    const QString file = dir.file("tree.z");
    const XTree t = sample();
    XTree writer = sample();
    ASSERT_TRUE(writer.save_as_compressed_file(QFileInfo(file), types()));
    // A compressed save leaves the tree unbound, so a later save() cannot write the plain form
    // over the compressed file.
    EXPECT_TRUE(writer.getFilename().isEmpty());
    XTree back;
    ASSERT_TRUE(back.load_from_compressed_file(QFileInfo(file), types()));
    EXPECT_EQ(xtreetest::deviceBytes(back), xtreetest::deviceBytes(t));

    // One changed byte after the digest: the checksum fails and so does the load.
    QByteArray bytes = orvtest::TestDir::readAll(file);
    bytes[20] = char(bytes[20] ^ 1);
    dir.createFile("damaged.z", bytes);
    XTree damaged;
    EXPECT_FALSE(damaged.load_from_compressed_file(dir.file("damaged.z"), types()));
    EXPECT_TRUE(damaged.isEmpty());
    EXPECT_FALSE(damaged.load_from_compressed_file(dir.file("missing.z"), types()));
}

} // namespace
