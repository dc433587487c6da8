#include <orv/EditorDescription.h>

namespace orv {

EditorDescription::EditorDescription()
{
    static const char *const names[] = {
        "bool",       "short",       "ushort",     "int",       "uint",        "long",
        "ulong",      "float",       "double",     "string",    "string64",    "String64",
        "QString",    "Vector2",     "Vector3",    "Vector4",   "QRect",       "QRectF",
        "QPoint",     "QPointF",     "QMargins",   "QTimeZone", "QSize",       "QSizeF",
        "QColor",     "QFont",       "arrayInt",   "arrayUInt", "arrayLong",   "arrayULong",
        "arrayFloat", "arrayDouble", "stringEnum", "combo",     "userDefined",
    };
    types.reserve(int(std::size(names)));
    for (const char *typeName : names)
        types.insert(QLatin1String(typeName));
}

bool EditorDescription::hasType(const QString &typeName) const
{
    return types.contains(typeName);
}

} // namespace orv
