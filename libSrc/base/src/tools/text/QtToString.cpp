/*
 * Gives Qt values a text form for logs and storage. Geometry types become numbers joined by
 * commas, mostly through four, and dates use fixed patterns. The QVariant overload switches on the
 * stored type and hands rectangles, sizes and points to the matching overloads, so a variant and a
 * plain value of these types look the same. asString and fromString form a pair that writes bytes
 * as decimal numbers and reads them back.
 */
#include <orv/QtToString.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>

#include <QLine>
#include <QLineF>
#include <QLocale>
#include <QStringList>

namespace orv::qt {

namespace {

// Shared by the date and the date-time overloads so that both write a day alike.
const char *const dateFormat = "yyyy/MM/dd";

// All four values have one type T, so callers that mix int and qint64 must name the type
// themselves.
template<typename T>
QString four(const T &a, const T &b, const T &c, const T &d)
{
    return xprintF("$,$,$,$", a, b, c, d);
}

// QRect's own width and height overflow for a rectangle wider than an int holds, which stored
// data may describe.
qint64 widthOf(const QRect &r)
{
    // QRect::right() is the last column inside the rectangle, hence the + 1: x = 10 and width 5
    // give right = 14 and 14 - 10 + 1 = 5. Widening the first operand makes the whole calculation
    // 64-bit.
    return qint64(r.right()) - r.left() + 1;
}

qint64 heightOf(const QRect &r)
{
    return qint64(r.bottom()) - r.top() + 1;
}

} // namespace

QString toString(const QPoint &p)
{
    return xprintF("$,$", p.x(), p.y());
}

QString toString(const QPointF &p)
{
    return xprintF("$,$", p.x(), p.y());
}

QString toString(const QSize &s)
{
    return xprintF("$,$", s.width(), s.height());
}

QString toString(const QSizeF &s)
{
    return xprintF("$,$", s.width(), s.height());
}

QString toString(const QRect &r)
{
    // Position and size, not two corners: x = 10, y = 20, width 5 and height 8 give "10,20,5,8".
    return four<qint64>(r.x(), r.y(), widthOf(r), heightOf(r));
}

QString toString(const QRectF &r)
{
    return four(r.x(), r.y(), r.width(), r.height());
}

// Writes two corners instead of position and size. The second corner lies one past the last column
// and row: x = 10, y = 20, width 5 and height 8 give "10,20,15,28".
QString to_string_rect_as_coord(const QRect &r)
{
    return four<qint64>(r.x(), r.y(), r.x() + widthOf(r), r.y() + heightOf(r));
}

QString to_string_rect_as_coord(const QRectF &r)
{
    // QRectF stores its real extent, so no + 1 correction is involved.
    return four(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

QString toString(const QMargins &m)
{
    // The order is left, top, right, bottom, which is also the order of the QMargins constructor.
    return four(m.left(), m.top(), m.right(), m.bottom());
}

QString toString(const QMarginsF &m)
{
    return four(m.left(), m.top(), m.right(), m.bottom());
}

// Qt's own date texts take the digits of the system locale; these texts are stored and read
// back, so they are always written with ASCII digits.
QString toString(const QDate &d)
{
    return QLocale::c().toString(d, QLatin1String(dateFormat));
}

QString toString(const QDateTime &dt, bool withTime)
{
    // The time part adds milliseconds after a comma; without it the text equals that of the QDate
    // overload.
    return QLocale::c().toString(
        dt, withTime ? QStringLiteral("yyyy/MM/dd hh:mm:ss,zzz") : QString::fromLatin1(dateFormat));
}

QString toString(const QTime &t)
{
    return QLocale::c().toString(t, QStringLiteral("hh:mm:ss,zzz"));
}

QString toString(const QUrl &url)
{
    return url.toString();
}

QString toString(const QDir &dir)
{
    // A relative folder is resolved against the current directory, so its text depends on where
    // the process runs.
    return dir.absolutePath();
}

QString toString(const QStringRef &ref)
{
    // Keeps a null reference apart from an empty one, which gives an empty text.
    return ref.isNull() ? QStringLiteral("{nullptr}") : ref.toString();
}

// Treats the bytes as UTF-8 text and stops at the first zero byte, so "ab", a zero and "cd" give
// "ab". For binary data asString shows all bytes.
QString toString(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

QString toString(const orv::Res &res)
{
    // The comma matches the other sizes here; Res::toString writes an "x" instead, and that is the
    // form the Res text constructor reads.
    return xprintF("$,$", res.width, res.height);
}

QString toString(const QFileInfo &fi)
{
    // Folders appear in brackets, files with their size, for example 1500 bytes as "sz:1.50 KB". A
    // path that ends in a slash has no file name either and is handled further down.
    if (!fi.fileName().isEmpty()) {
        if (fi.isDir())
            return xprintF("[$]", fi.absoluteFilePath());
        return xprintF("$, sz:$", fi.absoluteFilePath(), formatBytes(double(fi.size())));
    }
    // A root such as "/" has no file name; it is a folder all the same.
    if (fi.isDir())
        return xprintF("[$]", fi.absoluteFilePath());
    // Reached when there is neither a file name nor an existing folder.
    return xprintF("fi ??? <$>", fi.absoluteFilePath());
}

QString variantTypeAsString(const QVariant &v)
{
    // The cast to int lets QVariant and QMetaType constants share one switch, which the float case
    // needs.
    switch (int(v.type())) {
    case QVariant::Bool:
        return QStringLiteral("bool");
    case QVariant::Int:
        return QStringLiteral("int");
    case QVariant::UInt:
        return QStringLiteral("uint");
    case QVariant::LongLong:
        return QStringLiteral("longlong");
    case QVariant::ULongLong:
        return QStringLiteral("ulonglong");
    case QVariant::Double:
        return QStringLiteral("double");
    case QVariant::Char:
        return QStringLiteral("char");
    case QVariant::String:
        return QStringLiteral("string");
    case QVariant::Rect:
        return QStringLiteral("rect");
    case QVariant::RectF:
        return QStringLiteral("rectF");
    case QVariant::Size:
        return QStringLiteral("size");
    case QVariant::SizeF:
        return QStringLiteral("sizeF");
    case QVariant::Line:
        return QStringLiteral("line");
    case QVariant::LineF:
        return QStringLiteral("lineF");
    case QVariant::Point:
        return QStringLiteral("point");
    case QVariant::PointF:
        return QStringLiteral("pointF");
    case QMetaType::Float:
        return QStringLiteral("float");
    case QVariant::Polygon:
        return QStringLiteral("polygon");
    case QVariant::PolygonF:
        return QStringLiteral("polygonF");
    case QVariant::Vector2D:
        return QStringLiteral("vector2D");
    case QVariant::Vector3D:
        return QStringLiteral("vector3D");
    case QVariant::Vector4D:
        return QStringLiteral("vector4D");
    default:
        // The numeric id is kept so that an unlisted type can still be identified.
        return xprintF("unknown type:$", int(v.type()));
    }
}

namespace {

// Puts a failure text in place of the value, so that a failed conversion does not pass for a real
// 0.
template<typename T>
QString converted(T value, bool ok, const char *failure)
{
    return ok ? xprintF("$", value) : QString::fromLatin1(failure);
}

} // namespace

QString toString(const QVariant &v)
{
    // Tested before the type, so an empty variant gives this marker and does not cause the warning
    // about unsupported types.
    if (v.isNull())
        return QStringLiteral("{nullptr}");
    bool ok = false;
    switch (int(v.type())) {
    case QVariant::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QVariant::Int: {
        const int value = v.toInt(&ok);
        return converted(value, ok, "QVARIANT-PARSE-ERROR=INT");
    }
    case QVariant::UInt: {
        const unsigned value = v.toUInt(&ok);
        return converted(value, ok, "QVARIANT-PARSE-ERROR=UINT");
    }
    case QVariant::LongLong: {
        const qlonglong value = v.toLongLong(&ok);
        return converted(value, ok, "QVARIANT-PARSE-ERROR=LONGLONG");
    }
    case QVariant::ULongLong: {
        const qulonglong value = v.toULongLong(&ok);
        return converted(value, ok, "QVARIANT-PARSE-ERROR=ULONGLONG");
    }
    case QVariant::Double: {
        const double value = v.toDouble(&ok);
        return converted(value, ok, "QVARIANT-PARSE-ERROR=DOUBLE");
    }
    case QMetaType::Float: {
        const float value = v.toFloat(&ok);
        return converted(value, ok, "QVARIANT-PARSE-ERROR=FLOAT");
    }
    case QVariant::Char:
        return QString(v.toChar());
    case QVariant::String:
        return v.toString();
    case QVariant::Rect:
        return toString(v.toRect());
    case QVariant::RectF:
        return toString(v.toRectF());
    case QVariant::Size:
        return toString(v.toSize());
    case QVariant::SizeF:
        return toString(v.toSizeF());
    case QVariant::Point:
        return toString(v.toPoint());
    case QVariant::PointF:
        return toString(v.toPointF());
    case QVariant::Line: {
        const QLine l = v.toLine();
        // There is no line overload above, so the two end points are written directly as x1, y1,
        // x2, y2.
        return four(l.x1(), l.y1(), l.x2(), l.y2());
    }
    case QVariant::LineF: {
        const QLineF l = v.toLineF();
        return four(l.x1(), l.y1(), l.x2(), l.y2());
    }
    default:
        // Being named by variantTypeAsString is not enough to get here as text: polygons and
        // vectors have a name there but end in this branch. A new type needs a case in both
        // switches.
        Logger::logFormatted<WARNING>("::variantToString, type '$' actually not supported !",
                                      v.typeName());
        return QStringLiteral("QVARIANT-TYPE-NOT-SUPPORTED");
    }
}

QString asString(const QByteArray &bytes)
{
    QString text;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += QLatin1String(", ");
        // The cast to uchar keeps bytes above 127 positive where char is signed: 0xFF gives "255"
        // and not "-1".
        text += QString::number(uchar(bytes.at(i)));
    }
    return text;
}

QByteArray fromString(const QString &text)
{
    QByteArray bytes;
    Tokenizer pieces(text, QStringLiteral(", "), false);
    // A piece that is not a number becomes 0, because toInt returns 0 on failure. The mask keeps
    // the low eight bits, so 300 is stored as 44.
    while (pieces.hasMoreToken())
        bytes.append(char(pieces.nextToken().toInt() & 0xFF));
    return bytes;
}

} // namespace orv::qt
