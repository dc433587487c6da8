// Attribute forms that carry encoded data: base64 texts, byte arrays, memory blocks, string
// vectors, file names and resolutions.

#include <orv/XRecord.h>

#include <orv/FileTools.h>
#include <orv/QtToString.h>
#include <orv/Res.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XStringStream.h>

namespace orv {

const Res XRecord::RES_DEFAULT = Res();

void XRecord::setBase64String(const QString &key, const QString &text)
{
    // Only the stored form is base64; read it back with getBase64String, since getString would
    // return the encoded text.
    setString(key, base64_encode(text));
}

QString XRecord::getBase64String(const QString &key, const QString &def) const
{
    // Only a missing attribute gives def, which is returned as it stands and never decoded.
    if (!hasAttribute(key))
        return def;
    return base64_decode(getString(key, QString()));
}

QString XRecord::getExistingFile(const QString &key, const QString &def) const
{
    // Two cases lead to def: the key is missing, or its path names no file at the moment of this
    // call.
    if (!hasKey(key))
        return def;
    const QString path = getString(key, QString());
    return fileExists(path) ? path : def;
}

void XRecord::setQByteArray(const QString &key, const QByteArray &bytes)
{
    // The bytes become a QString first and are then encoded as text, whereas set_mem encodes the
    // raw bytes. Read each form with its own getter.
    setBase64String(key, qt::asString(bytes));
}

QByteArray XRecord::getQByteArray(const QString &key) const
{
    return qt::fromString(getBase64String(key, QString()));
}

void XRecord::set_mem(const QString &key, const XMem &mem)
{
    const QByteArray bytes = mem.createByteArray();
    setString(key, QString::fromLatin1(bytes.toBase64()));
}

XMem XRecord::get_mem(const QString &key) const
{
    XMem mem;
    const QString text = getString(key, QString());
    // A missing key and an empty text both end in a default XMem, so callers cannot tell them
    // apart here.
    if (!text.isEmpty())
        mem.set_raw_data(QByteArray::fromBase64(text.toUtf8()));
    return mem;
}

void XRecord::set_string_array(const QString &key, const std::vector<QString> &strings)
{
    // The strings are packed into one block, so no separator character has to be kept out of them.
    XMem mem;
    mem.set_string_array(strings);
    set_mem(key, mem);
}

std::vector<QString> XRecord::get_string_array(const QString &key) const
{
    if (!hasAttribute(key))
        return {};
    // An empty block is turned into an empty vector before the block is asked for its strings.
    const XMem mem = get_mem(key);
    if (mem.length() == 0)
        return {};
    return mem.get_string_array();
}

void XRecord::setRes(const QString &key, const Res &value)
{
    setString(key, xprintF("$,$", value.width, value.height));
}

Res XRecord::getRes(const QString &key, const Res &def) const
{
    Tokenizer items(getString(key, QString()), QStringLiteral(", "), false);
    // Exactly two items are needed: "640,480" gives Res(640, 480), while "640" or a missing key
    // gives def.
    if (items.size() != 2)
        return def;
    const unsigned int w = items.nextUInt(0);
    const unsigned int h = items.nextUInt(0);
    return Res(w, h);
}

Res XRecord::getRes(const QString &key) const
{
    return getRes(key, RES_DEFAULT);
}

} // namespace orv
