#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace orvtest {

// The user ("nobody") a case becomes.
constexpr uid_t unprivilegedUser = 65534;

// Tests of permission failures mean nothing under root, which reads and writes everything; CI runs
// as root. Each test case runs in a process of its own, so a case may give up root for good.
// Call it before making the case's temporary folder, so the folder belongs to the new user.
inline bool dropRootRights()
{
    if (geteuid() != 0)
        return true;
    return setgid(unprivilegedUser) == 0 && setuid(unprivilegedUser) == 0
        && geteuid() == unprivilegedUser;
}

// The same after handing a folder the run made as root (its user folders) to the user the process
// becomes, who then writes to it and can remove it at exit.
inline bool dropRootRightsKeeping(const QString &folder)
{
    if (geteuid() == 0) {
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (lchown(QFile::encodeName(it.next()).constData(), unprivilegedUser, unprivilegedUser)
                != 0)
                return false;
        }
        if (lchown(QFile::encodeName(folder).constData(), unprivilegedUser, unprivilegedUser) != 0)
            return false;
    }
    return dropRootRights();
}

} // namespace orvtest
