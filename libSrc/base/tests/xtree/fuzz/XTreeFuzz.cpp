// libFuzzer entry for the device form of the value tree. Any input must come back as a tree or
// as false; whatever was read, also of damaged data, writes the same bytes after a second read.
// Build and run as the README's section on fuzzing says.

#include <orv/XByteArray.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray written(const orv::XTree &tree)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tree.writeToDevice(buffer, orv::XTypeSupporter::basicTypes());
    return bytes;
}

bool readBack(orv::XTree &tree, const QByteArray &bytes)
{
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return tree.readFromDevice(buffer, orv::XTypeSupporter::basicTypes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<int>(size));
    orv::XTree tree;
    readBack(tree, input);
    tree.toStringExtended(orv::XTypeSupporter::basicTypes());
    const QByteArray first = written(tree);
    orv::XTree again;
    if (!readBack(again, first) || written(again) != first)
        std::abort();
    orv::XTree compressed;
    compressed.read_from_compressed_bytes(orv::XByteArray(input),
                                          orv::XTypeSupporter::basicTypes());
    return 0;
}
