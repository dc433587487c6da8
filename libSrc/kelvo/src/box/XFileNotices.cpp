/*
 * Collects files that could not be read or saved and tells the user about them in warning boxes.
 * Both lists and their flags live in one object under one mutex. Files set aside are only
 * collected until tellSetAside runs for the first time; after that a new one posts a call that
 * tells it. Save failures wait until tellSaveFailures is called.
 */
#include <orv/XFileNotices.h>

#include "NoticeList_p.h"

#include <orv/Logger.h>
#include <orv/XBox.h>
#include <orv/XMutexLocker.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>

#include <set>
#include <vector>

namespace orv {

namespace {

using detail::Notice;

struct Notices
{
    QMutex mutex;
    std::set<QString> seen; // files set aside in this run
    std::vector<Notice> aside; // not yet told
    std::vector<Notice> failed; // not yet told
    // Set by the first tellSetAside.
    bool startTold = false;
    // True while a posted call waits, so several files set aside in a row share one box.
    bool tellPosted = false;
};

Notices &notices()
{
    static Notices n;
    return n;
}

// Makes a relative and an absolute name of one file the same entry. Symbolic links are not
// resolved.
QString key(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

QString whereKept(const Notice &n)
{
    return n.copy.isEmpty()
        ? QStringLiteral(": left as it is, not read and not replaced in this run")
        : QStringLiteral(": kept as ") + n.copy;
}

QString asideText(const std::vector<Notice> &list)
{
    return detail::noticeListText(QStringLiteral("These files could not be read; the program "
                                                 "works on without what they hold:"),
                                  list, whereKept);
}

QString failedText(const std::vector<Notice> &list)
{
    return detail::noticeListText(QStringLiteral("These files could not be saved; each keeps "
                                                 "what it held before:"),
                                  list);
}

// The notices of one kind not yet told, in one box.
void tell(QWidget *parent, std::vector<Notice> Notices::*kind, const QString &title,
          QString (*text)(const std::vector<Notice> &))
{
    Notices &n = notices();
    std::vector<Notice> list;
    {
        XMutexLocker lock(&n.mutex);
        // Swapping takes the notices out under the lock, so none is told twice. The box opens
        // after the lock is released: it runs an event loop, and a setAside called from there
        // would block on the mutex.
        list.swap(n.*kind);
    }
    if (!list.empty())
        XBox::warn(parent, title, text(list));
}

// Reads the notices without removing them, so they are still told later.
QString pending(std::vector<Notice> Notices::*kind, QString (*text)(const std::vector<Notice> &))
{
    Notices &n = notices();
    XMutexLocker lock(&n.mutex);
    return text(n.*kind);
}

} // namespace

void XFileNotices::setAside(const QString &file, const QString &copy, const QString &reason)
{
    Notices &n = notices();
    bool post = false;
    {
        XMutexLocker lock(&n.mutex);
        // A file is noted once, even after it was told, until reset.
        if (!n.seen.insert(key(file)).second)
            return;
        n.aside.push_back({file, copy, reason});
        post = n.startTold && !n.tellPosted && QCoreApplication::instance();
        if (post)
            n.tellPosted = true;
    }
    // Queued, so the box opens from the application's event loop and not in the middle of the
    // caller's work, which may be on another thread.
    if (post)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { tellSetAside(nullptr); }, Qt::QueuedConnection);
}

QString XFileNotices::setAsideText()
{
    return pending(&Notices::aside, asideText);
}

void XFileNotices::tellSetAside(QWidget *parent)
{
    Notices &n = notices();
    {
        // From now on a file set aside is told in a box of its own.
        XMutexLocker lock(&n.mutex);
        n.startTold = true;
        // Cleared before the box opens, so a file set aside meanwhile can post a new call. If that
        // file still gets into this box, the posted call finds an empty list and shows nothing.
        n.tellPosted = false;
    }
    tell(parent, &Notices::aside, setAsideTitle(), asideText);
}

void XFileNotices::saveFailed(const QString &file, const QString &error)
{
    Notices &n = notices();
    XMutexLocker lock(&n.mutex);
    // Repeated failures are not merged: a file that fails twice is listed twice.
    n.failed.push_back({file, QString(), error.isEmpty() ? QStringLiteral("not written") : error});
}

QString XFileNotices::saveFailuresText()
{
    return pending(&Notices::failed, failedText);
}

void XFileNotices::tellSaveFailures(QWidget *parent)
{
    tell(parent, &Notices::failed, saveFailuresTitle(), failedText);
}

// Returns to the collecting stage and lets files already told be noted again.
void XFileNotices::reset()
{
    Notices &n = notices();
    XMutexLocker lock(&n.mutex);
    n.seen.clear();
    n.aside.clear();
    n.failed.clear();
    n.startTold = false;
    n.tellPosted = false;
}

} // namespace orv
