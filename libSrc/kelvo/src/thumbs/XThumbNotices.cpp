#include <orv/XThumbNotices.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <deque>

namespace orv {

namespace {

struct Queue
{
    QMutex mutex;
    std::deque<std::function<void()>> notices;
    // A turn is queued to the GUI thread and not yet begun; to this application object (a turn
    // queued to one that has gone never comes).
    bool turnQueued = false;
    QPointer<QCoreApplication> queuedTo;
    int lastTurn = 0;
};

Queue &queue()
{
    static Queue q;
    return q;
}

} // namespace

void XThumbNotices::post(std::function<void()> notice)
{
    if (!notice)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    Queue &q = queue();
    QMutexLocker lock(&q.mutex);
    q.notices.push_back(std::move(notice));
    if (q.turnQueued && q.queuedTo == app)
        return;
    q.turnQueued = true;
    q.queuedTo = app;
    QMetaObject::invokeMethod(
        app, [] { runTurn(); }, Qt::QueuedConnection);
}

size_t XThumbNotices::waiting()
{
    Queue &q = queue();
    QMutexLocker lock(&q.mutex);
    return q.notices.size();
}

int XThumbNotices::lastTurnCount()
{
    Queue &q = queue();
    QMutexLocker lock(&q.mutex);
    return q.lastTurn;
}

void XThumbNotices::runTurn()
{
    Queue &q = queue();
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    for (;;) {
        std::function<void()> notice;
        {
            QMutexLocker lock(&q.mutex);
            if (q.notices.empty()) {
                q.turnQueued = false;
                q.lastTurn = count;
                return;
            }
            if (count > 0 && (count >= maxPerTurn || clock.elapsed() >= budgetMs)) {
                // The rest after the event loop has had its turn.
                q.lastTurn = count;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { runTurn(); }, Qt::QueuedConnection);
                return;
            }
            notice = std::move(q.notices.front());
            q.notices.pop_front();
        }
        notice();
        ++count;
    }
}

} // namespace orv
