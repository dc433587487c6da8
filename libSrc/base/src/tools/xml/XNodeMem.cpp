// The node tree in memory blocks: written with a terminating zero, read back whole.

#include <orv/XNode.h>

#include <orv/XMem.h>

#include <cstring>

namespace orv {

void XNode::saveNodeToXMem(const XNode &node, XMem &mem, unsigned int minSize)
{
    const QByteArray bytes = saveNodeToString(node, QString()).toUtf8();
    if (minSize != 0 && minSize > static_cast<unsigned int>(bytes.size())) {
        mem.reAlloc(minSize, 0);
        std::memcpy(mem.mem(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } else {
        mem.setString(QString::fromUtf8(bytes));
    }
}

XNode *XNode::parseXMem(const XMem &mem, const XmlNodeCreator *creator)
{
    const QByteArray bytes(mem.mem(), static_cast<int>(mem.length()));
    return parseQByteArray(bytes, creator);
}

} // namespace orv
