#pragma once

#include <orv/XRamLayer.h>

#include <QString>
#include <QStringList>

namespace orvtest {

// Marks as text: "start-end" per mark, "!" before a mark of a unit that matched a negated term.
inline QString marksOf(const orv::find::XRamLayer &layer)
{
    QStringList parts;
    for (const orv::find::XRam &m : layer.arMarkRam)
        parts << QStringLiteral("%1%2-%3").arg(m.id == 11 ? "!" : "").arg(m.start).arg(m.end);
    return parts.join(QLatin1Char(' '));
}

} // namespace orvtest
