/*
 * Holds a vector of elements and renders it as text, converting each element through the overload
 * that fits T. toString wraps what valuesAsString joins, so overriding the latter changes both
 * texts.
 */
#pragma once

#include <orv/kelvo_export.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace orv {

// The element texts (EditorValueText.h).
ORV_KELVO_EXPORT QString editorValueToString(int value);
ORV_KELVO_EXPORT QString editorValueToString(unsigned int value);
ORV_KELVO_EXPORT QString editorValueToString(long long value);
ORV_KELVO_EXPORT QString editorValueToString(unsigned long long value);
ORV_KELVO_EXPORT QString editorValueToString(float value);
ORV_KELVO_EXPORT QString editorValueToString(double value);

// The value of the array editors: the elements in order.
template<typename T>
class ORV_KELVO_EXPORT GuiArray
{
public:
    virtual ~GuiArray() = default;

    // "size():n, [a,b,c]".
    virtual QString toString() const
    {
        // With no elements the result is "size():0, []".
        return QStringLiteral("size():") + QString::number(values.size()) + QStringLiteral(", [")
            + valuesAsString() + QLatin1Char(']');
    }
    // The elements joined by "," without blanks; empty for no elements.
    virtual QString valuesAsString() const
    {
        QStringList parts;
        parts.reserve(int(values.size()));
        // The overload is picked at compile time: bool and short promote to int, while long
        // matches none exactly and is ambiguous.
        for (const T &v : values)
            parts << editorValueToString(v);
        return parts.join(QLatin1Char(','));
    }
    virtual bool isGuiArray() const { return true; }
    virtual unsigned int size() const { return static_cast<unsigned int>(values.size()); }

    // Compares the sizes, then the elements in order; an array holding a NaN is unequal even to
    // itself.
    bool operator==(const GuiArray &other) const { return values == other.values; }
    bool operator!=(const GuiArray &other) const { return values != other.values; }

    std::vector<T> values;
};

} // namespace orv
