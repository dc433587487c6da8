// The text forms of typed attribute values. They are what every XML file of the system holds,
// so each writer and reader here is a stored format.

#include <orv/XRecord.h>

#include <orv/Logger.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>

#include <cmath>
#include <exception>

namespace orv {

namespace {

// Lists are read back split at comma and blank, whatever the writer put between the items.
const QString &listSeparators()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // sources are set up.
    static const QString s = QStringLiteral(", ");
    return s;
}

} // namespace

const QRect XRecord::QRECT_DEFAULT = QRect();
const QRectF XRecord::QRECT_F_DEFAULT = QRectF(0, 0, 0, 0);
const QPoint XRecord::QPOINT_DEFAULT = QPoint(0, 0);
const QPointF XRecord::QPOINT_F_DEFAULT = QPointF(0, 0);
// A size of -1 by -1 is what Qt calls invalid, so a missing size stays distinct from a stored
// "0,0". The same holds for QSIZE_F_DEFAULT.
const QSize XRecord::QSIZE_DEFAULT = QSize(-1, -1);
const QSizeF XRecord::QSIZE_F_DEFAULT = QSizeF(-1, -1);
const QMargins XRecord::QMARGINS_DEFAULT = QMargins(0, 0, 0, 0);

void XRecord::setBool(const QString &key, bool value)
{
    setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool XRecord::getBool(const QString &key, bool def) const
{
    // def is used only when the attribute is missing. A text that is present but not understood is
    // false, even if def is true.
    if (!hasAttribute(key))
        return def;
    // Lower-casing makes "TRUE" and "On" count as true. Other texts must be a number above zero:
    // "1" and "2" are true, while "0", "-1" and "yes" are false.
    const QString text = getString(key, QString()).toLower();
    if (text == QLatin1String("true") || text == QLatin1String("on"))
        return true;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n > 0;
}

bool XRecord::isBool(const QString &key, bool def) const
{
    return getBool(key, def);
}

void XRecord::setShort(const QString &key, short value)
{
    setString(key, QString::number(value));
}

void XRecord::setInt(const QString &key, int value)
{
    setString(key, QString::number(value));
}

void XRecord::setUInt(const QString &key, unsigned int value)
{
    setString(key, QString::number(value));
}

void XRecord::setLong(const QString &key, long long value)
{
    setString(key, QString::number(value));
}

void XRecord::setULong(const QString &key, unsigned long long value)
{
    setString(key, QString::number(value));
}

void XRecord::setFloat(const QString &key, float value)
{
    // Going through setDouble gives floats the same stored form, so 0.5f becomes "0.500000".
    setDouble(key, double(value));
}

// Writes plain decimal notation with six digits after the point, without an exponent. 2.5 becomes
// "2.500000", and a magnitude below half a millionth is stored as zero.
void XRecord::setDouble(const QString &key, double value)
{
    // Qt's own conversion: never the C locale, and no fixed buffer for huge magnitudes. It drops
    // the sign of a negative zero, which the fixed form keeps.
    QString text = QString::number(value, 'f', 6);
    // Negative zero compares equal to 0.0, so only signbit can tell it apart; it is stored as
    // "-0.000000".
    if (value == 0.0 && std::signbit(value))
        text.prepend(QLatin1Char('-'));
    setString(key, text);
}

short XRecord::getShort(const QString &key, short def) const
{
    // The text is parsed as an int and then narrowed. A def passed in survives the trip through
    // int unchanged.
    return static_cast<short>(getInt(key, def));
}

int XRecord::getInt(const QString &key, int def) const
{
    if (!hasAttribute(key))
        return def;
    bool ok = false;
    // The fixed base 10 means that "010" is ten and "0x10" is no number. A text that is no int, or
    // lies outside its range, gives def.
    const int v = getString(key, QString()).toInt(&ok, 10);
    return ok ? v : def;
}

unsigned int XRecord::getUInt(const QString &key, unsigned int def) const
{
    // Parsing as long long covers the whole unsigned range: 4294967295 does not fit an int but is
    // read correctly here.
    return static_cast<unsigned int>(getLong(key, static_cast<long long>(def)));
}

long long XRecord::getLong(const QString &key, long long def) const
{
    if (!hasAttribute(key))
        return def;
    bool ok = false;
    const long long v = getString(key, QString()).toLongLong(&ok, 10);
    return ok ? v : def;
}

// Parses the text itself instead of using getLong, because values above 9223372036854775807 do not
// fit a long long.
unsigned long long XRecord::getULong(const QString &key, unsigned long long def) const
{
    if (!hasAttribute(key))
        return def;
    bool ok = false;
    const unsigned long long v = getString(key, QString()).toULongLong(&ok, 10);
    return ok ? v : def;
}

float XRecord::getFloat(const QString &key, float def) const
{
    // Follows getDouble in all cases, including its result for unreadable text, and then narrows
    // to float.
    return static_cast<float>(getDouble(key, double(def)));
}

double XRecord::getDouble(const QString &key, double def) const
{
    if (!hasAttribute(key))
        return def;
    try {
        return getString(key, QString()).toDouble();
    } catch (const std::exception &e) {
        if (e.what() && *e.what())
            Logger::logFormatted<DEBUG>("XRecord::getDouble - exception:$", e.what());
        else
            Logger::logFormatted<DEBUG>("XRecord::getDouble - exception");
    } catch (int n) {
        Logger::logFormatted<DEBUG>("XRecord::getDouble - exception, int:$", n);
    } catch (...) {
        Logger::logFormatted<DEBUG>("XRecord::getDouble - unknown exception");
    }
    return def;
}

std::vector<QString> XRecord::getArrayString(const QString &key) const
{
    std::vector<QString> result;
    // Tabs separate items here as well, in addition to the comma and blank of listSeparators. An
    // item that contains a blank comes back as two items.
    Tokenizer items(getString(key, QString()), QStringLiteral(", \t"), false);
    while (items.hasMoreToken())
        result.push_back(items.nextToken().trimmed());
    return result;
}

bool XRecord::hasArray(const QString &key) const
{
    // Only a comma counts: "1,2" is an array, while "1 2" is not, although getArrayString would
    // split it into two items.
    return getString(key, QString()).contains(QLatin1Char(','));
}

void XRecord::setArrayFloat(const QString &key, const float *values, unsigned int n)
{
    // A null pointer is refused before the attribute is touched, so an earlier value stays in
    // place. With n of 0 and a valid pointer, an empty text is stored.
    if (!values) {
        Logger::logFormatted<ERROR>("XRecord::setArrayFloat, ar == nullptr");
        return;
    }
    XStringStream out;
    for (unsigned int i = 0; i < n; ++i) {
        // The comma goes before each item but the first, so three values get two commas and no
        // trailing one.
        if (i)
            out << ",";
        out << double(values[i]);
    }
    setString(key, out.toString());
}

bool XRecord::getArrayFloat(const QString &key, float *out, unsigned int n) const
{
    // On false, out is left untouched, so the caller's own defaults survive a missing attribute.
    if (!out || !hasAttribute(key))
        return false;
    Tokenizer items(getString(key, QString()), QStringLiteral(", \t"), false);
    // A wrong count is only logged, and the result is still true. With n of 3, "1,2" fills the
    // third place with 0, and "1,2,3,4" drops the 4.
    if (items.size() > n)
        Logger::logFormatted<WARNING>(
            "XRecord::getArrayFloat, too many tokens, expected $ but we have $, truncate....", n,
            items.size());
    else if (items.size() < n)
        Logger::logFormatted<WARNING>(
            "XRecord::getArrayFloat, too less tokens, expected $ but we have $, fill up with '0' ",
            n, items.size());
    // Exactly n values are written whatever the text holds, so out must have room for n floats.
    for (unsigned int i = 0; i < n; ++i)
        out[i] = items.nextFloat(0.0f);
    return true;
}

void XRecord::setQPoint(const QString &key, const QPoint &value)
{
    setString(key, xprintF("$,$", value.x(), value.y()));
}

QPoint XRecord::getQPoint(const QString &key, const QPoint &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    // The count decides before any item is read: "10,20" is a point, while "10" and "10,20,30"
    // give def. A missing key yields an empty text without items, so it needs no check of its own.
    if (items.size() != 2)
        return def;
    // Each call consumes the next item, so the two reads must stay separate statements. As
    // arguments of one QPoint call their order would not be fixed, and x and y could be swapped.
    const int x = static_cast<int>(items.nextLong(0));
    const int y = static_cast<int>(items.nextLong(0));
    return QPoint(x, y);
}

void XRecord::setQPointF(const QString &key, const QPointF &value)
{
    setString(key, xprintF("$,$", value.x(), value.y()));
}

QPointF XRecord::getQPointF(const QString &key, const QPointF &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    if (items.size() != 2)
        return def;
    // Read in the order in which setQPointF writes them, again one statement per item.
    const double x = items.nextFloat(1.0f);
    const double y = items.nextFloat(1.0f);
    return QPointF(x, y);
}

void XRecord::setQRect(const QString &key, const QRect &value)
{
    // Stores the corner and the size, not two corners: QRect(10, 20, 100, 50) becomes
    // "10,20,100,50", although its right() is 109.
    setString(key, xprintF("$,$,$,$", value.x(), value.y(), value.width(), value.height()));
}

QRect XRecord::getQRect(const QString &key, const QRect &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    // A rectangle needs all four items; with three or five the whole text is dropped in favour of
    // def, so no partly read rectangle is returned.
    if (items.size() != 4)
        return def;
    const int x = items.nextInt(0);
    const int y = items.nextInt(0);
    const int w = items.nextInt(0);
    const int h = items.nextInt(0);
    return QRect(x, y, w, h);
}

void XRecord::setQRectF(const QString &key, const QRectF &value)
{
    setString(key, xprintF("$,$,$,$", value.x(), value.y(), value.width(), value.height()));
}

QRectF XRecord::getQRectF(const QString &key, const QRectF &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    // As in getQRect, the result is either built from four items or is def.
    if (items.size() != 4)
        return def;
    const double x = items.nextFloat(1.0f);
    const double y = items.nextFloat(1.0f);
    const double w = items.nextFloat(1.0f);
    const double h = items.nextFloat(1.0f);
    return QRectF(x, y, w, h);
}

void XRecord::setQSize(const QString &key, const QSize &value)
{
    // An invalid size is stored like any other, so QSize(-1, -1) becomes "-1,-1".
    setString(key, xprintF("$,$", value.width(), value.height()));
}

QSize XRecord::getQSize(const QString &key, const QSize &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    // Both items must be there; a lone width does not produce a size with a default height.
    if (items.size() != 2)
        return def;
    const int w = static_cast<int>(items.nextLong(0));
    const int h = static_cast<int>(items.nextLong(0));
    return QSize(w, h);
}

void XRecord::setQSizeF(const QString &key, const QSizeF &value)
{
    setString(key, xprintF("$,$", value.width(), value.height()));
}

QSizeF XRecord::getQSizeF(const QString &key, const QSizeF &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    if (items.size() != 2)
        return def;
    const double w = items.nextFloat(1.0f);
    const double h = items.nextFloat(1.0f);
    return QSizeF(w, h);
}

void XRecord::setQMargins(const QString &key, const QMargins &value)
{
    // The order left, top, right, bottom is that of the QMargins constructor, and getQMargins
    // relies on it.
    setString(key, xprintF("$,$,$,$", value.left(), value.top(), value.right(), value.bottom()));
}

QMargins XRecord::getQMargins(const QString &key, const QMargins &def) const
{
    Tokenizer items(getString(key, QString()), listSeparators(), false);
    if (items.size() != 4)
        return def;
    const int l = items.nextInt(0);
    const int t = items.nextInt(0);
    const int r = items.nextInt(0);
    const int b = items.nextInt(0);
    return QMargins(l, t, r, b);
}
void XRecord::setString64(const QString &key, const String64 &value)
{
    setString(key, value.toString());
}

void XRecord::setStringEnum(const QString &key, const StringEnum &value)
{
    setString(key, value.toString());
}

StringEnum XRecord::getStringEnum(const QString &key, const StringEnum &def) const
{
    // A missing attribute gives def silently; the warning further down is kept for a value that is
    // present but unusable.
    if (!hasAttribute(key))
        return def;
    const QString text = getString(key, QString());
    // Only the comma separates here, so an entry may contain blanks: "on air,off" has two items.
    Tokenizer items(text, QStringLiteral(","), false);
    // The items are only counted. The whole text goes to StringEnum, and a text with fewer than
    // two items is logged and replaced by def.
    if (items.size() >= 2)
        return StringEnum(text);
    Logger::logFormatted<WARNING>("XRecord::getStringEnum, key:$, value:'$' ?", key, text);
    return def;
}

} // namespace orv
