/*
 * Writes, reads and prints values by looking up their type name. One function table, shared by the
 * whole process, holds the handlers of simple types and of arrays of them, and constructing an
 * XTypeSupporter fills it once. What the table lacks is handled here in code: trees, links and
 * arrays of either. writeVal and readVal mirror each other, so a change to the order or string
 * format in one needs the same change in the other. After damaged input, trees and tree arrays may
 * leave a partial value although the read returns false.
 */
#include <orv/ArrayTools.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XDataStream.h>
#include <orv/XTypeSupporter.h>

#include "XTypeHandlers.h"

#include <mutex>

namespace orv {

namespace {

XFunctionMapper &functionMapper()
{
    // Built on first use, so the table exists even when another static object asks for it during
    // program start.
    static XFunctionMapper mapper;
    return mapper;
}

void registerTypes()
{
    // A second thread arriving here waits until the table is complete. Lookups take no lock, so
    // the table must not change after this point.
    static std::once_flag functionsAdded;
    std::call_once(functionsAdded, [] {
        XFunctionMapper &m = functionMapper();
        m.addFunction<bool>();
        m.addFunction<char>();
        m.addFunction<unsigned char>();
        m.addFunction<short>();
        m.addFunction<unsigned short>();
        m.addFunction<int>();
        m.addFunction<unsigned int>();
        m.addFunction<long long>();
        m.addFunction<unsigned long long>();
        m.addFunction<float>();
        m.addFunction<double>();
        m.addFunction<Vector2>();
        m.addFunction<Vector3>();
        m.addFunction<Vector4>();
        m.addFunction<Matrix2>();
        m.addFunction<Matrix3>();
        m.addFunction<Matrix4>();
        m.addFunction<QString>();
        m.addFunction<QPoint>();
        m.addFunction<QPointF>();
        m.addFunction<QSize>();
        m.addFunction<QSizeF>();
        m.addFunction<QRect>();
        m.addFunction<QRectF>();
        m.addFunction<QMargins>();
        m.addFunction<QMarginsF>();
    });
}

// Joins element texts: all of up to 10 elements, else the first and last five around "...".
template<typename T>
QString joinElements(const XTreeArray &a)
{
    // The cast is unchecked: T has to be the element type that the array's type name stands for,
    // which elementText ensures by its comparisons.
    const T *e = static_cast<const T *>(a.getArray());
    const unsigned long long n = a.size();
    QString s;
    const auto add = [&](unsigned long long i) {
        s += xhandlers::textOf<T>(e[i]);
        s += QLatin1Char(' ');
    };
    if (n <= 10) {
        for (unsigned long long i = 0; i < n; ++i)
            add(i);
    } else {
        for (unsigned long long i = 0; i < 5; ++i)
            add(i);
        s += QStringLiteral("...");
        // The subtraction cannot wrap, since n is above 10 here. With 12 elements the loop starts
        // at 7, so elements 5 and 6 are left out. Only add appends a space, so element 7 follows
        // the dots directly.
        for (unsigned long long i = n - 5; i < n; ++i)
            add(i);
    }
    return s;
}

// The element list of the types that have one; forShow selects the set that showArray lists.
bool elementText(const XTreeArray &a, bool forShow, QString &out)
{
    // An array without data has no text, which showArray reports as false and toString turns into
    // an empty string.
    if (!a.getArray())
        return false;
    // The two sets differ in a few names: 64-bit integers are listed only for showArray, while
    // "uint" and "unsigned int" are accepted only for toString.
    const QString &t = a.type();
    if (t == XTypeSet::str_bool)
        out = joinElements<bool>(a);
    else if (t == XTypeSet::str_int16)
        out = joinElements<short>(a);
    else if (t == XTypeSet::str_uint16)
        out = joinElements<unsigned short>(a);
    else if (t == XTypeSet::str_int32)
        out = joinElements<int>(a);
    else if (t == XTypeSet::str_uint32
             || (!forShow && (t == QLatin1String("uint") || t == QLatin1String("unsigned int"))))
        out = joinElements<unsigned int>(a);
    else if (forShow && t == XTypeSet::str_int64)
        out = joinElements<long long>(a);
    else if (forShow && t == XTypeSet::str_uint64)
        out = joinElements<unsigned long long>(a);
    else if (t == XTypeSet::str_float)
        out = joinElements<float>(a);
    else if (t == XTypeSet::str_double)
        out = joinElements<double>(a);
    else if (t == XTypeSet::str_Vector2)
        out = joinElements<Vector2>(a);
    else if (t == XTypeSet::str_Vector3)
        out = joinElements<Vector3>(a);
    else if (t == XTypeSet::str_Vector4)
        out = joinElements<Vector4>(a);
    else if (t == XTypeSet::str_Matrix2)
        out = joinElements<Matrix2>(a);
    else if (t == XTypeSet::str_Matrix3)
        out = joinElements<Matrix3>(a);
    else if (t == XTypeSet::str_Matrix4)
        out = joinElements<Matrix4>(a);
    else
        return false;
    return true;
}

QByteArray arrayBytes(const XTreeArray &a)
{
    if (!a.getArray())
        return QByteArray();
    // The element count is used as the byte count, so this suits only types of one byte per
    // element. The bytes are copied, and the result does not depend on the array's lifetime.
    return QByteArray(static_cast<const char *>(a.getArray()), static_cast<int>(a.size()));
}

} // namespace

const XTypeSupporter &XTypeSupporter::basicTypes()
{
    static const XTypeSupporter instance;
    return instance;
}

// Each construction asks for registration, but only the first one in the process does the work.
// All instances then use the same handlers.
XTypeSupporter::XTypeSupporter()
    : NameAble(QStringLiteral("Standard"))
{
    registerTypes();
}

// Copying leaves the handler table alone, as it belongs to no instance.
XTypeSupporter::XTypeSupporter(const XTypeSupporter &other) = default;
XTypeSupporter &XTypeSupporter::operator=(const XTypeSupporter &other) = default;
XTypeSupporter::~XTypeSupporter() = default;

bool XTypeSupporter::isRegistered(const QString &type) const
{
    // Only the map of value writers is asked; the reading, text and array maps are not consulted.
    return functionMapper().mapWriteVal.contains(type);
}

// Tells whether writeVal has something to write, without touching a stream. A registered type or a
// link is accepted as soon as a payload exists; trees and arrays need a closer look.
bool XTypeSupporter::canWrite(const XVal &value) const
{
    if (!value.hasPayload())
        return false;
    if (isRegistered(value.getType()) || value.linkPayload())
        return true;
    if (value.isTree())
        return value.treePayload() != nullptr;
    const XTreeArray *a = value.arrayPayload();
    if (!a)
        return false;
    // Arrays of simple types need a data pointer, because writeArray calls their handler only when
    // there is one.
    if (isRegistered(a->type()))
        return a->getArray() != nullptr;
    // An array that names trees as its elements must also hold them as trees. With size 0 there is
    // no element to mismatch, so the category does not matter.
    if (isTreeType(a->type()) && (a->isCategoryTree() || a->size() == 0))
        return true;
    return a->isType(XLink::str_XLink) && (a->isCategoryLink() || a->size() == 0);
}

void XTypeSupporter::showKnownTypes(unsigned int indent) const
{
    // This lists the types member, not the function table that isRegistered looks at.
    types.showTypes(indent);
}

// ---------------------------------------------------------------- writing and reading

bool XTypeSupporter::writeVal(XDataStream &stream, const XVal &value) const
{
    const XFunctionMapper &m = functionMapper();
    // A name without a handler gives null, and the value then falls through to the tree, link and
    // array cases.
    if (const auto *write = m.mapWriteVal.value(value.getType())) {
        if (!value.hasPayload())
            return false;
        (*write)(stream, value);
        return true;
    }
    // A tree value that also carries a link payload is left to the next branch, which writes its
    // URL and not its content.
    if (value.isTree() && !value.linkPayload())
        return writeTree(stream, value);
    if (XLink *link = value.linkPayload()) {
        // With a live object, pointer_to_URL has to run before url is read below. Without one the
        // problem is logged and the URL is written as it stands, so the string that readVal
        // expects is still in the stream.
        if (link->liveObject()) {
            link->pointer_to_URL();
        } else {
            Logger::logFormatted<ERROR>("XTypeSupporter::writeVal, >>> LINK problem");
        }
        stream.write_UTF8_String(link->url());
        return true;
    }
    if (const XTreeArray *a = value.arrayPayload()) {
        // The cast selects Qt's own string format, which readVal takes back with readQtString.
        // URLs use write_UTF8_String and readString instead, and the two pairs must not be mixed.
        static_cast<QDataStream &>(stream) << a->type();
        stream.writeCount(a->size());
        return writeArray(stream, *a);
    }
    return false;
}

bool XTypeSupporter::readVal(XDataStream &stream, const QString &type, XVal &value) const
{
    const XFunctionMapper &m = functionMapper();
    if (const auto *read = m.mapReadVal.value(type)) {
        (*read)(stream, value);
        // The handler's own result is not used: success means that the stream is still good and
        // that a payload arrived.
        if (stream.isOK() && value.hasPayload())
            return true;
        value = XVal(); // a simple value read past the damage is no value
        return false;
    }
    // Unlike a simple value, a tree that was cut short may stay in value together with a false
    // result.
    if (isTreeType(type))
        return readTree(stream, value, type);
    if (isLink(type)) {
        const QString url = stream.readString();
        // The stream state is known only after the read, so the string is checked before it
        // becomes a link. On failure value is left as it was.
        if (!stream.isOK())
            return false;
        value.setValMove(XLink(url));
        return true;
    }
    if (type == XTypeSet::str_XTreeArray) {
        const QString elementType = stream.readQtString();
        const unsigned long long count = stream.readCount();
        // Type and count are checked before use, so a count from a broken stream never reaches
        // readArray.
        if (!stream.isOK())
            return false;
        return readArray(stream, elementType, count, value);
    }
    return false;
}

bool XTypeSupporter::writeTree(XDataStream &stream, const XVal &value) const
{
    const XTree *tree = value.treePayload();
    // A tree type other than XTree is refused before anything is written.
    if (!tree || !value.isType(XTree::str_XTree))
        return false;
    return tree->writeToStream(stream);
}

bool XTypeSupporter::readTree(XDataStream &stream, XVal &value, const QString &type) const
{
    if (type != XTree::str_XTree)
        return false;
    XTree tree;
    const bool ok = tree.readFromStream(stream);
    // A tree read without error is stored even when empty. After an error it is stored only if
    // some entries arrived; otherwise value keeps what it had.
    if (ok || !tree.isEmpty())
        value.setValMove(std::move(tree));
    return ok;
}

bool XTypeSupporter::writeArray(XDataStream &stream, const XTreeArray &a) const
{
    const XFunctionMapper &m = functionMapper();
    if (const auto *write = m.mapWriteArray.value(a.type())) {
        // If the data is missing or the handler refuses, control goes on to the checks below
        // instead of failing at once.
        if (a.getArray() && (*write)(stream, a))
            return true;
    }
    if (a.type().isEmpty()) {
        Logger::logFormatted<ERROR>("XTypeSupporter::writeArray, NO TYPE ?");
        return true;
    }
    // The trees follow one another without separators, since each one's own entry count tells the
    // reader where it ends.
    if (isTreeType(a.type())) {
        for (XTree *t : a.tree_pointers())
            t->writeToStream(stream);
        return true;
    }
    // Both checks come before the cast: the category tells that links are stored, the type name
    // that they are XLink.
    if (a.isCategoryLink() && a.isType(XLink::str_XLink)) {
        const XLink *links = static_cast<const XLink *>(a.getArray());
        for (unsigned long long i = 0; i < a.size(); ++i)
            stream.write_UTF8_String(links[i].url());
        return true;
    }
    return false;
}

bool XTypeSupporter::readArray(XDataStream &stream, const QString &elementType,
                               unsigned long long count, XVal &value) const
{
    const XFunctionMapper &m = functionMapper();
    if (const auto *read = m.mapReadArray.value(elementType))
        return (*read)(stream, value, count);
    if (isLink(elementType)) {
        // The count comes from the stream, so it is checked against what can be read before memory
        // is allocated for it.
        if (!stream.canRead(count, 8, "XTypeSupporter::readArray"))
            return false;
        XTreeArray a;
        a.createArray<XLink>(count);
        XLink *links = static_cast<XLink *>(a.getArray());
        for (unsigned long long i = 0; i < count; ++i) {
            links[i].setURL(stream.readString());
            // Links are all or nothing: one failed URL drops the whole array and leaves value
            // unchanged, whereas readTreeArray keeps the part it has.
            if (!stream.isOK())
                return false;
        }
        value.setValMove(std::move(a));
        return true;
    }
    if (isTreeType(elementType))
        return readTreeArray(stream, elementType, value, count);
    return false;
}

bool XTypeSupporter::readTreeArray(XDataStream &stream, const QString &elementType, XVal &value,
                                   unsigned long long count) const
{
    if (elementType != XTypeSet::str_XTree)
        return false;
    // Every tree takes at least its 4-byte entry count.
    if (!stream.canRead(count, 4, "XTypeSupporter::readTreeArray"))
        return false;
    XTreeArray a;
    a.createArray<XTree>(count);
    // These pointers lead into the array a, so a may be moved away only after their last use.
    const std::vector<XTree *> trees = a.tree_pointers();
    // Counts the whole trees and is also the index of the damaged one when the loop stops early.
    // For a count of 0 the loop does not run and an empty array is the valid result.
    unsigned long long done = 0;
    while (done < count && trees[done]->readFromStream(stream))
        ++done;
    if (done == count) {
        value.setValMove(std::move(a));
        return true;
    }
    // Cut short: the whole elements and what was read of the damaged one stay.
    const unsigned long long kept = trees[done]->isEmpty() ? done : done + 1;
    // With 5 trees announced and the third cut short, done is 2: kept is 3 if that tree holds
    // entries, else 2. If the first tree fails while empty, kept is 0 and value is not touched.
    if (kept > 0) {
        // A second array of exactly kept elements is filled by moving, so its size does not count
        // trees that were never read.
        XTreeArray part;
        part.createArray<XTree>(kept);
        const std::vector<XTree *> into = part.tree_pointers();
        for (unsigned long long i = 0; i < kept; ++i)
            *into[i] = std::move(*trees[i]);
        value.setValMove(std::move(part));
    }
    return false;
}

// ---------------------------------------------------------------- texts

QString XTypeSupporter::val_simpleType_as_String(const XVal &value) const
{
    // Calling this for an array or a tree is an error by the caller and is logged; a simple type
    // without a text handler just gives an empty string.
    if (value.isArray() || value.isTree()) {
        Logger::logFormatted<ERROR>(
            "XTypeSupporter::val_simpleType_as_String, value of category $ is not simple",
            XVal::categoryToString(value.getCategory()));
        return QString();
    }
    const auto *text = functionMapper().mapToString.value(value.getType());
    if (!text || !value.hasPayload())
        return QString();
    return (*text)(value);
}

QString XTypeSupporter::arrayAsString(const XTreeArray &a) const
{
    if (!hasType(a.type()))
        return QString();
    // Three elements a, b and c of type T give "T [3] {a b c }", the last space coming from
    // joinElements. A known type without an element list gives empty braces.
    return xprintF("$ [$] ", a.type(), a.size()) + QLatin1Char('{') + toString(a)
        + QLatin1Char('}');
}

bool XTypeSupporter::showArray(const XTreeArray &a, unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, "XTypeSupporter::showArray, ar.type() '$'", a.type());
    static const QStringList byteNames = {
        QStringLiteral("int8"),  QStringLiteral("uint8"),       QStringLiteral("char"),
        QStringLiteral("uchar"), QStringLiteral("signed char"), QStringLiteral("unsigned char")};
    // Byte arrays are shown as a dump and need their own branch, as elementText has none for them.
    // This branch reports true even when there is no data.
    if (byteNames.contains(a.type())) {
        ArrayTools::show(indent, arrayBytes(a), 10, 40, 10);
        return true;
    }
    QString text;
    if (!elementText(a, true, text))
        return false;
    Logger::logFormatted<DEBUG>(indent, text);
    return true;
}

QString XTypeSupporter::toString(const XTreeArray &a) const
{
    // Has to come before elementText, which does not know this type and would give no text.
    if (a.isType(XTypeSet::str_int8))
        return ArrayTools::qByteArrayToString(arrayBytes(a), 5, 5, false, true, false, 0, 0, ",");
    QString text;
    return elementText(a, false, text) ? text : QString();
}

} // namespace orv
