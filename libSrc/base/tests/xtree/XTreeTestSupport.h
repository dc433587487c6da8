/*
 * Helpers shared by the tree tests: they turn hex text into bytes and a tree into its device or
 * plain stream form, and read a tree back, using the registry of basic types for the device form.
 */
#pragma once

#include <orv/XDataStream.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <ostream>

// GoogleTest finds these overloads by argument type, so they must stay in the global namespace,
// where the Qt types live.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << b.toHex(' ').toStdString();
}

namespace xtreetest {

inline const orv::XTypeSupporter &types()
{
    return orv::XTypeSupporter::basicTypes();
}

// Hex digits with optional blanks and dots as separators.
inline QByteArray hex(const char *digits)
{
    QByteArray h(digits);
    h.replace(' ', "").replace('.', "");
    return QByteArray::fromHex(h);
}

inline QByteArray deviceBytes(const orv::XTree &tree)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tree.writeToDevice(buffer, types());
    return bytes;
}

inline QByteArray streamBytes(const orv::XTree &tree)
{
    QByteArray bytes;
    orv::XDataStream s(&bytes, QIODevice::WriteOnly);
    tree.writeToStream(s);
    return bytes;
}

inline bool readDevice(orv::XTree &tree, const QByteArray &bytes)
{
    // QBuffer needs a byte array it may change, hence the copy.
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return tree.readFromDevice(buffer, types());
}

} // namespace xtreetest
