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
        if (!stream.isOK())
            return false;
        XVal v;
        const bool ok = stream.readVal(v);
        // A nested tree or tree array cut short still holds what was read of it.
        if (ok || v.hasPayload())
            map[key] = std::move(v);
        if (!ok)
            return false;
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
        if (stream.status() == QDataStream::ReadCorruptData)
            return false; // the stream named the fault
        Logger::logFormatted<ERROR>(
            "XTree::readFromDevice, TYPE warning, we are <$> but should be <$>", getTypeAsString(),
            name);
        return false;
    }
    const bool ok = readFromStream(stream);
    // The entries read before any damage stay, so a cut file still gives what it holds. A fault
    // the stream found itself is already logged; the plain end of the data is not.
    if (!ok && stream.status() == QDataStream::ReadPastEnd)
        Logger::logFormatted<ERROR>("XTree::readFromDevice, the data ends early, $ entries kept",
                                    countChildren());
    set_parent_recursive();
    URL_to_pointer();
    return ok;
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
