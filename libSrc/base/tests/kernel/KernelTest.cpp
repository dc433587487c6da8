/*
 * Checks how a kernel takes over the command line and makes itself reachable through static
 * members, how work, memory blocks and value trees reach the main thread, and how the help switch
 * is found and answered. A kernel belongs to one test and ends with it, since constructing it
 * changes state of the whole process, such as the current kernel and the main command line. The
 * tests with a worker thread share one path: the worker hands over callbacks, the test thread runs
 * them inside execute(), the last one calls quit(), and the results are read after the worker has
 * been joined.
 */
#include <orv/Abstract_ORV_Program.h>
#include <orv/Kernel.h>
#include <orv/XMem.h>
#include <orv/XTree.h>

#include <QCoreApplication>

#include "FreshLogger.h"
#include "TestArgv.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The constant exists for its initializer, which runs during static initialization and so before
// main starts the tests.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Inherits the base constructors, so a test passes the same four arguments: argc, argv, a pointer
// that is null throughout here, and the flag that asks for the placeholder.
struct TestKernel : orv::Kernel
{
    using orv::Kernel::Kernel;
    QString toString() override { return QStringLiteral("TestKernel"); }
};

using orvtest::Argv;

} // namespace

// With the flag set, the kernel inserts a command after the program name: three arguments become
// four and "--a" moves from index 1 to index 2. The count changes in the caller's own variable
// too, which is why argc has to be a named int and not the result of a.argc().
TEST(Kernel, PlaceHolderBecomesTheCommand)
{
    Argv a({"prog", "--a", "1"});
    int argc = a.argc();
    TestKernel k(argc, a.argv(), nullptr, true);

    EXPECT_EQ(argc, 4);
    ASSERT_EQ(orv::Kernel::argc, 4);
    EXPECT_STREQ(orv::Kernel::argv[0], "prog");
    EXPECT_STREQ(orv::Kernel::argv[1], "PlaceHolder");
    EXPECT_STREQ(orv::Kernel::argv[2], "--a");
    EXPECT_STREQ(orv::Kernel::argv[3], "1");
    // The C rule argv[argc] == nullptr also holds for the enlarged vector, so four arguments need
    // five slots.
    EXPECT_EQ(orv::Kernel::argv[4], nullptr);
    EXPECT_EQ(k.getCommand(), "PlaceHolder");
    EXPECT_EQ(k.getString("a", ""), "1");
    EXPECT_STREQ(a.argv()[1], "--a") << "the caller's vector is not changed";
    EXPECT_EQ(orv::Kernel::getArgsEnv().argc, 4);
}

TEST(Kernel, WithoutPlaceHolderArgumentsStay)
{
    Argv a({"prog", "run", "--a", "1"});
    int argc = a.argc();
    TestKernel k(argc, a.argv(), nullptr, false);
    EXPECT_EQ(argc, 4);
    // This compares pointers: without an insertion the kernel uses the caller's vector itself, so
    // the Argv object must live as long as Kernel::argv is read.
    EXPECT_EQ(orv::Kernel::argv, a.argv());
    EXPECT_EQ(k.testName(), "run");
    EXPECT_EQ(orv::Kernel::theTestName(), "run");
    EXPECT_EQ(k.getString("a", ""), "1");
    EXPECT_EQ(&orv::Kernel::kernel(), &k);
    // The same object serves as current kernel and as main command line; &k converts to its
    // command line base for this comparison.
    EXPECT_EQ(&orv::CommandLine::getCMD(), &k);

    const orv::StartTestParameter p = k.getStartTestParameter();
    EXPECT_EQ(p.program, "prog");
    EXPECT_EQ(p.command, "run");
    // The pair "--a 1" forms one item, while program and command have fields of their own.
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items[0].key, "a");
}

// The two registrations follow different rules: the newest kernel becomes the current one, but the
// first command line stays the main one for as long as it lives.
TEST(Kernel, SecondKernelReplacesKernelButNotMainCommandLine)
{
    Argv a({"prog", "first"});
    Argv b({"prog", "second"});
    int argcA = a.argc();
    int argcB = b.argc();
    // Held by pointer so that the test can destroy it by hand, after the second kernel is gone.
    auto first = std::make_unique<TestKernel>(argcA, a.argv(), nullptr, false);
    {
        TestKernel second(argcB, b.argv(), nullptr, false);
        EXPECT_EQ(&orv::Kernel::kernel(), &second);
        EXPECT_EQ(orv::CommandLine::getCMD().getCommand(), "first");
    }
    // The first kernel is still alive here, yet the static pointer does not fall back to it. Code
    // that needs a current kernel after this point would have to create a new one.
    EXPECT_EQ(orv::Kernel::_kernel, nullptr) << "a destroyed kernel is not reachable";
    first.reset();
    EXPECT_EQ(orv::CommandLine::cmdMain, nullptr);
    EXPECT_TRUE(orv::Kernel::theTestName().isEmpty());
}

TEST(Kernel, CompanyNameAndReboot)
{
    // The name is static, so the default can be read here only while nothing in this process has
    // set another one.
    EXPECT_EQ(orv::Kernel::companyName(), "orvaneEngine");
    orv::Kernel::setCompanyName("acme");
    Argv a({"prog"});
    int argc = a.argc();
    TestKernel k(argc, a.argv(), nullptr, false);
    EXPECT_EQ(QCoreApplication::organizationName(), "acme");
    EXPECT_FALSE(orv::Kernel::isRebootProgram());
    orv::Kernel::setRebootProgram(true);
    EXPECT_TRUE(orv::Kernel::isRebootProgram());
    // No quit is arranged, so execute() of the base kernel has to return by itself.
    EXPECT_EQ(k.execute(), 0);
}

namespace {

// Counts the events of one type that reach it.
class EventCounter : public QObject
{
public:
    explicit EventCounter(int type)
        : type(type)
    { }
    bool event(QEvent *e) override
    {
        // Counting does not use the event up: QObject::event still decides the result. It returns
        // true for type numbers from QEvent::User (1000) upwards, so sendEvent with type 9100
        // reports success.
        if (int(e->type()) == type)
            ++seen;
        return QObject::event(e);
    }
    int type;
    int seen = 0;
};

} // namespace

TEST(KernelTerminal, WorkFromOtherThreadsRunsInOrderInTheMainLoop)
{
    Argv a({"prog", "run"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    EXPECT_EQ(k.toString(), "KernelTerminal");

    std::vector<int> order;
    const auto mainThread = std::this_thread::get_id();
    bool allInMain = true;
    // The worker may post before execute() has started the loop, so callbacks that arrive early
    // must be kept until the loop runs.
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            orv::Kernel::runInGui(
                [&, i] {
                    // The number i is copied because the callback can run after the loop has moved
                    // on. The vector and the flag need no lock as long as the callbacks run in the
                    // main thread, which is what allInMain records.
                    order.push_back(i);
                    allInMain = allInMain && std::this_thread::get_id() == mainThread;
                },
                500);
        }
        // Posted last, and it must not overtake the callbacks before it although its wait value is
        // 0 and theirs is 500; otherwise fewer than 50 entries would be there.
        orv::Kernel::runInGui([&k] { k.quit(); }, 0);
    });
    EXPECT_EQ(k.execute(), 0);
    worker.join();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allInMain);
}

TEST(KernelTerminal, RunsAtOnceInTheMainThreadAndPassesForeignEvents)
{
    Argv a({"prog"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    bool ran = false;
    orv::Kernel::runInGui([&] { ran = true; }, 0);
    EXPECT_TRUE(ran) << "wait 0 in the GUI thread runs before returning";

    // The receiver is an ordinary object and the event a plain QEvent, sent while a terminal
    // kernel exists. A count of one shows that the type number alone does not make the kernel take
    // the event.
    EventCounter receiver(9100);
    QEvent foreign(static_cast<QEvent::Type>(9100));
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &foreign));
    EXPECT_EQ(receiver.seen, 1) << "a 9100 event that is no kernel event passes untouched";
}

TEST(KernelTerminal, MemoryBlocksMoveIntoTheMainThread)
{
    orv::XMem direct("direct");
    QString seen;
    // The callback has to run before the call returns, because the result is checked right after
    // it and no loop is there to run it later.
    orv::Kernel::move_mem_to_main_thread(std::move(direct), [&seen](orv::XMem &&m) {
        seen = QString::fromUtf8(m.mem(), int(m.length()));
    });
    // The prefix check leaves open whether length() counts bytes beyond the text.
    EXPECT_TRUE(seen.startsWith("direct")) << "no application: the caller's thread runs it";
    EXPECT_EQ(direct.length(), 0u) << "moved, not copied";

    Argv a({"prog"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    const auto mainThread = std::this_thread::get_id();
    bool inMain = false;
    QString received;
    std::thread worker([&] {
        // The block is local to the worker and can be gone before the callback runs, so its
        // content has to travel with the call.
        orv::XMem block("from worker");
        orv::Kernel::move_mem_to_main_thread(std::move(block), [&](orv::XMem &&m) {
            inMain = std::this_thread::get_id() == mainThread;
            received = QString::fromUtf8(m.mem(), int(m.length()));
            // Quits after both results are stored, so execute() cannot return before they are set.
            k.quit();
        });
    });
    EXPECT_EQ(k.execute(), 0);
    worker.join();
    EXPECT_TRUE(inMain);
    EXPECT_TRUE(received.startsWith("from worker"));
}

TEST(KernelTerminal, ValueTreesMoveIntoTheMainThread)
{
    orv::XTree direct;
    direct.setString("k", "v");
    unsigned seen = 0;
    orv::Kernel::move_tree_to_main_thread(std::move(direct),
                                          [&seen](orv::XTree &&t) { seen = t.countChildren(); });
    // One setString call on an empty tree counts as one child.
    EXPECT_EQ(seen, 1u);
    EXPECT_TRUE(direct.isEmpty()) << "moved, not copied";

    Argv a({"prog"});
    int argc = a.argc();
    orv::KernelTerminal k(argc, a.argv(), nullptr, false);
    const auto mainThread = std::this_thread::get_id();
    bool inMain = false;
    QString value;
    std::thread worker([&] {
        orv::XTree tree;
        tree.setString("from", "worker");
        orv::Kernel::move_tree_to_main_thread(std::move(tree), [&](orv::XTree &&t) {
            inMain = std::this_thread::get_id() == mainThread;
            // The empty default makes a lost entry show up as a mismatch below.
            value = t.get<QString>("from", QString());
            k.quit();
        });
    });
    EXPECT_EQ(k.execute(), 0);
    worker.join();
    EXPECT_TRUE(inMain);
    EXPECT_EQ(value, "worker");
}

namespace {

struct TestProgram : orv::Abstract_ORV_Program
{
    int mainMethod(int, char **, char **) override { return 0; }
};

} // namespace

TEST(Abstract_ORV_Program, HelpSwitchInAnyCaseAnywhere)
{
    struct Row
    {
        // Aggregate initialization extends the life of the arrays behind these lists to that of
        // rows, so they can be read in the loop.
        std::initializer_list<const char *> args;
        bool help;
    };
    // Case and position do not matter, not even index 0, but both dashes do: "-help" and "help"
    // are no match.
    const Row rows[] = {
        {{"prog", "--help"}, true}, {{"prog", "run", "--HeLp"}, true}, {{"--HELP"}, true},
        {{"prog", "-help"}, false}, {{"prog", "help"}, false},         {{"prog"}, false},
    };
    for (const Row &r : rows) {
        Argv a(r.args);
        EXPECT_EQ(orv::Abstract_ORV_Program::checkHelp(a.argc(), a.argv()), r.help);
    }
}

TEST(Abstract_ORV_Program, HelpTextGoesToStandardOutput)
{
    TestProgram program;
    Argv a({"prog", "--help"});
    EXPECT_TRUE(program.init(a.argc(), a.argv(), nullptr));
    // GoogleTest allows one capture of standard output at a time, so this one is ended before the
    // next begins. A null help text must print nothing.
    testing::internal::CaptureStdout();
    program.showProgramHelp(a.argc(), a.argv(), nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    program.showProgramHelp(a.argc(), a.argv(), nullptr, "usage: prog run");
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching instead of comparing the whole output leaves room for other lines around the help
    // text.
    EXPECT_NE(out.find("usage: prog run\n"), std::string::npos);
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the kernel for the help text is gone";
}
