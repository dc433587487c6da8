// libFuzzer entry for the XML scanner and tree builder. Any input must come back as null or as
// a tree; a tree written, read and written again must give the same text.
// Build and run as the README's section on fuzzing says.

#include <orv/SaxParser.h>
#include <orv/XNode.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));

    orv::SaxParser scanner;
    scanner.set_QByteArray(bytes);
    orv::XNode_Parse_Control control;
    scanner.parse(control);

    std::unique_ptr<orv::XNode> tree(orv::XNode::parseQByteArray(bytes, nullptr));
    if (!tree)
        return 0;
    const QString first = orv::XNode::saveNodeToString(*tree, QString());
    std::unique_ptr<orv::XNode> again(orv::XNode::parseString(first, nullptr));
    if (!again)
        __builtin_trap();
    if (orv::XNode::saveNodeToString(*again, QString()) != first)
        __builtin_trap();
    return 0;
}
