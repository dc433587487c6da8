/*
 * Checks the adapters that let a runner holding a plain kernel reference start entries that want a
 * GUI kernel, along with the argument vector and the debug switch of the properties. exec() passes
 * on the entry's own result if the kernel is a GUI kernel, and otherwise returns 3 without calling
 * it. The argument cases follow one vector through copy, assignment, move and destruction.
 */
#include "KernelFixture.h"
#include "QtPrinters.h"

#include <orv/AbstractProperties.h>
#include <orv/TestGuiContext.h>
#include <orv/TraditionalArgs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using orv::KelvoTest;
using orv::KernelGUI;
using orv::TestGuiContext;
using orv::TraditionalArgs;

namespace {

// A kernel that is no GUI kernel, as a console runner would pass.
struct PlainKernel : orv::Kernel
{
    using Kernel::Kernel;
    QString toString() override { return QStringLiteral("PlainKernel"); }
};

} // namespace

TEST(RegistryAdapter, GuiEntriesGetTheRunnersKernelAndRefuseOthers)
{
    orvtest::KernelRun run({"adapter"});
    KernelGUI *seen = nullptr;
    TestGuiContext gui(
        [&](KernelGUI &k) {
            seen = &k;
            return 7;
        },
        "gui", "a GUI entry");
    EXPECT_TRUE(gui.isBasicTest());
    EXPECT_TRUE(static_cast<bool>(gui)) << "a GUI entry is something to run";
    EXPECT_EQ(gui.exec(run.kernel), 7);
    EXPECT_EQ(seen, &run.kernel);

    // The explicit std::function<int()> marks this as an entry that takes no kernel.
    TestGuiContext plain(std::function<int()>([] { return 4; }), "plain", "", false);
    EXPECT_EQ(plain.exec(run.kernel), 4) << "without a GUI entry the plain entry runs";

    KelvoTest test([&](KernelGUI &k) {
        seen = nullptr;
        // 5 stands for the same kernel object and 6 for another, so the result alone shows that no
        // copy was passed.
        return &k == &run.kernel ? 5 : 6;
    });
    EXPECT_EQ(test.exec(run.kernel), 5);
    EXPECT_EQ(KelvoTest(nullptr).exec(run.kernel), -1) << "nothing to run";
}

TEST(RegistryAdapter, AKernelThatIsNoGuiKernelGivesThree)
{
    orvtest::Argv argv({"adapter"});
    int argc = argv.argc();
    PlainKernel kernel(argc, argv.argv(), nullptr, false);
    // The result 3 alone would not prove that the entry was left out; this flag does, for both
    // adapters.
    bool ran = false;
    TestGuiContext gui(
        [&](KernelGUI &) {
            ran = true;
            return 0;
        },
        "gui", "");
    EXPECT_EQ(gui.exec(kernel), 3);
    EXPECT_EQ(KelvoTest([&](KernelGUI &) {
                  ran = true;
                  return 0;
              }).exec(kernel),
              3);
    EXPECT_FALSE(ran);
}

TEST(RegistryAdapter, TraditionalArgsOwnTheirStringsAndCopiesOwnCopies)
{
    const TraditionalArgs none;
    EXPECT_TRUE(none.isValid());
    EXPECT_EQ(none.argc, 0);

    auto original = std::make_unique<TraditionalArgs>(QStringList {"prog", "--cfg", "ä.xml"});
    ASSERT_EQ(original->argc, 3);
    EXPECT_EQ(original->argv[3], nullptr) << "closed by a null pointer as main's vector";
    TraditionalArgs copy(*original);
    TraditionalArgs assigned;
    assigned = *original;
    EXPECT_NE(copy.argv[1], original->argv[1]) << "a copy has strings of its own";
    // The original is first changed and then destroyed, so a copy that shared its strings would
    // show "X-cfg" or read freed memory.
    original->argv[1][0] = 'X';
    original.reset(); // its strings are gone; the copies stay readable
    EXPECT_STREQ(copy.argv[1], "--cfg");
    EXPECT_STREQ(assigned.argv[2], "ä.xml");

    TraditionalArgs moved(std::move(copy));
    // The move takes the vector over and leaves null behind, so the two objects do not own the
    // same strings.
    EXPECT_EQ(copy.argv, nullptr);
    EXPECT_EQ(moved.argc, 3);

    testing::internal::CaptureStdout();
    TraditionalArgs(QStringList {"a", "b"}).show();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("TraditionalArgs, valid:true, argc:2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    [0]: 'a'\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    [1]: 'b'\n"), std::string::npos) << out;
}

TEST(RegistryAdapter, PropertiesDebugSwitch)
{
    EXPECT_FALSE(orv::AbstractProperties::isDebug());
    orv::AbstractProperties::setDebug(true);
    EXPECT_TRUE(orv::AbstractProperties::isDebug());
    // The switch is static, so it is turned off again for the cases that follow.
    orv::AbstractProperties::setDebug(false);
}
