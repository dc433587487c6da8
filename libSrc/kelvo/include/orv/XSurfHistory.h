#pragma once

#include <orv/kelvo_export.h>

#include <QString>
#include <QVector>

#include <atomic>

namespace orv {

// The pages a help window has shown, oldest first. A page reached after going back is appended
// after the last entry; the entries ahead of the current one stay.
class ORV_KELVO_EXPORT XSurfHistory
{
public:
    void addSurfLink(const QString &path);
    // Empty when there is nothing before (after) the current page.
    QString moveBack();
    QString moveForward();
    // The home page (the first entry when home is empty) becomes the only entry; empty for an
    // empty history.
    QString moveHome(const QString &home);
    void show(unsigned indent) const;

    QVector<QString> stack;
    int indexHist = 0;
    static std::atomic<bool> atomicFlagDebug;
};

} // namespace orv
