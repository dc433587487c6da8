/*
 * Sends a sample value tree through a stream in memory and shows it before and after.
 * writeReadTree2 writes the tree from createSampleTree into an XMem, and readTreeFromMem parses
 * that memory into a second tree. The two trees are not compared by code: the exit code tells
 * whether the stream could be read, and the logged output is there to compare by eye. Writer and
 * reader both use the basic types.
 */
#include "basic/TreeProgram.h"

#include <orv/Logger.h>
#include <orv/TestContext.h>
#include <orv/XMem.h>
#include <orv/XMemoryWrapper.h>
#include <orv/XNullDevice.h>
#include <orv/XTypeSupporter.h>

#include <cstdint>

using namespace orv;

namespace testOrvFinder::xtree {

namespace {

void showWithRamInfo(const XTree &tree)
{
    const XTypeSupporter &types = XTypeSupporter::basicTypes();
    tree.show(types, 0, QString(), false, -1);
    Logger::logFormatted<DEBUG>("ramInfo:$", tree.createRamInfo(types, true).toString(false));
}

} // namespace

XTree createSampleTree()
{
    XTree root;
    root.setString(QStringLiteral("wetter"), QStringLiteral("gut"));
    root.set<float>(QStringLiteral("temperatur"), 24.75f);
    XTree bike;
    bike.setString(QStringLiteral("bicylce"), QStringLiteral("Veloria"));
    bike.set<int>(QStringLiteral("frame_size"), 56);
    bike.setString(QStringLiteral("color"), QStringLiteral("white"));
    // The sub-tree is moved into the root, so its values have to be set before this line.
    root.moveTree(QStringLiteral("bike"), std::move(bike));
    Logger::logFormatted<DEBUG>("");
    XTreeArray numbers;
    numbers.createArray<int>(numbersCount);
    // getArray is cast to a typed pointer here, so the cast must match the element type given to
    // createArray.
    auto *values = static_cast<std::int32_t *>(numbers.getArray());
    // The largest value is 100 * 5888887 = 588888700, which fits 32 bits. A numbersCount above
    // 21474837 would no longer fit.
    for (unsigned long long i = 0; i < numbersCount; ++i)
        values[i] = static_cast<std::int32_t>(100 * i);
    root.setArray(QStringLiteral("numbers"), std::move(numbers));
    return root;
}

bool readTreeFromMem(XMem &mem, XTree &tree)
{
    XMemoryWrapper device(mem, QIODevice::ReadWrite);
    return tree.readFromDevice(device, XTypeSupporter::basicTypes());
}

int writeReadTree2(Kernel &)
{
    XMem mem;
    {
        // The inner scope destroys the written tree before reading starts, so its 23555552 bytes
        // of numbers are not held beside those of the second tree.
        const XTree written = createSampleTree();
        showWithRamInfo(written);
        mem = written.createMem(XTypeSupporter::basicTypes());
    }
    XTree read;
    // A stream that does not read back is a failure, not a result to look at.
    const bool ok = readTreeFromMem(mem, read);
    if (!ok)
        Logger::logFormatted<ERROR>("xtree.writeReadTree2, the tree stream does not read back");
    Logger::logFormatted<DEBUG>("-");
    // The tree is shown after a failed read as well, with whatever it then holds.
    showWithRamInfo(read);
    return ok ? 0 : 1;
}

} // namespace testOrvFinder::xtree

namespace {

const orv::TestContextAdder
    treeProgram(std::function<int(orv::Kernel &)>(testOrvFinder::xtree::writeReadTree2),
                QStringLiteral("xtree.writeReadTree2"), QString(), false);

} // namespace
