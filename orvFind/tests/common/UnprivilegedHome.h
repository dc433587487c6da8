#pragma once

#include "Unprivileged.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace orvtest {

// Gives up root for the rest of the process, as dropRootRights does, after handing the run's home
// folder (configuration, data, cache) to the user the process becomes, who then writes to it and
// can remove it at exit.
inline bool dropRootRightsKeepingHome()
{
    if (geteuid() == 0) {
        const QByteArray home = qgetenv("HOME");
        QDirIterator it(QString::fromLocal8Bit(home),
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (lchown(QFile::encodeName(it.next()).constData(), unprivilegedUser, unprivilegedUser)
                != 0)
                return false;
        }
        if (lchown(home.constData(), unprivilegedUser, unprivilegedUser) != 0)
            return false;
    }
    return dropRootRights();
}

} // namespace orvtest
