/*
 * Turns editor values into text and back, with one overload per value type. Compound values are
 * comma-separated lists: joined writes them, and readTuple splits them with editorTextPieces,
 * converts the pieces and builds the value with a callable. Numbers go through readNumber, fonts
 * through parseType. Writer and reader of a type must keep the same order of parts, or a round
 * trip mixes them up. A reader's result tells whether the text was accepted; those for bool,
 * QString, QColor, String64 and StringEnum return true for any text.
 */
#include <orv/EditorValueText.h>

#include <orv/Logger.h>
#include <orv/StringEnum.h>
#include <orv/Tokenizer.h>
#include <orv/Vector3.h>

#include <QApplication>

#include <array>

namespace orv {

namespace {

// Six significant digits: 0.1 gives "0.1" and 1234567 gives "1.23457e+06". The decimal sign must
// stay a point, since a comma would split one number into two pieces.
QString realText(double value)
{
    // QString::number always writes in the C locale.
    return QString::number(value, 'g', 6);
}

QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char(','));
}

// Exactly N comma-separated integers (base 10) or single-precision numbers, handed to make.
template<typename Number, std::size_t N, typename Value, typename Make>
bool readTuple(const QString &text, Value &value, Make make)
{
    // The value is written only after all N pieces have been converted, so a refused text leaves
    // it as it was. For two integers "1, 2" gives n = {1, 2}, while "1", "1,2,3" and "1,x" are
    // refused.
    if (text.isEmpty())
        return false;
    const QStringList pieces = editorTextPieces(text);
    if (pieces.size() != int(N))
        return false;
    std::array<Number, N> n {};
    for (std::size_t i = 0; i < N; ++i) {
        bool ok = false;
        const QString piece = pieces.at(int(i)).trimmed();
        // Base 10 is fixed, so "0x10" is no integer here, and neither is "1.5".
        if constexpr (std::is_same_v<Number, int>)
            n[i] = piece.toInt(&ok, 10);
        else
            n[i] = piece.toFloat(&ok);
        if (!ok)
            return false;
    }
    value = make(n);
    return true;
}

// Compares exactly; every other word, an empty one included, counts as false.
bool isTrueWord(const QString &word)
{
    return word == QLatin1String("1") || word == QLatin1String("true")
        || word == QLatin1String("TRUE") || word == QLatin1String("True");
}

// A number conversion of QString, refusing what it refuses.
template<typename T, typename Convert>
bool readNumber(const QString &text, T &value, Convert convert)
{
    bool ok = false;
    // Converts into a local first, because QString returns 0 on failure and the caller's value
    // must survive that. A number out of range fails as well: "40000" is refused for a short.
    const T read = convert(text.trimmed(), &ok);
    if (!ok)
        return false;
    value = read;
    return true;
}

// Qt reads "-5" as an unsigned number that wraps around; a minus sign is no unsigned number.
bool hasMinus(const QString &text)
{
    // Trims as readNumber does; otherwise " -5" would pass this test and still be read as a number
    // afterwards.
    return text.trimmed().startsWith(QLatin1Char('-'));
}

} // namespace

QStringList editorTextPieces(const QString &text)
{
    const Tokenizer tokens(text, QStringLiteral(","), false);
    QStringList out;
    out.reserve(int(tokens.size()));
    for (unsigned int i = 0; i < tokens.size(); ++i)
        out << tokens.tokenAt(i);
    return out;
}

// Both words are ones that isTrueWord tells apart, so a bool survives the round trip.
QString editorValueToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString editorValueToString(short value)
{
    return QString::number(value);
}
QString editorValueToString(unsigned short value)
{
    return QString::number(value);
}
QString editorValueToString(int value)
{
    return QString::number(value);
}
QString editorValueToString(unsigned int value)
{
    return QString::number(value);
}
QString editorValueToString(long long value)
{
    return QString::number(value);
}
QString editorValueToString(unsigned long long value)
{
    return QString::number(value);
}
QString editorValueToString(float value)
{
    // Six digits also hide the widening: 0.1f is about 0.100000001 as a double and is still
    // written as "0.1".
    return realText(double(value));
}
QString editorValueToString(double value)
{
    return realText(value);
}
QString editorValueToString(const QString &value)
{
    return value;
}
QString editorValueToString(const QColor &value)
{
    // Gives the form "#rrggbb", such as "#ff0000" for red; alpha is not part of the text.
    return value.name();
}
QString editorValueToString(const QFont &value)
{
    // The order family, size, bold, italic is the one parseType expects. A weight above 57 counts
    // as bold, so 75 writes "true" and 50 writes "false". Any style but the normal one counts as
    // italic, an oblique one too.
    return joined({value.family(), QString::number(value.pointSize()),
                   editorValueToString(value.weight() > 57),
                   editorValueToString(value.style() != QFont::StyleNormal)});
}
QString editorValueToString(const QTimeZone &value)
{
    return QString::fromUtf8(value.id());
}
QString editorValueToString(const String64 &value)
{
    return value.toString();
}
QString editorValueToString(const StringEnum &value)
{
    return value.toString();
}
QString editorValueToString(const QMargins &value)
{
    // Left, top, right, bottom is also the argument order of the QMargins constructor that the
    // reader calls.
    return joined({QString::number(value.left()), QString::number(value.top()),
                   QString::number(value.right()), QString::number(value.bottom())});
}
QString editorValueToString(const QPoint &value)
{
    return joined({QString::number(value.x()), QString::number(value.y())});
}
QString editorValueToString(const QPointF &value)
{
    return joined({realText(value.x()), realText(value.y())});
}
QString editorValueToString(const QRect &value)
{
    // Writes width and height, not the right and bottom edges, because the reader passes the four
    // numbers to QRect(x, y, width, height).
    return joined({QString::number(value.x()), QString::number(value.y()),
                   QString::number(value.width()), QString::number(value.height())});
}
QString editorValueToString(const QRectF &value)
{
    return joined({realText(value.x()), realText(value.y()), realText(value.width()),
                   realText(value.height())});
}
QString editorValueToString(const QSize &value)
{
    return joined({QString::number(value.width()), QString::number(value.height())});
}
QString editorValueToString(const QSizeF &value)
{
    return joined({realText(value.width()), realText(value.height())});
}
QString editorValueToString(const Vector2 &value)
{
    return joined({realText(value.getX()), realText(value.getY())});
}
QString editorValueToString(const Vector3 &value)
{
    return joined({realText(value.getX()), realText(value.getY()), realText(value.getZ())});
}
QString editorValueToString(const Vector4 &value)
{
    return joined({realText(value.getX()), realText(value.getY()), realText(value.getZ()),
                   realText(value.getW())});
}

bool editorValueFromString(const QString &text, bool &value)
{
    value = isTrueWord(text);
    return true;
}
bool editorValueFromString(const QString &text, short &value)
{
    return readNumber(text, value, [](const QString &t, bool *ok) { return t.toShort(ok, 10); });
}
bool editorValueFromString(const QString &text, unsigned short &value)
{
    // The sign is tested first, so readNumber never sees a negative text. "65535" is accepted,
    // "65536" is refused by toUShort.
    return !hasMinus(text)
        && readNumber(text, value, [](const QString &t, bool *ok) { return t.toUShort(ok, 10); });
}
bool editorValueFromString(const QString &text, int &value)
{
    return readNumber(text, value, [](const QString &t, bool *ok) { return t.toInt(ok, 10); });
}
bool editorValueFromString(const QString &text, unsigned int &value)
{
    return !hasMinus(text)
        && readNumber(text, value, [](const QString &t, bool *ok) { return t.toUInt(ok, 10); });
}
bool editorValueFromString(const QString &text, long long &value)
{
    return readNumber(text, value, [](const QString &t, bool *ok) { return t.toLongLong(ok, 10); });
}
bool editorValueFromString(const QString &text, unsigned long long &value)
{
    return !hasMinus(text) && readNumber(text, value, [](const QString &t, bool *ok) {
        return t.toULongLong(ok, 10);
    });
}
bool editorValueFromString(const QString &text, float &value)
{
    return readNumber(text, value, [](const QString &t, bool *ok) { return t.toFloat(ok); });
}
bool editorValueFromString(const QString &text, double &value)
{
    return readNumber(text, value, [](const QString &t, bool *ok) { return t.toDouble(ok); });
}
bool editorValueFromString(const QString &text, QString &value)
{
    value = text;
    return true;
}
bool editorValueFromString(const QString &text, QColor &value)
{
    value = QColor(text);
    return true;
}
bool editorValueFromString(const QString &text, QFont &value)
{
    // parseType may put the application font into its argument and still return false; the local
    // keeps that away from the caller's value.
    QFont read;
    if (!parseType(text, read))
        return false;
    value = read;
    return true;
}
bool editorValueFromString(const QString &text, QTimeZone &value)
{
    const QTimeZone zone(text.toLocal8Bit());
    // An unknown id makes an invalid zone; the caller then keeps the zone it had.
    if (!zone.isValid())
        return false;
    value = zone;
    return true;
}
bool editorValueFromString(const QString &text, String64 &value)
{
    // Text comes in here through setString64, whereas typed text reaches EditorString64 through
    // fromString.
    value.setString64(text);
    return true;
}
bool editorValueFromString(const QString &text, StringEnum &value)
{
    value.fromString(text);
    return true;
}
bool editorValueFromString(const QString &text, QMargins &value)
{
    return readTuple<int, 4>(text, value,
                             [](const auto &n) { return QMargins(n[0], n[1], n[2], n[3]); });
}
bool editorValueFromString(const QString &text, QPoint &value)
{
    return readTuple<int, 2>(text, value, [](const auto &n) { return QPoint(n[0], n[1]); });
}
bool editorValueFromString(const QString &text, QPointF &value)
{
    // The pieces are read in single precision and then widened. "0.1" becomes about 0.100000001,
    // which realText writes as "0.1" again, but digits beyond single precision are lost.
    return readTuple<float, 2>(text, value,
                               [](const auto &n) { return QPointF(double(n[0]), double(n[1])); });
}
bool editorValueFromString(const QString &text, QRect &value)
{
    return readTuple<int, 4>(text, value,
                             [](const auto &n) { return QRect(n[0], n[1], n[2], n[3]); });
}
bool editorValueFromString(const QString &text, QRectF &value)
{
    return readTuple<float, 4>(text, value, [](const auto &n) {
        return QRectF(double(n[0]), double(n[1]), double(n[2]), double(n[3]));
    });
}
bool editorValueFromString(const QString &text, QSize &value)
{
    return readTuple<int, 2>(text, value, [](const auto &n) { return QSize(n[0], n[1]); });
}
bool editorValueFromString(const QString &text, QSizeF &value)
{
    return readTuple<float, 2>(text, value,
                               [](const auto &n) { return QSizeF(double(n[0]), double(n[1])); });
}
bool editorValueFromString(const QString &text, Vector2 &value)
{
    return readTuple<float, 2>(text, value, [](const auto &n) { return Vector2(n[0], n[1]); });
}
bool editorValueFromString(const QString &text, Vector3 &value)
{
    return readTuple<float, 3>(text, value,
                               [](const auto &n) { return Vector3(n[0], n[1], n[2]); });
}
bool editorValueFromString(const QString &text, Vector4 &value)
{
    return readTuple<float, 4>(text, value,
                               [](const auto &n) { return Vector4(n[0], n[1], n[2], n[3]); });
}

// Reads "family,size,bold,italic". An empty text or a wrong number of pieces returns false and
// leaves font alone; an unreadable or too large size also returns false, but sets font to the
// application font. Callers that must keep their font on failure pass a local one.
bool parseType(const QString &text, QFont &font)
{
    if (text.isEmpty())
        return false;
    const QStringList pieces = editorTextPieces(text);
    if (pieces.size() != 4)
        return false;
    const QString family = pieces.at(0).trimmed();
    const QString sizeText = pieces.at(1);
    bool ok = false;
    // With a minus sign toUInt is not called and ok stays false, so "-5" ends in the warning below
    // instead of wrapping around to a huge size.
    const unsigned int size = hasMinus(sizeText) ? 0 : sizeText.trimmed().toUInt(&ok, 10);
    if (!ok) {
        Logger::logFormatted<WARNING>("::parseType, cannot parse<uint> this '$', line is '$'",
                                      sizeText, text);
        font = QApplication::font();
        return false;
    }
    // 96 is still accepted, 97 is not.
    if (size > 96) {
        Logger::logFormatted<WARNING>("::parseType, size: $ is too big. maximum is:$", size, 96);
        font = QApplication::font();
        return false;
    }
    const bool bold = isTrueWord(pieces.at(2));
    const bool italic = isTrueWord(pieces.at(3));
    // The weights 75 and 50 lie on either side of the limit of 57 in editorValueToString.
    // "Arial,12,true,0" gives Arial in 12 points, weight 75, upright, and is written back as
    // "Arial,12,true,false".
    font = QFont(family, int(size), bold ? 75 : 50, italic);
    return true;
}

} // namespace orv
