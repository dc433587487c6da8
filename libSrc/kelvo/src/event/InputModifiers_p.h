#pragma once

// Modifier tests and texts shared by the pointer and touch event values.

#include <QEvent>
#include <QInputEvent>
#include <QString>

namespace orv::detail {

inline bool hasModifier(const QInputEvent *e, Qt::KeyboardModifier m)
{
    return (e->modifiers() & m) != 0;
}

inline bool hasShiftControlAlt(const QInputEvent *e)
{
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// "META ( , SHIFT, ALT, CONTROL )" with the keys that are down; empty when none is.
inline QString pointerModifierText(const QInputEvent *e)
{
    if (!hasShiftControlAlt(e))
        return QString();
    QString text = QStringLiteral("META ( ");
    if (hasModifier(e, Qt::ShiftModifier))
        text += QStringLiteral(", SHIFT");
    if (hasModifier(e, Qt::AltModifier))
        text += QStringLiteral(", ALT");
    if (hasModifier(e, Qt::ControlModifier))
        text += QStringLiteral(", CONTROL");
    text += QStringLiteral(" )");
    return text;
}

} // namespace orv::detail
