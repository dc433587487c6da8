#pragma once

#include <orv/kelvo_export.h>

#include <QString>

class QWidget;

namespace orv {

// What the user asked the desktop to start (a file's default program, a file manager, a
// terminal, a web browser) and that did not start: told in a message box, as nothing else shows.
class ORV_KELVO_EXPORT XStartNotices
{
public:
    // One start that failed and why; any thread. Told once the event loop runs, in one box with
    // the others that failed meanwhile.
    static void notStarted(const QString &what, const QString &why);
    // One box naming every failed start not yet told; none when there is none.
    static void tell(QWidget *parent);
    // The box's text for those not yet told (empty when there are none).
    static QString pendingText();

    static QString title() { return QStringLiteral("Not started"); }

    // Forgets those not yet told (tests).
    static void reset();
};

} // namespace orv
