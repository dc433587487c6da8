#include <orv/Logger.h>
#include <orv/XDataStream.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QIODevice>

namespace orv {

bool XTree::writeToStream(XDataStream &stream) const
{
    const XTypeSupporter &types = stream.registry();
    qint32 n = 0;
    for (const auto &entry : map) {
        if (types.canWrite(entry.second))
            ++n;
        else
            // A value that would not read back is left out, so the rest of the tree stays readable.
            Logger::logFormatted<ERROR>(
                "XTree::writeToStream, key '$' holds no writable value <$>, left out", entry.first,
                entry.second.getType());
    }
    stream << n;
    for (const auto &entry : map) {
        if (!types.canWrite(entry.second))
            continue;
        stream.write_UTF8_String(entry.first);
        stream.writeVal(entry.second);
    }
    return stream.status() == QDataStream::Ok;
}

bool XTree::readFromStream(XDataStream &stream)
{
    if (!stream.enterTree())
        return false;
    const bool ok = readFromStreamChecked(stream);
    stream.leaveTree();
    return ok;
}

bool XTree::readFromStreamChecked(XDataStream &stream)
{
    quint32 n = 0;
    stream >> n;
    // An entry takes at least its key length, category and type length: 10 bytes.
    if (!stream.isOK() || !stream.canRead(n, 10, "XTree::readFromStream"))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        const QString key = stream.readString();
        XVal v;
        if (!stream.isOK() || !stream.readVal(v))
            return false;
        map[key] = std::move(v);
    }
    return true;
}

bool XTree::writeToDevice(QIODevice &device, const XTypeSupporter &types) const
{
    XDataStream stream(&device, types);
    stream.write_UTF8_String(getTypeAsString());
    return writeToStream(stream);
}

bool XTree::readFromDevice(QIODevice &device, const XTypeSupporter &types)
{
    clear();
    XDataStream stream(&device, types);
    const QString name = stream.readString();
    if (name != getTypeAsString()) {
        Logger::logFormatted<ERROR>(
            "XTree::readFromDevice, TYPE warning, we are <$> but should be <$>", getTypeAsString(),
            name);
        return false;
    }
    if (!readFromStream(stream)) {
        Logger::logFormatted<ERROR>("XTree::readFromDevice, damaged data, nothing read");
        clear();
        return false;
    }
    set_parent_recursive();
    URL_to_pointer();
    return true;
}

QDataStream &operator<<(XDataStream &stream, const XTree &tree)
{
    tree.writeToStream(stream);
    return stream;
}

QDataStream &operator>>(XDataStream &stream, XTree &tree)
{
    tree.readFromStream(stream);
    return stream;
}

} // namespace orv
