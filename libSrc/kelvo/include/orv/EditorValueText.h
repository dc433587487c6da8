#pragma once

// The one text form of every editor value and the rules that read it back. Numbers are written
// and read in the C locale whatever the process's locale: integers in decimal, reals with six
// significant digits in the shorter of fixed and scientific notation ("0.5", "1.23457e+06").
// A rule that refuses a text leaves the value as it was.

#include <orv/GuiArray.h>
#include <orv/XTree.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimeZone>

namespace orv {

class String64;
class StringEnum;
class Vector2;
class Vector3;
class Vector4;

ORV_KELVO_EXPORT QString editorValueToString(bool value);
ORV_KELVO_EXPORT QString editorValueToString(short value);
ORV_KELVO_EXPORT QString editorValueToString(unsigned short value);
// int, unsigned int, long long, unsigned long long, float and double: GuiArray.h.
ORV_KELVO_EXPORT QString editorValueToString(const QString &value);
ORV_KELVO_EXPORT QString editorValueToString(const QColor &value);
ORV_KELVO_EXPORT QString editorValueToString(const QFont &value);
ORV_KELVO_EXPORT QString editorValueToString(const QTimeZone &value);
ORV_KELVO_EXPORT QString editorValueToString(const String64 &value);
ORV_KELVO_EXPORT QString editorValueToString(const StringEnum &value);
ORV_KELVO_EXPORT QString editorValueToString(const QMargins &value);
ORV_KELVO_EXPORT QString editorValueToString(const QPoint &value);
ORV_KELVO_EXPORT QString editorValueToString(const QPointF &value);
ORV_KELVO_EXPORT QString editorValueToString(const QRect &value);
ORV_KELVO_EXPORT QString editorValueToString(const QRectF &value);
ORV_KELVO_EXPORT QString editorValueToString(const QSize &value);
ORV_KELVO_EXPORT QString editorValueToString(const QSizeF &value);
ORV_KELVO_EXPORT QString editorValueToString(const Vector2 &value);
ORV_KELVO_EXPORT QString editorValueToString(const Vector3 &value);
ORV_KELVO_EXPORT QString editorValueToString(const Vector4 &value);
template<typename E>
QString editorValueToString(const GuiArray<E> &value)
{
    return value.valuesAsString();
}

// True and the value set when the text reads; false and the value untouched otherwise. Bool,
// colour, String64 (the text is the stored base64 form) and StringEnum never refuse; an unknown
// colour name gives an invalid colour.
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, bool &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, short &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, unsigned short &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, int &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, unsigned int &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, long long &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, unsigned long long &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, float &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, double &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QString &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QColor &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QFont &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QTimeZone &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, String64 &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, StringEnum &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QMargins &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QPoint &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QPointF &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QRect &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QRectF &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QSize &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, QSizeF &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, Vector2 &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, Vector3 &value);
ORV_KELVO_EXPORT bool editorValueFromString(const QString &text, Vector4 &value);
// Empty text: no elements. Otherwise every comma-separated piece must read.
template<typename E>
bool editorValueFromString(const QString &text, GuiArray<E> &value);

// The font text "family,size,bold,italic": a size above 96 or one that is no unsigned number
// logs a WARNING, sets font to the application's font and answers false.
ORV_KELVO_EXPORT bool parseType(const QString &text, QFont &font);

// The comma-separated pieces of an editor text, empty pieces dropped.
ORV_KELVO_EXPORT QStringList editorTextPieces(const QString &text);

// The type name of an editor value: the framework's names for numbers, strings and geometry
// ("int32", "QRect"), the readable class name for the rest ("QColor", "GuiArray<unsigned int>").
template<typename T>
QString editorTypeName()
{
    return xTypeName<T>();
}

template<typename E>
bool editorValueFromString(const QString &text, GuiArray<E> &value)
{
    GuiArray<E> read;
    if (!text.isEmpty()) {
        const QStringList pieces = editorTextPieces(text);
        read.values.reserve(std::size_t(pieces.size()));
        for (const QString &piece : pieces) {
            E element {};
            if (!editorValueFromString(piece, element))
                return false;
            read.values.push_back(element);
        }
    }
    value.values = std::move(read.values);
    return true;
}

} // namespace orv
