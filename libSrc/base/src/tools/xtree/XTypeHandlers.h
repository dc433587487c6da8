/*
 * Supplies, for each simple type, the five functions that write, read and print a value and write
 * and read an array of it. addFunction instantiates the templates for a type and files them under
 * its type name, which is how a handler is found at run time. Single values travel in a portable
 * form, with vector and matrix components as doubles, while arrays normally travel as one memory
 * block. The readers ask canRead before they take data, and set the target value only after
 * everything has been read.
 */
#pragma once

// Payload handlers of the registered simple types: single values, array element data and texts.

#include <orv/Logger.h>
#include <orv/Matrix4.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/Vector3.h>
#include <orv/XDataStream.h>
#include <orv/XStringStream.h>
#include <orv/XTree.h>

#include <QHash>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <limits>
#include <type_traits>

// Arrays are written as they lie in memory, so a big-endian build would produce and expect other
// bytes; it is stopped at compile time.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the raw array form is the little-endian block");

namespace orv::xhandlers {

// Float components of the vector and matrix types, travelling as doubles one by one.
template<typename T>
struct Components
{
    // Zero marks a type that is no float tuple; IsFloatTuple is derived from it, so types without
    // a specialization take the other branches.
    static constexpr int count = 0;
};
template<>
struct Components<Vector2>
{
    static constexpr int count = 2;
};
template<>
struct Components<Vector3>
{
    static constexpr int count = 3;
};
template<>
struct Components<Vector4>
{
    static constexpr int count = 4;
};
template<>
struct Components<Matrix2>
{
    static constexpr int count = 4;
};
template<>
struct Components<Matrix3>
{
    static constexpr int count = 9;
};
template<>
struct Components<Matrix4>
{
    static constexpr int count = 16;
};

// A new specialization of Components also needs its own branch in readSingle, where the last case
// of the tuple part builds a Matrix4.
template<typename T>
inline constexpr bool IsFloatTuple = Components<T>::count > 0;

// Bytes of one value in its single form (QString: the smallest form).
template<typename T>
constexpr unsigned long long singleSize()
{
    // These are stream sizes, not memory sizes: a Vector3 counts 3 * 8 = 24 bytes, and a float
    // counts 8 because QDataStream by default writes it as a double. xRead and readTheElements use
    // them as lower bounds, so a value too large would refuse valid data.
    if constexpr (IsFloatTuple<T>)
        return 8ull * Components<T>::count;
    else if constexpr (std::is_same_v<T, float>)
        return 8;
    else if constexpr (std::is_same_v<T, QString>)
        return 8;
    else if constexpr (std::is_same_v<T, QPointF> || std::is_same_v<T, QSizeF>)
        return 16;
    else if constexpr (std::is_same_v<T, QRectF> || std::is_same_v<T, QMarginsF>)
        return 32;
    else
        return sizeof(T);
}

// The branches must match those of readSingle in width and order, as the stream carries no marker
// between components.
template<typename T>
void writeSingle(XDataStream &s, const T &v)
{
    if constexpr (IsFloatTuple<T>) {
        for (int i = 0; i < Components<T>::count; ++i)
            s << double(v[i]);
    } else if constexpr (std::is_same_v<T, char>) {
        // The cast selects the one-byte overload; readSingle takes exactly one byte back.
        s << qint8(v);
    } else if constexpr (std::is_same_v<T, QString>) {
        s.write_UTF8_String(v);
    } else if constexpr (std::is_same_v<T, long long>) {
        s << qint64(v);
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        s << quint64(v);
    } else {
        s << v;
    }
}

template<typename T>
T readSingle(XDataStream &s)
{
    if constexpr (IsFloatTuple<T>) {
        // Each float was widened to a double exactly when written, so narrowing it here gives back
        // the same number.
        float c[Components<T>::count];
        for (float &f : c) {
            double d = 0;
            s >> d;
            f = float(d);
        }
        if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>)
            return T(c);
        else if constexpr (std::is_same_v<T, Vector4>)
            return T(c[0], c[1], c[2], c[3]);
        else if constexpr (std::is_same_v<T, Matrix2>)
            return T(c[0], c[1], c[2], c[3]);
        else if constexpr (std::is_same_v<T, Matrix3>)
            return T(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
        else
            return Matrix4(c, false);
    } else if constexpr (std::is_same_v<T, char>) {
        char c = 0;
        if (s.readBigData(&c, 1) != 1)
            Logger::logFormatted<ERROR>("xRead<char>");
        return c;
    } else if constexpr (std::is_same_v<T, QString>) {
        return s.readString();
    } else if constexpr (std::is_same_v<T, bool>) {
        quint8 b = 0;
        s >> b;
        return b != 0;
    } else if constexpr (std::is_same_v<T, long long>) {
        qint64 v = 0;
        s >> v;
        return v;
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        quint64 v = 0;
        s >> v;
        return v;
    } else {
        T v {};
        s >> v;
        return v;
    }
}

// The cast is unchecked: value must hold a T, so the handler has to be looked up by the value's
// own type name. The same holds for xToString.
template<typename T>
void xWrite(XDataStream &s, const XVal &value)
{
    writeSingle<T>(s, *static_cast<const T *>(value.pointer()));
}

// Returns nothing, so a failure shows only in the stream or in value staying as it was. The value
// is set after the isOK test, which keeps a half-read one out of it.
template<typename T>
void xRead(XDataStream &s, XVal &value)
{
    if (!s.canRead(1, std::is_same_v<T, QString> ? 8 : singleSize<T>(), "xRead"))
        return;
    T v = readSingle<T>(s);
    if (s.isOK())
        value.setValMove<T>(std::move(v));
}

// Array element data: the raw little-endian block unless the byte-order switch is on; texts
// always element by element in Qt's own string form.
template<typename T>
bool writeXArray(XDataStream &s, const XTreeArray &a)
{
    const T *block = static_cast<const T *>(a.getArray());
    // The form is not recorded in the data, so the switch must have the same setting when the
    // array is read. It also changes the size: 1000 floats take 4000 bytes as a block and 8000 one
    // by one.
    if (XDataStream::atomicConsiderByteOrder.load() || std::is_same_v<T, QString>) {
        for (unsigned long long i = 0; i < a.size(); ++i) {
            if constexpr (std::is_same_v<T, QString>)
                static_cast<QDataStream &>(s) << block[i];
            else
                writeSingle<T>(s, block[i]);
        }
        return s.status() == QDataStream::Ok;
    }
    const unsigned long long n = a.size() * sizeof(T);
    if (static_cast<unsigned long long>(s.writeBigData(block, n)) != n) {
        Logger::logFormatted<ERROR>("writeXArray problems writing $ bytes",
                                    format1000(static_cast<long long>(n)));
        return false;
    }
    return true;
}

// Reads count elements into a new array and moves it into value at the very end. On each failing
// path value keeps its former content.
template<typename T>
bool readTheElements(XDataStream &s, XVal &value, unsigned long long count)
{
    const QString &name = xTypeName<T>();
    const bool byElement =
        XDataStream::atomicConsiderByteOrder.load() || std::is_same_v<T, QString>;
    // Smallest stream size of one element: a float needs 4 bytes in the block and 8 by element,
    // and a QString at least the 4 bytes of its length. Checking count against it comes before the
    // allocation, so a damaged count doesn't reserve memory for data that isn't there.
    const unsigned long long minSize =
        std::is_same_v<T, QString> ? 4 : (byElement ? singleSize<T>() : sizeof(T));
    if (!s.canRead(count, minSize, "readTheElements"))
        return false;
    // The parentheses zero or default-construct the elements, and a count of 0 still allocates
    // one. The nothrow form turns lack of memory into a stream error instead of an exception.
    T *block = new (std::nothrow) T[count ? count : 1]();
    if (!block) {
        s.fail(xprintF("readTheElements<$>, no memory for $ elements", name, count));
        return false;
    }
    XTreeArray array;
    // The array takes over the block before reading starts, which is why the early returns below
    // have no delete of their own.
    array.adopt(block, XDestructor::create<T>(block, true), name, count);
    if (byElement) {
        for (unsigned long long i = 0; i < count && s.isOK(); ++i) {
            if constexpr (std::is_same_v<T, QString>)
                block[i] = s.readQtString();
            else
                block[i] = readSingle<T>(s);
        }
        if (!s.isOK())
            return false;
    } else {
        const unsigned long long n = count * sizeof(T);
        long long r = 0;
        if constexpr (std::is_same_v<T, bool>) {
            // Any non-zero byte is true; a bool never holds another bit pattern.
            if (n > unsigned(std::numeric_limits<int>::max())) {
                s.fail(xprintF("readTheElements<$>, $ elements are too many", name, count));
                return false;
            }
            QByteArray raw(static_cast<int>(n), '\0');
            r = s.readBigData(raw.data(), n);
            for (unsigned long long i = 0; i < count; ++i)
                block[i] = raw.at(static_cast<int>(i)) != 0;
        } else {
            r = s.readBigData(block, n);
        }
        if (r == -1) {
            Logger::logFormatted<ERROR>("readTheElements<$>, r == -1", name);
            return false;
        }
        // A short read counts as failure: for 10 floats n is 40, and 36 bytes read give false, not
        // an array of 9.
        if (static_cast<unsigned long long>(r) != n) {
            Logger::logFormatted<ERROR>("readTheElements<$>, r != sz, $ != $", name, format1000(r),
                                        format1000(static_cast<long long>(n)));
            return false;
        }
    }
    value.setValMove<XTreeArray>(std::move(array));
    return true;
}

// The order of the tests matters. bool and char are integral types as well, so after is_integral
// they would print true as "1" and 'A' as "65". Vector3 and Matrix4 come before the general tuple
// case because their toString is called with an argument.
template<typename T>
QString textOf(const T &v)
{
    if constexpr (std::is_same_v<T, bool>)
        return v ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_same_v<T, char>)
        return QString(QChar(uchar(v)));
    else if constexpr (std::is_integral_v<T>)
        return QString::number(v);
    else if constexpr (std::is_floating_point_v<T>)
        return xprintF("$", v);
    else if constexpr (std::is_same_v<T, Vector3>)
        return v.toString(false);
    else if constexpr (std::is_same_v<T, Matrix4>)
        return v.toString(false);
    else if constexpr (IsFloatTuple<T>)
        return v.toString();
    else if constexpr (std::is_same_v<T, QString>)
        return v;
    else
        return qt::toString(v);
}

template<typename T>
QString xToString(const XVal &value)
{
    return textOf<T>(*static_cast<const T *>(value.pointer()));
}

} // namespace orv::xhandlers

namespace orv {

// The five handler tables, keyed by the registered type name.
struct XFunctionMapper
{
    using WriteVal = std::function<void(XDataStream &, const XVal &)>;
    using ReadVal = std::function<void(XDataStream &, XVal &)>;
    using WriteArray = std::function<bool(XDataStream &, const XTreeArray &)>;
    using ReadArray = std::function<bool(XDataStream &, XVal &, unsigned long long)>;
    using ToString = std::function<QString(const XVal &)>;

    // The tables own their handlers and the destructor deletes them, so a mapper must not be
    // copied: both copies would delete the same pointers.
    QHash<QString, WriteVal *> mapWriteVal;
    QHash<QString, ReadVal *> mapReadVal;
    QHash<QString, WriteArray *> mapWriteArray;
    QHash<QString, ReadArray *> mapReadArray;
    QHash<QString, ToString *> mapToString;

    virtual ~XFunctionMapper()
    {
        qDeleteAll(mapWriteVal);
        qDeleteAll(mapReadVal);
        qDeleteAll(mapWriteArray);
        qDeleteAll(mapReadArray);
        qDeleteAll(mapToString);
    }

    template<typename T>
    void addFunction()
    {
        const QString &name = xTypeName<T>();
        // One table stands for all five, as they are filled together. A second registration keeps
        // the first handlers; inserting again would replace the stored pointers without deleting
        // them.
        if (mapWriteVal.contains(name)) {
            Logger::logFormatted<ERROR>(
                "XFunctionMapper::addFunction, function <$> already present", name);
            return;
        }
        mapWriteVal.insert(name, new WriteVal(&xhandlers::xWrite<T>));
        mapReadVal.insert(name, new ReadVal(&xhandlers::xRead<T>));
        mapWriteArray.insert(name, new WriteArray(&xhandlers::writeXArray<T>));
        mapReadArray.insert(name, new ReadArray(&xhandlers::readTheElements<T>));
        mapToString.insert(name, new ToString(&xhandlers::xToString<T>));
    }
};

} // namespace orv
