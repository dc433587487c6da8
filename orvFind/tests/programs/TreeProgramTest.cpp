/*
 * Writes a sample tree to a memory block, reads it back and checks that the copy gives the same
 * digest, children, values and integer array as the original. The second test runs the whole
 * write-and-read program on a small kernel subclass while a recorder collects its log lines. The
 * recorder is read after the logger has quit.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "TestArgv.h"

#include "basic/TreeProgram.h"

#include <orv/Kernel.h>
#include <orv/XMem.h>
#include <orv/XTypeSupporter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Nothing here reads the value; the initializer is run for its effect, during static
// initialization.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

struct TestKernel : orv::Kernel
{
    using orv::Kernel::Kernel;
    QString toString() override { return QStringLiteral("TestKernel"); }
};

using testOrvFinder::xtree::numbersCount;

TEST(TreeProgram, ReadBackEqualsWritten)
{
    const orv::XTypeSupporter &types = orv::XTypeSupporter::basicTypes();
    const orv::XTree written = testOrvFinder::xtree::createSampleTree();
    // Taken before the tree is written, so the digest of the copy is compared with one the round
    // trip cannot have touched.
    const QString digest = written.calc_MD5Sum(types);
    orv::XMem mem = written.createMem(types);
    orv::XTree read;
    ASSERT_TRUE(testOrvFinder::xtree::readTreeFromMem(mem, read));
    EXPECT_EQ(read.calc_MD5Sum(types), digest);
    EXPECT_EQ(read.countChildren(), 4u);
    EXPECT_EQ(read.get<QString>("wetter", QString()), QStringLiteral("gut"));
    EXPECT_FLOAT_EQ(read.get<float>("temperatur", 0.f), 24.75f);
    orv::XTree *bike = read.getTree("bike");
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->countChildren(), 3u);
    // The key has to be spelled letter for letter as it is stored in the sample tree.
    EXPECT_TRUE(bike->containsKey("bicylce"));
    EXPECT_EQ(bike->get<int>("frame_size", 0), 56);
    const orv::XTreeArray &numbers = read.get_tree_array("numbers");
    ASSERT_EQ(numbers.size(), numbersCount);
    EXPECT_EQ(numbers.type(), QStringLiteral("int32"));
    // The array comes back as an untyped pointer: the cast rests on the int32 type name checked
    // above, and the index numbersCount - 1 on the asserted size.
    const auto *values = static_cast<const std::int32_t *>(numbers.getArray());
    EXPECT_EQ(values[1], 100);
    EXPECT_EQ(values[numbersCount - 1], 588888700);
}

// Both trees are shown with the same memory statistics (size and digest of the stream).
TEST(TreeProgram, TwoEqualRamInfoLines)
{
    orvtest::Argv argv({"orvFind", "xtree.writeReadTree2"});
    int argc = argv.argc();
    TestKernel kernel(argc, argv.argv(), nullptr, false);
    auto *recorder = orvtest::startRecording();
    EXPECT_EQ(testOrvFinder::xtree::writeReadTree2(kernel), 0);
    orv::Logger::quit();
    const auto lines = recorder->withPrefix("ramInfo:");
    // Asserted rather than expected, because the next check reads lines[0] and lines[1].
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, lines[1].text);
    EXPECT_EQ(std::count_if(recorder->lines.begin(), recorder->lines.end(),
                            [](const auto &l) { return l.text == QStringLiteral("-"); }),
              1);
}

} // namespace
