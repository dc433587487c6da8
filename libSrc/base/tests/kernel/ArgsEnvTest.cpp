/*
 * Tests an argument vector and an environment held as C arrays, built from a command line, from
 * main()'s parameters or from a record. Both arrays end with a null pointer; the two helpers turn
 * them into values that can be compared. A copy has memory of its own, and a move leaves its
 * source empty. The restart tests work as a pair: one replaces its process by the test program
 * itself, the other runs inside the new process and ends it with a code taken from the new
 * environment.
 */
#include <orv/ArgsEnv.h>
#include <orv/CommandLine.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<QByteArray> argsOf(const orv::ArgsEnv &a)
{
    // The strings are copied, so the result stays valid after the arrays are freed or replaced.
    std::vector<QByteArray> out;
    for (int i = 0; i < a.argc; ++i)
        out.emplace_back(a.argv[i]);
    return out;
}

size_t envCount(const orv::ArgsEnv &a)
{
    size_t n = 0;
    // A null array and an empty list both count as 0; tests that care about the difference look at
    // env itself.
    while (a.env && a.env[n])
        ++n;
    return n;
}

} // namespace

TEST(ArgsEnv, FromCommandLine)
{
    struct Row
    {
        const char *program;
        const char *command;
        std::vector<std::pair<const char *, const char *>> items;
        std::vector<QByteArray> expected;
    };
    // An empty value adds no entry, so b yields just "--b". An empty program or command still
    // keeps its place, which leaves the command at index 1 in each row.
    const Row rows[] = {
        {"p", "run", {{"a", "1"}, {"b", ""}}, {"p", "run", "--a", "1", "--b"}},
        {"p", "", {}, {"p", ""}},
        {"", "", {{"k", "ünï"}}, {"", "", "--k", "ünï"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.expected.size());
        orv::CommandLine cmd;
        cmd.setProgram(QString::fromUtf8(r.program));
        cmd.setCommand(QString::fromUtf8(r.command));
        for (const auto &[k, v] : r.items)
            cmd.setString(QString::fromUtf8(k), QString::fromUtf8(v));
        orv::ArgsEnv a;
        a.fromCommandLine(cmd, false);
        EXPECT_EQ(argsOf(a), r.expected);
        // The exec functions find the end of the vector by this null pointer, not by a count.
        EXPECT_EQ(a.argv[a.argc], nullptr);
        EXPECT_EQ(a.env, nullptr) << "environment untouched without the flag";
    }
}

TEST(ArgsEnv, FromCommandLineWithEnvironmentAndLongValues)
{
    // Set before the object is built, because the environment is read during fromCommandLine().
    qputenv("ORV_ARGSENV_TEST", "x y");
    orv::CommandLine cmd;
    cmd.setCommand("run");
    cmd.setString("long", QString(40000, 'a'));
    orv::ArgsEnv a;
    a.fromCommandLine(cmd, true);
    // The entries are the program, here empty, then "run", "--long" and the value, which puts the
    // value at index 3.
    ASSERT_EQ(a.argc, 4);
    // Of the 40000 characters 32767 remain.
    EXPECT_EQ(std::strlen(a.argv[3]), 32767u) << "entries are cut";
    bool found = false;
    for (size_t i = 0; i < envCount(a); ++i)
        found = found || QByteArray(a.env[i]) == "ORV_ARGSENV_TEST=x y";
    EXPECT_TRUE(found);
    qunsetenv("ORV_ARGSENV_TEST");
}

TEST(ArgsEnv, FromMainCopiesDeeplyAndCopiesMove)
{
    QByteArray a0("prog"), a1("--x"), e0("A=1");
    char *argv[] = {a0.data(), a1.data(), nullptr};
    char *envp[] = {e0.data(), nullptr};

    orv::ArgsEnv a;
    a.fromMain(2, argv, envp);
    // Changes the source after the call: had only the pointer been kept, the first argument would
    // now read "Xrog".
    a0[0] = 'X';
    EXPECT_EQ(argsOf(a), (std::vector<QByteArray> {"prog", "--x"}));
    ASSERT_EQ(envCount(a), 1u);
    EXPECT_STREQ(a.env[0], "A=1");

    orv::ArgsEnv copy(a);
    EXPECT_NE(copy.argv, a.argv);
    EXPECT_EQ(argsOf(copy), argsOf(a));
    const orv::ArgsEnv &same = copy; // self-assignment through an alias
    // An assignment that freed its own arrays before copying would read freed memory here.
    copy = same;
    EXPECT_EQ(argsOf(copy), argsOf(a)) << "self-assignment keeps the contents";

    orv::ArgsEnv moved(std::move(copy));
    // The source gives its arrays away and must hold null afterwards, or two destructors would
    // free the same memory.
    EXPECT_EQ(copy.argc, 0);
    EXPECT_EQ(copy.argv, nullptr);
    EXPECT_EQ(copy.env, nullptr);
    EXPECT_EQ(argsOf(moved), argsOf(a));

    orv::ArgsEnv assigned;
    assigned = a;
    EXPECT_EQ(envCount(assigned), 1u);

    orv::ArgsEnv noEnv;
    noEnv.fromMain(2, argv, nullptr);
    // A null envp gives an empty list with just the end mark, whereas a default object has no list
    // at all.
    ASSERT_NE(noEnv.env, nullptr);
    EXPECT_EQ(noEnv.env[0], nullptr);
}

TEST(ArgsEnv, FromRecordReplacesOnlyTheEnvironment)
{
    QByteArray a0("prog"), e0("OLD=1");
    char *argv[] = {a0.data(), nullptr};
    char *envp[] = {e0.data(), nullptr};
    orv::ArgsEnv a;
    a.fromMain(1, argv, envp);
    orv::XRecord rec;
    rec.setString("B", "two words");
    rec.setString("A", "");
    a.fromRecord(rec);
    // OLD=1 is gone, and the entries come in key order: A is first although B was set first.
    ASSERT_EQ(envCount(a), 2u);
    EXPECT_STREQ(a.env[0], "A=");
    EXPECT_STREQ(a.env[1], "B=two words");
    EXPECT_EQ(argsOf(a), std::vector<QByteArray> {"prog"});
}

TEST(ArgsEnv, DefaultIsEmpty)
{
    orv::ArgsEnv a;
    EXPECT_EQ(a.argc, 0);
    EXPECT_EQ(a.argv, nullptr);
    EXPECT_EQ(a.env, nullptr);
    // Both arrays are null here, so showing them must not follow the pointers.
    a.show(0);
    a.showArgsOnly(0);
}

// Run by the restart test below inside the restarted process.
TEST(ArgsEnvRestart, RestartedProcess)
{
    // The mark is set only by the restart, so in a normal run this test skips itself.
    const QByteArray mark = qgetenv("ORV_RESTART_MARK");
    if (mark.isEmpty())
        GTEST_SKIP() << "only meaningful inside a restarted process";
    // Leaves before googletest can finish and set its own exit code, so the waiting test sees
    // exactly this number.
    std::exit(mark.toInt());
}

TEST(ArgsEnvRestartDeathTest, ExecsOwnProgramWithArgumentsAndEnvironment)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No program has this name, so a restart that searched for argv[0] would fail; the running
    // program's own file has to be used.
    QByteArray a0("not-a-program-on-any-path"),
        a1("--gtest_filter=ArgsEnvRestart.RestartedProcess");
    QByteArray e0("ORV_RESTART_MARK=42");
    char *argv[] = {a0.data(), a1.data(), nullptr};
    char *envp[] = {e0.data(), nullptr};
    orv::ArgsEnv a;
    a.fromMain(2, argv, envp);
    // A successful exec does not return. Code 42 therefore proves that the filter argument and the
    // variable both reached the new process.
    EXPECT_EXIT(a.restartProgram(), testing::ExitedWithCode(42), "");
}
