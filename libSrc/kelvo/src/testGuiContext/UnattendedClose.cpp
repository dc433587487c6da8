// Unattended runs: the windows close themselves after a delay, as a user closes them.
#include "testGuiContext/StartFixes_p.h"

#include <orv/Logger.h>
#include <orv/Replacer.h>
#include <orv/XStringStream.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace orv::detail {

namespace {

const QString envCloseAfter = QStringLiteral("ORV_CLOSE_AFTER_MS");
// A window that vetoes its close (or a box that comes up meanwhile) gets another round.
constexpr int rounds = 50;
// Rounds 0 to 49 have 49 pauses between them, so the warning comes about 4.9 seconds after the
// first round.
constexpr int roundMilliseconds = 100;

// The format needs four places: kind, title, width and height.
void say(const char *format, const QString &kind, const QWidget *w)
{
    const QString text = xprintF(format, kind, w->windowTitle(), w->width(), w->height());
    if (Logger::isRunning())
        Logger::logFormatted<INFO>(0, text);
    else
        Logger::printToCout(text);
}

// A modal dialog blocks the other windows, so it is dealt with alone and they wait for a later
// round; nested dialogs go one per round. A round that finds something open schedules the next,
// which also checks that the close worked. The chain ends when nothing is open or the rounds are
// used up.
void closeRound(int round)
{
    bool anyOpen = false;
    if (QWidget *modal = QApplication::activeModalWidget()) {
        anyOpen = true;
        say("KelvoTesting::closeAfter, rejecting $ '$' $x$", QStringLiteral("dialog"), modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    } else {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Hidden top-level widgets do not count as open; otherwise they would keep the rounds
            // going to the limit.
            if (!w->isVisible())
                continue;
            anyOpen = true;
            say("KelvoTesting::closeAfter, closing $ '$' $x$", QStringLiteral("window"), w);
            w->close();
        }
    }
    if (!anyOpen)
        return;
    if (round + 1 >= rounds) {
        Logger::logFormatted<WARNING>("KelvoTesting::closeAfter, windows stay open after $ rounds",
                                      rounds);
        return;
    }
    // A timer instead of a loop returns control to the event loop, so that closes and newly opened
    // boxes are processed between rounds.
    QTimer::singleShot(roundMilliseconds, QCoreApplication::instance(),
                       [round] { closeRound(round + 1); });
}

} // namespace

void armUnattendedClose()
{
    if (!hasEnv(envCloseAfter))
        return;
    bool ok = false;
    const int delay = getEnv(envCloseAfter).toInt(&ok, 10);
    // "1500" starts the first round after 1.5 seconds and "0" as soon as the event loop gets to
    // it; "-5" and "2s" are logged and ignored.
    if (!ok || delay < 0) {
        Logger::logFormatted<WARNING>("KelvoTesting::closeAfter, $ '$' is no delay in ms: ignored",
                                      envCloseAfter, getEnv(envCloseAfter));
        return;
    }
    QTimer::singleShot(delay, QCoreApplication::instance(), [] { closeRound(0); });
}

} // namespace orv::detail
