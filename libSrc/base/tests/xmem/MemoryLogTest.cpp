// The log lines of refused and damaged input. One case: a logger runs once per process.

#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/ArrayTools.h>
#include <orv/Logger.h>
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XMem.h>
#include <orv/XNullDevice.h>

#include <QFile>

#include <gtest/gtest.h>

// Provokes each refusal once, ends the logger, and then looks for the resulting lines by their
// beginning. Exactly one line per text is expected, so a provoking call added here must not log
// one of these texts a second time.
TEST(MemoryLogTest, RefusalsAndDamageAreLogged)
{
    auto *recorder = new orvtest::LogRecorder;
    ASSERT_TRUE(orvtest::startLoggerWith(recorder));

    orv::ArrayTools::show(QByteArray("A"), 30, 5, 5);
    orv::XByteArray three(3, 'x');
    three.charAt(3);
    // Four letters and the terminating zero need 5 bytes where 3 exist, which gives the "5 > 3" in
    // the expected line.
    three.setString("wxyz", true);
    QByteArray out;
    QByteArray framed = orv::ArrayTools::frameQByteArray_MD5("data");
    framed[3] = char(framed[3] ^ 1);
    orv::ArrayTools::unFrameQByteArray_MD5(framed, out);
    // The 8 bytes hold only the count 3, with no string after it, so reading fails at the length
    // of string 0.
    long long count = 3;
    orv::XMem damaged(QByteArray(reinterpret_cast<const char *>(&count), 8));
    damaged.get_string_array();
    orv::XFileMapper notOpen;
    notOpen.mem();
    orv::XNullDevice sink(false);
    char c = 0;
    sink.read(&c, 1);

    orvtest::TestDir dir;
    // Three pages are mapped and the file is then cut to nothing, so reading the last byte touches
    // a page without a file behind it. The warning comes with unMap().
    const QString path = dir.createFile("cut", QByteArray(3 * 4096, 'c'));
    orv::XFileMapper mapper(path, nullptr);
    mapper.mapReadOnly();
    const char *p = mapper.mem();
    QFile::resize(path, 0);
    // The volatile target keeps the compiler from dropping a read whose value is not used.
    volatile char last = p[3 * 4096 - 1];
    (void)last;
    mapper.unMap();

    // The logger is ended before the recorder is read, so that no line is still under way.
    orv::Logger::quit();

    const struct
    {
        const char *text;
        unsigned level;
    } expected[] = {
        {"[1] = ASC{A} HEX{41} DEC{065} BIN{*.....*.} ", orv::TEST},
        {"AbstractMemory::charAt, rnage problem, valid range 0-3, position to read:3", orv::ERROR},
        {"AbstractMemory::set_mem_file, sz > length(), 5 > 3", orv::ERROR},
        {"ArrayTools::unFrameQByteArray_MD5, CHECKSUM problems", orv::ERROR},
        {"XMem::get_string_array, damaged array, string 0 of 3 has no length", orv::ERROR},
        {"XFileMapper::mem, forgot to call 'mapReadOnly' ?", orv::ERROR},
        {"XFileMapper::unMap, '", orv::WARNING},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.text);
        const auto lines = recorder->withPrefix(QString::fromUtf8(e.text));
        ASSERT_EQ(lines.size(), 1u);
        // The word combines a fixed upper part with the level in its low bits, so this checks both
        // at once.
        EXPECT_EQ(lines[0].word, 0x640000u | e.level);
    }
    const auto nullRead = recorder->withPrefix(QStringLiteral("XNullDevice::readData"));
    ASSERT_EQ(nullRead.size(), 1u);
    EXPECT_EQ(nullRead[0].text, QStringLiteral("XNullDevice::readData, useless !"));
    EXPECT_EQ(nullRead[0].word, 0x640000u | orv::ERROR);
}
