/*
 * Gathers reports of things that failed to start and shows them together in one warning box.
 * notStarted() adds an entry under the mutex and queues one tell() on the event loop; reports that
 * arrive before it runs join the same list, which tell() takes as a whole.
 */
#include <orv/XStartNotices.h>

#include "NoticeList_p.h"

#include <orv/XBox.h>
#include <orv/XMutexLocker.h>

#include <QApplication>
#include <QMetaObject>
#include <QMutex>
#include <QWidget>

#include <vector>

namespace orv {

namespace {

using detail::Notice;

struct Failures
{
    QMutex mutex;
    std::vector<Notice> untold;
    bool tellPosted = false;
};

Failures &failures()
{
    static Failures f;
    return f;
}

QString text(const std::vector<Notice> &list)
{
    return detail::noticeListText(QStringLiteral("These could not be started:"), list);
}

} // namespace

void XStartNotices::notStarted(const QString &what, const QString &why)
{
    Failures &f = failures();
    bool post = false;
    {
        XMutexLocker lock(&f.mutex);
        f.untold.push_back({what, QString(), why});
        // Without an application object there is no event loop to post to. The entry then waits,
        // and the first report after the application exists posts a tell() for the whole list.
        post = !f.tellPosted && QCoreApplication::instance();
        if (post)
            f.tellPosted = true;
    }
    // From the event loop: the caller may be a menu entry, a process signal or another thread.
    if (post)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { tell(QApplication::activeWindow()); },
            Qt::QueuedConnection);
}

void XStartNotices::tell(QWidget *parent)
{
    Failures &f = failures();
    std::vector<Notice> list;
    {
        XMutexLocker lock(&f.mutex);
        // The box opens after the lock is released, so new reports can come in while it is up and
        // post their own tell().
        list.swap(f.untold);
        f.tellPosted = false;
    }
    if (!list.empty())
        XBox::warn(parent, title(), text(list));
}

QString XStartNotices::pendingText()
{
    Failures &f = failures();
    XMutexLocker lock(&f.mutex);
    return text(f.untold);
}

void XStartNotices::reset()
{
    Failures &f = failures();
    XMutexLocker lock(&f.mutex);
    f.untold.clear();
}

} // namespace orv
