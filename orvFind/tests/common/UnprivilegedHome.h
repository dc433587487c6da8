#pragma once

#include "Unprivileged.h"

#include <QByteArray>
#include <QString>

namespace orvtest {

// Gives up root for the rest of the process, as dropRootRights does, after handing the run's home
// folder (configuration, data, cache) to the user the process becomes, who then writes to it and
// can remove it at exit.
inline bool dropRootRightsKeepingHome()
{
    return dropRootRightsKeeping(QString::fromLocal8Bit(qgetenv("HOME")));
}

} // namespace orvtest
