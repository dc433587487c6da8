// The node tree in memory blocks: written with a terminating zero, read back whole.

#include <orv/XNode.h>

#include <orv/Logger.h>
#include <orv/XMem.h>

#include <cstring>
#include <limits>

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
    // A byte array counts in int: a longer block would be cut or read as a C string.
    if (mem.length() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
        Logger::logFormatted<ERROR>("XNode::parseXMem, block of $ bytes is too large",
                                    mem.length());
        return nullptr;
    }
    const QByteArray bytes(mem.mem(), static_cast<int>(mem.length()));
    return parseQByteArray(bytes, creator);
}

} // namespace orv
