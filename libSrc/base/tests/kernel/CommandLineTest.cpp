/*
 * Checks how a program name, a command and a set of keys with values are read from main()'s
 * arguments, from a text or from a URL, and how they are converted and written out again. Most
 * parsing tests are tables whose rows pair an input with the expected parts, compared through a
 * map so that the order of items does not matter. The key checks also read the static argc and
 * argv of orv::Kernel, which ProcessArgs sets for one test and clears again.
 */
#include <orv/CommandLine.h>
#include <orv/Kernel.h>

#include <QUrl>

#include "TestArgv.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Items = std::map<QString, QString>;

// For a key held twice the map would keep the later value, so a duplicate cannot be seen in the
// result.
Items itemsOf(const orv::CommandLine &cmd)
{
    Items out;
    for (const orv::CommandLineItem &item : cmd.getItems())
        out[item.key] = item.value;
    return out;
}

// Owns the C strings of an argument vector.
using orvtest::Argv;

// Points the kernel's view of the process arguments at a vector for one test.
struct ProcessArgs
{
    // Owns the strings the kernel points to, so the object has to live as long as the checks that
    // read them.
    Argv args;
    explicit ProcessArgs(std::initializer_list<const char *> list)
        : args(list)
    {
        orv::Kernel::argc = args.argc();
        orv::Kernel::argv = args.argv();
    }
    ~ProcessArgs()
    {
        // Members are destroyed after this body has run, so the pointers are cleared while the
        // strings still exist.
        orv::Kernel::argc = 0;
        orv::Kernel::argv = nullptr;
    }
};

} // namespace

TEST(CommandLine, FromMain)
{
    struct Row
    {
        std::initializer_list<const char *> args;
        const char *command;
        Items items;
        const char *why;
    };
    // An argument that starts with two dashes opens a new key and is not taken as a value: in "--a
    // --b 5" the key a stays empty and b gets 5. One dash does not count as a key here, which lets
    // -5 through as a value.
    const Row rows[] = {
        {{"prog"}, "", {}, "program only"},
        {{"prog", "run", "x", "--a", "1", "y"},
         "run",
         {{"a", "1"}},
         "words without a key are ignored"},
        {{"prog", "run", "--a", "--b", "5"}, "run", {{"a", ""}, {"b", "5"}}, "key without value"},
        {{"prog", "run", "--a", "1", "--a"}, "run", {{"a", ""}}, "repeated key loses its value"},
        {{"prog", "run", "--n", "-5"}, "run", {{"n", "-5"}}, "single dash is a value"},
        {{"prog", "run", "--File", "x"}, "run", {{"File", "x"}}, "keys keep their case"},
        {{"prog", "run", "--", "v"}, "run", {{"", "v"}}, "bare dashes enter the empty key"},
        {{"prog", "run", "--p", "Ünï cødé"}, "run", {{"p", "Ünï cødé"}}, "arguments are UTF-8"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        Argv a(r.args);
        orv::CommandLine cmd;
        // This item appears in none of the expected maps, so it shows whether fromMain() drops
        // earlier items.
        cmd.setString("stale", "x");
        cmd.fromMain(a.argc(), a.argv());
        EXPECT_EQ(cmd.getProgram(), "prog");
        EXPECT_EQ(cmd.getCommand(), QString::fromUtf8(r.command));
        // The command counts as present exactly when its text is not empty.
        EXPECT_EQ(cmd.hasCommand(), *r.command != 0);
        EXPECT_EQ(itemsOf(cmd), r.items);
    }
    Argv a({"prog", "run", "--File", "x"});
    orv::CommandLine cmd;
    cmd.fromMain(a.argc(), a.argv());
    // Keys are compared with their case, so "file" does not find "File".
    EXPECT_FALSE(cmd.hasKey("file"));
    EXPECT_TRUE(cmd["File"]);
}

TEST(CommandLine, TypedGetters)
{
    orv::CommandLine cmd;
    cmd.setString("n", "-5");
    cmd.setString("bad", "abc");
    cmd.setString("empty", "");
    cmd.setString("huge", "18446744073709551615");
    cmd.setString("big", "9223372036854775807");
    cmd.setString("f", "2.5");
    cmd.setString("q", "say 'hi'");

    EXPECT_EQ(cmd.getInt("n", 9), -5);
    EXPECT_EQ(cmd.getInt("bad", 9), 0) << "a present key that does not convert gives 0";
    EXPECT_EQ(cmd.getInt("absent", 9), 9);
    EXPECT_EQ(cmd.getUInt("bad", 9u), 0u);
    // 2^64 - 1 is too large for a signed 64-bit number, so the conversion fails, and as the key is
    // present the result is 0 and not the default 7. The next line holds the largest value that
    // passes, 2^63 - 1.
    EXPECT_EQ(cmd.getULong("huge", 7), 0u) << "converted as a signed 64-bit number";
    EXPECT_EQ(cmd.getULong("big", 7), 9223372036854775807ull);
    EXPECT_FLOAT_EQ(cmd.getFloat("f", 0), 2.5f);
    EXPECT_DOUBLE_EQ(cmd.getDouble("f", 0), 2.5);
    EXPECT_DOUBLE_EQ(cmd.getDouble("absent", 1.25), 1.25);
    EXPECT_EQ(cmd.getString("absent", "def"), "def");
    // The default stands in for an absent key only; an empty value is returned as it is.
    EXPECT_EQ(cmd.getString("empty", "def"), "");
    // Single quotes become double quotes in this getter, and isString() below compares with the
    // converted text too.
    EXPECT_EQ(cmd.getStringExt("q", "def"), "say \"hi\"");
    EXPECT_TRUE(cmd.isString("q", "say \"hi\""));
    EXPECT_EQ(cmd.getFile("absent", QFileInfo("/tmp/x")).filePath(), "/tmp/x");
    EXPECT_EQ(cmd.getFile("f", QFileInfo()).filePath(), "2.5");

    struct BoolRow
    {
        const char *value;
        bool expected;
    };
    // Besides "1", only the all-lower and all-upper spellings of true and on count as true; "True"
    // does not.
    const BoolRow bools[] = {{"true", true}, {"TRUE", true},  {"on", true},   {"ON", true},
                             {"1", true},    {"True", false}, {"yes", false}, {"", false}};
    for (const BoolRow &b : bools) {
        SCOPED_TRACE(b.value);
        cmd.setString("b", b.value);
        // The default is the opposite of the expected result, so a getter that fell back to it
        // would fail in each row.
        EXPECT_EQ(cmd.getBool("b", !b.expected), b.expected);
    }
    EXPECT_TRUE(cmd.getBool("absent", true));
}

TEST(CommandLine, StringExtReplacesEnvironmentReferences)
{
    qputenv("ORV_CMDLINE_TEST", "value");
    orv::CommandLine cmd;
    cmd.setString("p", "$(ORV_CMDLINE_TEST)/x");
    // The reference is replaced when the value is read, not when it is stored, as the raw text
    // below shows.
    EXPECT_EQ(cmd.getStringExt("p", ""), "value/x");
    EXPECT_EQ(cmd.getString("p", ""), "$(ORV_CMDLINE_TEST)/x") << "raw value unchanged";
    qunsetenv("ORV_CMDLINE_TEST");
}

TEST(CommandLine, SettersWriteTexts)
{
    orv::CommandLine cmd;
    // The character is stored as its number, 65, not as the letter.
    cmd.setChar("c", 'A');
    cmd.setBool("t", true);
    cmd.setShort("s", -3);
    // The value does not fit into 32 bits, so it shows that the full 64 are written.
    cmd.setLONG("l", -9000000000LL);
    // Six significant digits are written, so 3.14159265 becomes 3.14159 and the rest is lost when
    // the text is read back.
    cmd.setFloat("f", 3.14159265f);
    cmd.setDouble("d", 1e20);
    EXPECT_EQ(itemsOf(cmd),
              (Items {{"c", "65"},
                      {"t", "true"},
                      {"s", "-3"},
                      {"l", "-9000000000"},
                      {"f", "3.14159"},
                      {"d", "1e+20"}}));
}

TEST(CommandLine, ToStringFormats)
{
    orv::CommandLine cmd;
    cmd.setProgram("prog");
    cmd.setCommand("run");
    cmd.setString("a", "");
    cmd.setString("b", "2");
    // An empty value still gets the blank that separates it from its key. With the blank before
    // the next key that makes two after --a.
    EXPECT_EQ(cmd.toString(orv::CommandLine::FORMAT_ALL), "prog run --a  --b 2");
    EXPECT_EQ(cmd.toString(orv::CommandLine::FORMAT_COMMAND), "run --a  --b 2");
    EXPECT_EQ(cmd.toString(orv::CommandLine::FORMAT_KEYS), "--a  --b 2");
    cmd.setString("z", "");
    EXPECT_EQ(cmd.toString(orv::CommandLine::FORMAT_KEYS), "--a  --b 2 --z")
        << "trailing blanks trimmed";
    // For this format the URL text is empty even though program, command and keys are set.
    EXPECT_TRUE(cmd.toStringURL(orv::CommandLine::FORMAT_ALL).isEmpty());

    orv::CommandLine bare;
    bare.setProgram("prog");
    EXPECT_EQ(bare.toString(orv::CommandLine::FORMAT_ALL), "prog");
}

TEST(CommandLine, FromString)
{
    struct Row
    {
        const char *text;
        bool ok;
        const char *command;
        Items items;
        const char *why;
    };
    const Row rows[] = {
        {"run --a 1 --b", true, "run", {{"a", "1"}, {"b", ""}}, "plain words"},
        {"run --p \"two  words\" --q x",
         true,
         "run",
         {{"p", "two  words"}, {"q", "x"}},
         "quoted value keeps blanks, drops quotes"},
        {"run --e \"\"", true, "run", {{"e", ""}}, "empty quotes give an empty value"},
        {"run \t --a\t1", true, "run", {{"a", "1"}}, "tabs and runs of blanks"},
        {"run x --a 1 y", true, "run", {{"a", "1"}}, "words without a key are ignored"},
        {"run --a \"open", false, "run", {}, "unclosed quote"},
        {"-x run", false, "", {}, "option before the command"},
        {"\"quoted\" --a 1", false, "", {}, "quoted first piece ignored, then fails at the key"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        orv::CommandLine cmd;
        // The text starts at the command and names no program, so parsing has to leave this one
        // alone.
        cmd.setProgram("prog");
        // No row contains the key m: were the list of required keys kept, getFirstMissingKey()
        // would return it below.
        cmd.addMustHaveKeys("m");
        cmd.setString("stale", "1");
        EXPECT_EQ(cmd.fromString(QString::fromUtf8(r.text)), r.ok);
        EXPECT_EQ(cmd.getProgram(), "prog");
        // After a failed parse only the program is compared; the command and items in those rows
        // are not looked at.
        if (r.ok) {
            EXPECT_EQ(cmd.getCommand(), QString::fromUtf8(r.command));
            EXPECT_EQ(itemsOf(cmd), r.items);
            EXPECT_TRUE(cmd.getFirstMissingKey().isEmpty()) << "key lists are emptied";
        }
    }
}

TEST(CommandLine, FromStringReplacesEnvironmentInValues)
{
    qputenv("ORV_CMDLINE_TEST", "v a l");
    orv::CommandLine cmd;
    // The text is split before references are replaced, so a value with blanks stays whole even
    // without quotes. In the reverse order "--a v a l" would leave just "v" for a.
    ASSERT_TRUE(cmd.fromString("run --a $(ORV_CMDLINE_TEST) --b \"x $(ORV_CMDLINE_TEST)\""));
    EXPECT_EQ(itemsOf(cmd), (Items {{"a", "v a l"}, {"b", "x v a l"}}));
    qunsetenv("ORV_CMDLINE_TEST");
}

TEST(CommandLine, FromUrl)
{
    struct Row
    {
        const char *url;
        bool ok;
        const char *program;
        const char *command;
        Items items;
        const char *why;
    };
    // The first piece of the query is the program, the second the command, and the rest are items.
    // In "k= v =w " the split at the first '=' leaves " v =w ", trimmed to "v =w". A piece with an
    // open quote is dropped and the call still succeeds, whereas fromString() fails on one.
    const Row rows[] = {
        {"http://h/x?prog;run;a=1;b", true, "prog", "run", {{"a", "1"}, {"b", ""}}, "semicolons"},
        {"http://h/x?prog&run&a=1&b", true, "prog", "run", {{"a", "1"}, {"b", ""}}, "ampersands"},
        {"http://h/x?prog;run;p=\"x;y\"",
         true,
         "prog",
         "run",
         {{"p", "x;y"}},
         "separator inside quotes"},
        {"http://h/x?prog;run;k= v =w ",
         true,
         "prog",
         "run",
         {{"k", "v =w"}},
         "split at first '=', value trimmed"},
        {"http://h/x?prog;run;p=\"open", true, "prog", "run", {}, "unclosed piece dropped"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        orv::CommandLine cmd;
        EXPECT_EQ(cmd.fromURL(QString::fromUtf8(r.url)), r.ok);
        EXPECT_EQ(cmd.getProgram(), QString::fromUtf8(r.program));
        EXPECT_EQ(cmd.getCommand(), QString::fromUtf8(r.command));
        EXPECT_EQ(itemsOf(cmd), r.items);
    }
    orv::CommandLine cmd;
    // Without a query there is nothing to parse, and an empty QUrl fails in the same way.
    EXPECT_FALSE(cmd.fromURL(QStringLiteral("http://h/x")));
    EXPECT_FALSE(cmd.fromURL(QUrl()));
}

TEST(CommandLine, FromUrlTakesMissingPartsFromMainCommandLine)
{
    Argv a({"mainprog", "maincmd"});
    int argc = a.argc();
    // The kernel has to be alive during fromURL(), as its arguments supply what the URL leaves
    // out: the query gives "onlyprog" and no command, so "maincmd" is taken from here.
    struct TestKernel : orv::Kernel
    {
        using orv::Kernel::Kernel;
        QString toString() override { return "TestKernel"; }
    } kernel(argc, a.argv(), nullptr, false);

    orv::CommandLine cmd;
    ASSERT_TRUE(cmd.fromURL(QStringLiteral("http://h/x?onlyprog")));
    EXPECT_EQ(cmd.getProgram(), "onlyprog");
    EXPECT_EQ(cmd.getCommand(), "maincmd");
}

TEST(CommandLine, CheckKeysTakesUnambiguousShortKeys)
{
    // The command line objects below are not filled from these arguments; checkKeys() fetches the
    // short options from the kernel itself.
    ProcessArgs args({"prog", "run", "-f", "a.txt"});
    {
        orv::CommandLine cmd;
        // Both names begin with f, so -f matches neither and the first required key is reported as
        // missing.
        cmd.addMustHaveKeys("file,format");
        EXPECT_FALSE(cmd.checkKeys()) << "f is ambiguous";
        EXPECT_FALSE(cmd.hasKey("file"));
        EXPECT_EQ(cmd.getFirstMissingKey(), "file");
    }
    {
        orv::CommandLine cmd;
        // The empty entry between the commas is ignored: the missing key reported is size, not an
        // empty name.
        cmd.addMustHaveKeys("file,,size");
        EXPECT_FALSE(cmd.checkKeys());
        EXPECT_EQ(cmd.getString("file", ""), "a.txt");
        EXPECT_EQ(cmd.getFirstMissingKey(), "size");
    }
    {
        orv::CommandLine cmd;
        cmd.addMustHaveKeys("file");
        // An optional key may be absent without making the check fail.
        cmd.addOptionalKeys("verbose");
        EXPECT_TRUE(cmd.checkKeys());
    }
}

TEST(CommandLine, CheckKeysShortKeyEdgeCases)
{
    // -v is followed by another short option and -q by nothing, so both get an empty value; only
    // -x has one, the 1. Here a word with one dash is not taken as a value, unlike in fromMain().
    ProcessArgs args({"prog", "run", "-v", "-x", "1", "-q"});
    orv::CommandLine cmd;
    cmd.addOptionalKeys("verbose,xval,quiet");
    EXPECT_TRUE(cmd.checkKeys());
    EXPECT_EQ(itemsOf(cmd), (Items {{"verbose", ""}, {"xval", "1"}, {"quiet", ""}}));
}

TEST(CommandLine, HelpMakesCheckFail)
{
    ProcessArgs args({"prog"});
    orv::CommandLine cmd;
    cmd.addMustHaveKeys("file");
    cmd.setString("file", "x");
    EXPECT_TRUE(cmd.checkKeys());
    cmd.setString("HELP", "");
    EXPECT_TRUE(cmd.checkKeys()) << "--HELP is not the help request";
    cmd.setString("help", "");
    // The required key is present, so the request for help alone makes this check fail.
    EXPECT_FALSE(cmd.checkKeys());
    EXPECT_EQ(cmd.showExample("--file x", "line1\nline2"), 6);
}

TEST(CommandLine, ChecksWithoutKernelArguments)
{
    orv::CommandLine cmd;
    cmd.addMustHaveKeys("a");
    // No ProcessArgs exists here, so the kernel's argv is null and the search for short options
    // must cope with that.
    EXPECT_FALSE(cmd.checkKeys());
    // The result is the same 6 as in the test above, even with empty texts and no arguments.
    EXPECT_EQ(cmd.showExample("", ""), 6);
}

TEST(CommandLine, UsageLine)
{
    orv::CommandLine cmd;
    cmd.setCommand("run");
    cmd.addMustHaveKeys("a,b");
    cmd.addOptionalKeys("c");
    // Each key is shown with the fixed word "arg" for its value; true adds the optional keys in
    // brackets.
    EXPECT_EQ(cmd.buildCommandLineExample(true), "run --a arg --b arg [ --c arg ]");
    EXPECT_EQ(cmd.buildCommandLineExample(false), "run --a arg --b arg");
}

TEST(CommandLine, MainCommandLineBeforeAnyKernelIsEmpty)
{
    // No kernel may be alive at this point. If the URL test with its local kernel ran earlier in
    // the same process, the pointer must have been reset when that kernel ended.
    ASSERT_EQ(orv::CommandLine::cmdMain, nullptr);
    // With no kernel there is still a valid object to refer to, and it is empty.
    orv::CommandLine &cmd = orv::CommandLine::getCMD();
    EXPECT_TRUE(cmd.getProgram().isEmpty());
    EXPECT_TRUE(cmd.getItems().empty());
}

TEST(CommandLine, CopyAndMoveKeepAllFields)
{
    orv::CommandLine cmd;
    cmd.setProgram("p");
    cmd.setCommand("c");
    cmd.setString("k", "v");
    cmd.addMustHaveKeys("k");
    orv::CommandLine copy(cmd);
    EXPECT_EQ(copy.toString(orv::CommandLine::FORMAT_ALL), "p c --k v");
    // The list of required keys is copied with the items, and k is among them, so the check
    // passes.
    EXPECT_TRUE(copy.checkKeys());
    orv::CommandLine moved(std::move(copy));
    // Only the target is examined; the test makes no demand on what the move leaves in copy.
    EXPECT_EQ(moved.toString(orv::CommandLine::FORMAT_ALL), "p c --k v");
}
