/*
 * Pins down the free text helpers: Base64, numeric entities, copies into char buffers, padding and
 * eliding, path cutting, file reading and byte searches in raw memory. Most tests walk a table of
 * inputs and expected results, and SCOPED_TRACE names the row that failed. The search tests turn
 * the returned pointer into an offset, so that their tables can state hits and misses as plain
 * numbers.
 */
#include <orv/Logger.h>
#include <orv/StringTools.h>

#include "TestDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// Offset of a search result in memory, -1 for none.
long offsetOf(const char *memory, const char *found)
{
    return found ? static_cast<long>(found - memory) : -1;
}

struct SearchCase
{
    const char *memory;
    const char *search;
    bool ignoreCase;
    long offset; // of the place found, -1 for none
};

} // namespace

TEST(StringTools, Base64RoundTripAndLenientDecoding)
{
    // The Chinese character lies outside Latin-1, so a round trip through single-byte text would
    // lose it.
    const QString text = QString::fromUtf8("h\xc3\xa4llo \xe4\xb8\xad w\xc3\xb6rld");
    EXPECT_EQ(orv::base64_decode(orv::base64_encode(text)), text);
    EXPECT_EQ(orv::base64_encode("Man"), "TWFu");
    // Two bytes are 16 bits; they need three Base64 digits of 6 bits, and one '=' fills the group
    // of four.
    EXPECT_EQ(orv::base64_encode("Ma"), "TWE=");
    // Line breaks, blanks and padding are skipped.
    EXPECT_EQ(orv::base64_decode("TW\nFu\r\n TW E="), "ManMa");
    EXPECT_EQ(orv::base64_decode("!!!"), "");
}

TEST(StringTools, Entities)
{
    EXPECT_EQ(orv::encode_char(QLatin1Char('<')), "&#60;");
    // The ä has code 228 and is encoded although the list does not name it; the angle brackets are
    // encoded only because the list does.
    EXPECT_EQ(orv::encode_entities(QString::fromUtf8("a\xc3\xa4<b>"), "<>"), "a&#228;&#60;b&#62;");
    // 128 itself stays, only codes above it are encoded.
    EXPECT_EQ(orv::encode_entities(QString(QChar(128)) + QChar(129), ""),
              QString(QChar(128)) + "&#129;");

    // 65601 is 0x10041, and its low 16 bits are 0x41, the letter A. In "&#&#65;" the first "&#"
    // has no digits and stays as text, yet the entity right behind it must still be decoded.
    const struct
    {
        const char *text;
        QString expected;
    } cases[] = {
        {"&#65;B&#65;", "ABA"},
        {"&amp; &#; &#x41; &#65", "&amp; &#; &#x41; &#65"}, // named and malformed stay
        {"&#&#65;", "&#A"},
        {"&#65601;", "A"}, // only the low 16 bits of the code count
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orv::decode_entities(c.text), c.expected);
    }
    const QString mixed = QString::fromUtf8("x\xc3\xa4<\xe4\xb8\xad");
    EXPECT_EQ(orv::decode_entities(orv::encode_entities(mixed, "<")), mixed);
}

TEST(StringTools, CharBuffer)
{
    // Filled with 'x' so that a missing terminator would show. Size 4 leaves room for three
    // characters and the terminator: a, b and ä as the single byte 0xE4, while z is dropped.
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(orv::qStringTo_char_buffer(QString::fromUtf8("ab\xc3\xa4z"), buf, 4), buf);
    EXPECT_EQ(std::string(buf), std::string("ab\xe4"));
    // With size 1 only the terminator fits.
    orv::qStringTo_char_buffer("abc", buf, 1);
    EXPECT_EQ(buf[0], '\0');
}

TEST(StringTools, DisplayTexts)
{
    EXPECT_EQ(orv::createSpace(3), "   ");
    // The length is capped at one million, so a wild count cannot demand huge amounts of memory;
    // fillUpTo has the same cap.
    EXPECT_EQ(orv::createSpace(2000000).size(), 1000000);
    EXPECT_EQ(orv::fillUpTo("ab", 5), "ab   ");
    EXPECT_EQ(orv::fillUpTo("abcdef", 3), "abcdef");
    EXPECT_EQ(orv::fillUpTo("", 2000000).size(), 1000000);

    // Head 3 and tail 2 keep "abc" and "ij" of the ten characters. Head 5 and tail 5 already cover
    // the whole text, so nothing is cut and no dots appear.
    const struct
    {
        const char *text;
        unsigned int head, tail;
        const char *expected;
    } elided[] = {
        {"abcdefghij", 3, 2, "abc...ij"},
        {"abcdefghij", 5, 5, "abcdefghij"},
        {"abcdefghij", 4, 0, "abcd..."},
        {"", 0, 0, ""},
    };
    for (const auto &c : elided) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orv::elidedString(c.text, c.head, c.tail), c.expected);
    }
    EXPECT_EQ(orv::elidedLine("abcdefghij", 3, 2), "abc...ij");
    EXPECT_EQ(orv::elidedLine("abcde", 3, 2), "abcde");

    // Each side gets a quote only if it lacks one. A lone quote serves as both sides and stays as
    // it is, while empty text gets a pair.
    const struct
    {
        const char *text;
        const char *quoted;
    } quotes[] = {{"a", "\"a\""}, {"\"a", "\"a\""}, {"a\"", "\"a\""}, {"\"", "\""}, {"", "\"\""}};
    for (const auto &c : quotes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orv::ensureStringIsQuoted(c.text), c.quoted);
    }

    // Blanks at both ends go, and so does one trailing ',' or '|'. Only one: "a,," keeps its first
    // comma.
    EXPECT_EQ(orv::format_toString_arguments(" a, b, "), "a, b");
    EXPECT_EQ(orv::format_toString_arguments("a | "), "a");
    EXPECT_EQ(orv::format_toString_arguments("a,,"), "a,");
    EXPECT_EQ(orv::format_toString_arguments(QString()), "");

    // A length of 2 changes the first two bytes, whereas 0 stands for the whole text. The byte
    // 0xE4 stays in both cases, since only ASCII letters are raised here.
    char text[] = "abc\xe4z";
    orv::toUpperCase(text, 2);
    EXPECT_STREQ(text, "ABc\xe4z");
    orv::toUpperCase(text, 0);
    EXPECT_STREQ(text, "ABC\xe4Z");
}

TEST(StringTools, Paths)
{
    // Both kinds of slash separate. Text without a separator comes back whole, except that a
    // single character gives an empty result, and a slash at the very front is not cut at, so "/x"
    // stays.
    const struct
    {
        const char *path;
        const char *dir;
    } dirs[] = {
        {"C:/data/x.txt", "C:/data"},
        {"x.txt", "x.txt"},
        {"a/", "a"},
        {"/x", "/x"},
        {"x", ""},
        {"", ""},
        {"/home/u/f", "/home/u"},
        {"a\\b\\c", "a\\b"},
    };
    for (const auto &c : dirs) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(orv::getDirPath(c.path), c.dir);
    }
    // Beyond 2047 characters no separator is looked for.
    const QString longPath = QString(3000, QLatin1Char('a')) + "/f";
    // The slash sits at index 3000, past the limit, so the path comes back uncut.
    EXPECT_EQ(orv::getDirPath(longPath), longPath);

    // The last part of the first path is replaced by the second path. A base that already ends in
    // a slash ends up with two of them.
    EXPECT_EQ(orv::getAbsPath("C:/cfg/app.xml", "img/a.png"), "C:/cfg/img/a.png");
    EXPECT_EQ(orv::getAbsPath("C:/cfg/", "a.png"), "C:/cfg//a.png");
    EXPECT_EQ(orv::getAbsPath("/etc/orv/app.xml", "inc.xml"), "/etc/orv/inc.xml");

    EXPECT_EQ(orv::drive_num_from_path(QFileInfo("/")), -1);
    EXPECT_TRUE(orv::is_drive(QFileInfo("/")));
    EXPECT_FALSE(orv::is_drive(QFileInfo("/x")));
}

TEST(StringTools, StringFromFile)
{
    orvtest::TestDir dir;
    // The file holds one CRLF and one LF; the reader gives a plain "\n" for both and decodes the
    // bytes as UTF-8.
    const QString path = dir.createFile("t.txt", "a\r\nb\xc3\xa4\n");
    EXPECT_EQ(orv::string_from_file(path), QString::fromUtf8("a\nb\xc3\xa4\n"));
    EXPECT_EQ(orv::string_from_file(QFileInfo(path)), QString::fromUtf8("a\nb\xc3\xa4\n"));
    // A missing file reads as empty text, so the result alone does not tell it from an empty file.
    EXPECT_EQ(orv::string_from_file(dir.file("missing.txt")), "");
}

TEST(StringTools, CheckArgsHelp)
{
    char prog[] = "prog";
    char help[] = "--Help";
    char other[] = "--x";
    char upper[] = "--HELP";
    // The count decides how many entries are looked at, case is ignored, and entry 0 is examined
    // too, as the one-entry array shows.
    char *withHelp[] = {prog, other, help};
    char *without[] = {prog, other};
    char *nameOnly[] = {upper};
    EXPECT_TRUE(orv::checkArgsHelp(3, withHelp));
    EXPECT_FALSE(orv::checkArgsHelp(2, without));
    EXPECT_FALSE(orv::checkArgsHelp(1, without));
    EXPECT_TRUE(orv::checkArgsHelp(1, nameOnly));
    EXPECT_FALSE(orv::checkArgsHelp(0, nameOnly));
    EXPECT_EQ(orv::getOSVersion(), "");
}

TEST(StringTools, MemSearchFindsEveryOccurrence)
{
    // In "aab" the search for "ab" matches the a at 0 and then fails at 1. It has to go on from 1
    // and not from 2, or the hit at 1 would be lost.
    const SearchCase cases[] = {
        {"xab", "ab", false, 1},   {"aab", "ab", false, 1}, // overlapping start
        {"aab", "AB", true, 1},    {"xAbab", "ab", true, 1}, // an earlier byte of the other case
                                                             // wins
        {"abAB", "AB", false, 2},  {"xyz", "xyz", false, 0}, {"xyz", "xza", false, -1},
        {"aaab", "aab", false, 1}, {"ab", "abc", false, -1}, // longer than the memory
        {"zzzA", "a", true, 3},    {"zzzA", "a", false, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.memory) + " / " + c.search);
        const std::size_t size = std::strlen(c.memory);
        EXPECT_EQ(
            offsetOf(c.memory,
                     orv::memSearch(c.memory, size, c.search, std::strlen(c.search), c.ignoreCase)),
            c.offset);
        // The QString form must find the same place as the byte form for every row.
        EXPECT_EQ(
            offsetOf(c.memory, orv::memSearch(c.memory, size, QString(c.search), c.ignoreCase)),
            c.offset);
    }
    const char mem[] = "abc";
    // An empty search gives null and not a hit at the start of the memory.
    EXPECT_EQ(orv::memSearch(mem, 3, "a", 0, false), nullptr);
    EXPECT_EQ(orv::memSearch(mem, 0, "a", 1, false), nullptr);
    // A search may stop anywhere inside a larger buffer: bytes behind memorySize are never read.
    EXPECT_EQ(orv::memSearch(mem, 2, "bc", 2, false), nullptr);

    // Offsets count bytes, not characters: g and r take one byte each and ü takes two, so ß starts
    // at 4 although it is at index 3 of the text.
    const QByteArray utf8 = QString::fromUtf8("gr\xc3\xbc\xc3\x9f").toUtf8();
    EXPECT_EQ(offsetOf(utf8.constData(),
                       orv::memSearch(utf8.constData(), utf8.size(), QString::fromUtf8("\xc3\x9f"),
                                      false)),
              4);
}

TEST(StringTools, MemSearchWord)
{
    // A hit glued to a letter is passed over and the search goes on: in "concat cat" the one at 3
    // follows an n, so 7 is the answer. Both ends of the memory count as word borders.
    const SearchCase cases[] = {
        {"concat cat", "cat", false, 7}, {"cat", "cat", false, 0},
        {"(cat)", "cat", false, 1},      {"cats concat", "cat", false, -1},
        {"Concat CAT.", "cat", true, 7}, {"Concat CAT.", "CAT", true, 7},
        {"catcat cat", "cat", false, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.memory);
        EXPECT_EQ(
            offsetOf(c.memory,
                     orv::memSearchWord(c.memory, std::strlen(c.memory), c.search, c.ignoreCase)),
            c.offset);
    }
}

TEST(StringTools, MainThreadIsTheLoggersMainThread)
{
    orv::Logger::setThreadIDMain();
    EXPECT_TRUE(orv::isMainThread());
    // Starts as true so that the check cannot pass unless the thread really wrote its answer;
    // join() makes reading it here free of a race.
    bool inOther = true;
    std::thread other([&inOther] { inOther = orv::isMainThread(); });
    other.join();
    EXPECT_FALSE(inOther);
}
