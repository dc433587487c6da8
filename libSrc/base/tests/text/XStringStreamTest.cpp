/*
 * Checks the text output helpers: xprintF, which puts its arguments in place of '$' signs, prf
 * with printf conversions, and XStringStream, which collects text in a string of its own, in a
 * caller's string or in a device. Most xprintF cases are rows of a name, the produced text and the
 * expected text, handed to checkTexts. The stream tests depend on the order of their calls, since
 * each one appends to what was written before.
 */
#include <orv/XAtomic.h>
#include <orv/XStringStream.h>

#include <QBuffer>
#include <QLocale>

#include "TextCases.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Stands for a class that the formatter knows nothing about except that it has a toString()
// member.
struct WithToString
{
    QString toString() const { return QStringLiteral("vec(1,2)"); }
};

// A scoped enum does not convert to an integer by itself, so the formatter has to do the
// conversion.
enum class Colour { Red = 3 };

} // namespace

TEST(XprintF, DollarRuleFillsLeftToRight)
{
    // Kept in a typed variable, because a bare nullptr has a type of its own and would not say
    // which kind of format is meant.
    const char *nullFormat = nullptr;
    orvtest::checkTexts({
        {"surplus $ stays", orv::xprintF("a$b$c", 1), "a1b$c"},
        {"surplus argument dropped", orv::xprintF("a$b", 1, 2), "a1b"},
        {"no escape: $$ takes two", orv::xprintF("$$", 1, 2), "12"},
        {"null format with arguments", orv::xprintF(nullFormat, 1), ""},
        {"null format alone", orv::xprintF(nullFormat), ""},
        {"no arguments keeps $", orv::xprintF("50$"), "50$"},
        {"argument text is not rescanned", orv::xprintF("$-$", QStringLiteral("x$y"), 2), "x$y-2"},
        {"percent has no meaning", orv::xprintF("%d $%", 5), "%d 5%"},
        {"format without $ drops all", orv::xprintF("plain", 1, 2), "plain"},
    });
}

TEST(XprintF, ArgumentKinds)
{
    // The two null pointers differ only in const, yet print differently: the const one writes
    // "nullptr", the other writes nothing.
    const char *nullUtf8 = nullptr;
    char *nullBytes = nullptr;
    const char *utf8 = "\xc3\xa4"; // ä as UTF-8
    // Not const on purpose of the case: a writable char array is read as Latin-1, where 0xE4 is a
    // whole character, while the const char* above needs two UTF-8 bytes for the same letter.
    char latin1[] = "\xe4"; // ä as one Latin-1 byte
    std::atomic<int> atomicValue {42};
    const orv::XAtomic<int> frameworkAtomic(-3);
    const orv::XAtomic<bool> frameworkFlag(true);
    // The smallest long long is written as a subtraction because 9223372036854775808 on its own
    // does not fit the type. The QString and QChar rows use characters outside Latin-1, which a
    // detour through single bytes would lose.
    orvtest::checkTexts({
        {"bool true", orv::xprintF("$", true), "true"},
        {"bool false", orv::xprintF("$", false), "false"},
        {"double fixed 6", orv::xprintF("$", 1.5), "1.500000"},
        {"negative double", orv::xprintF("$", -2.0), "-2.000000"},
        {"float widened", orv::xprintF("$", 0.5f), "0.500000"},
        {"negative int", orv::xprintF("$", -7), "-7"},
        {"no grouping", orv::xprintF("$", 1234567), "1234567"},
        {"unsigned long long", orv::xprintF("$", 18446744073709551615ULL), "18446744073709551615"},
        {"long long min", orv::xprintF("$", (long long)(-9223372036854775807LL - 1)),
         "-9223372036854775808"},
        {"short", orv::xprintF("$", (short)-3), "-3"},
        {"atomic", orv::xprintF("$", atomicValue), "42"},
        {"framework atomic", orv::xprintF("$ $", frameworkAtomic, frameworkFlag), "-3 true"},
        {"enum as integer", orv::xprintF("$", Colour::Red), "3"},
        {"null const char* writes nullptr", orv::xprintF("a$b", nullUtf8), "anullptrb"},
        {"null char* writes nothing", orv::xprintF("a$b", nullBytes), "ab"},
        {"const char* is UTF-8", orv::xprintF("$", utf8), QString(QChar(0xe4))},
        {"char array is Latin-1", orv::xprintF("$", latin1), QString(QChar(0xe4))},
        {"string literal", orv::xprintF("<$>", "lit"), "<lit>"},
        {"char", orv::xprintF("$", 'x'), "x"},
        {"QChar", orv::xprintF("$", QChar(0x416)), QString(QChar(0x416))},
        {"QString non-ASCII", orv::xprintF("$", QString::fromUtf8("\xe4\xb8\xad")),
         QString::fromUtf8("\xe4\xb8\xad")},
        {"toString member", orv::xprintF("v=$", WithToString()), "v=vec(1,2)"},
    });
}

// A format that is text already, as a translation gives it, keeps every character; the `$` rule
// is the same as for a byte format.
TEST(XprintF, TextFormatKeepsEveryCharacter)
{
    const QString russian = QString::fromUtf8("всего файлов:$ => $");
    const QString german = QString::fromUtf8("Größe '$' ist nicht lesbar");
    // In the byte form each UTF-8 byte of the format becomes one Latin-1 character, so "ö" turns
    // into two wrong ones. The expected text of that row is built in the same way from the same
    // bytes. Formats with non-ASCII letters therefore have to be passed as QString.
    orvtest::checkTexts({
        {"Cyrillic with numbers", orv::xprintF(russian, QStringLiteral("1.234"), 5),
         QString::fromUtf8("всего файлов:1.234 => 5")},
        {"umlaut and sharp s", orv::xprintF(german, QStringLiteral("12x")),
         QString::fromUtf8("Größe '12x' ist nicht lesbar")},
        {"the byte form reads the same UTF-8 as Latin-1",
         orv::xprintF(german.toUtf8().constData(), 1),
         QString::fromLatin1(german.toUtf8()).replace(QLatin1Char('$'), QLatin1Char('1'))},
        {"surplus $ stays", orv::xprintF(QString::fromUtf8("ä$ö$ü"), 1),
         QString::fromUtf8("ä1ö$ü")},
        {"surplus argument dropped", orv::xprintF(QString::fromUtf8("ж$"), 1, 2),
         QString::fromUtf8("ж1")},
        {"no escape: $$ takes two", orv::xprintF(QStringLiteral("$$"), 1, 2), "12"},
        {"argument text is not rescanned",
         orv::xprintF(QString::fromUtf8("$—$"), QStringLiteral("x$y"), 2.5),
         QString::fromUtf8("x$y—2.500000")},
        {"format without $ drops all", orv::xprintF(QString::fromUtf8("Привет"), 1),
         QString::fromUtf8("Привет")},
        {"null format", orv::xprintF(QString(), 1), ""},
    });
    // The member function follows the same rule for a text format and appends behind the "<" that
    // is already there.
    QString target = QStringLiteral("<");
    orv::XStringStream stream(target);
    stream.appendF(QString::fromUtf8("$ не просмотрено"), 2);
    EXPECT_EQ(stream.toString().toStdString(), "<2 не просмотрено");
}

TEST(XprintF, NumbersIgnoreTheDefaultLocale)
{
    // German writes 0.5 as "0,5" and groups 1234567 with dots, so a formatter that used the
    // default locale would show up at once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(orv::xprintF("$ $", 0.5, 1234567).toStdString(), "0.500000 1234567");
    EXPECT_EQ(orv::prf("%.2f", 0.5).toStdString(), "0.50");
    // The default locale holds for the whole process, so it is set back for the tests that run
    // later. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    QLocale::setDefault(QLocale::c());
}

TEST(XStringStream, PrintForms)
{
    orv::XStringStream s;
    const char *nullText = nullptr;
    s.print("a");
    s.print(nullText);
    // As a value to print, a null pointer gives "nullptr"; as a format it adds nothing.
    s.appendF(nullText);
    s.appendF("-");
    // The leading number is an indent: two blanks before x here, one before q below. Only println
    // ends the line, so "q" and "!" share one.
    s.println(2, "x");
    s.print(1, QStringLiteral("q"));
    s.println(QStringLiteral("!"));
    EXPECT_EQ(s.toString().toStdString(), "anullptr-  x\n q!\n");
}

TEST(XStringStream, ToStringRepeatsAndAppends)
{
    orv::XStringStream s;
    s.print("ab");
    // toString() does not use the text up: later prints go on behind it, and asking twice gives
    // the same result.
    EXPECT_EQ(s.toString().toStdString(), "ab");
    s.print("c");
    EXPECT_EQ(s.toString().toStdString(), "abc");
    EXPECT_EQ(s.toString().toStdString(), "abc");
    s.appendF("$|$", 1, 2.25);
    EXPECT_EQ(s.toString().toStdString(), "abc1|2.250000");
    EXPECT_TRUE(s.isOK());
    EXPECT_EQ(s.statusToString().toStdString(), "Ok");
}

TEST(XStringStream, OverCallersString)
{
    // The stream appends to the caller's text instead of replacing it. The block ends the stream's
    // life before target is read on its own, so target has to hold the text without it.
    QString target = QStringLiteral("ab");
    {
        orv::XStringStream s(target);
        s.print("c");
        EXPECT_EQ(s.toString().toStdString(), "abc");
    }
    EXPECT_EQ(target.toStdString(), "abc");
}

TEST(XStringStream, FailedWriteShowsInStatus)
{
    QBuffer readOnly;
    // Opened without write access so that writing must fail.
    readOnly.open(QIODevice::ReadOnly);
    orv::XStringStream s(&readOnly);
    s.print("x");
    // Printed text may wait in the stream's buffer, so the device sees it, and the error appears,
    // only after a flush.
    s.flush();
    EXPECT_FALSE(s.isOK());
    EXPECT_EQ(s.statusToString().toStdString(), "WriteFailed");
}

// The null and over-long formats are not literals on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
TEST(Prf, PrintfConversions)
{
    // Here a null format gives a visible marker text, unlike xprintF, which gives an empty string.
    const char *nullFormat = nullptr;
    const std::string longFormat(4096, 'a');
    const std::string longText(5000, 'b');
    orvtest::checkTexts({
        {"field width", orv::prf("%05d", 42), "00042"},
        {"null format", orv::prf(nullFormat), "<<<prf,nullpointer>>>"},
        {"UTF-8 text", orv::prf("%s", "\xc3\xa4"), QString(QChar(0xe4))},
    });
    // The two limits act differently: a format of 4096 characters gives an empty result, while an
    // overlong output is cut, here from 5000 characters to 4095.
    EXPECT_TRUE(orv::prf(longFormat.c_str()).isEmpty());
    EXPECT_EQ(orv::prf("%s", longText.c_str()).size(), 4095);
}
#pragma GCC diagnostic pop
