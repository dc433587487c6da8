#include <orv/XStartNotices.h>

#include <orv/XBox.h>
#include <orv/XMutexLocker.h>

#include <QApplication>
#include <QMetaObject>
#include <QMutex>
#include <QWidget>

#include <vector>

namespace orv {

namespace {

struct Failure
{
    QString what;
    QString why;
};

struct Failures
{
    QMutex mutex;
    std::vector<Failure> untold;
    bool tellPosted = false;
};

Failures &failures()
{
    static Failures f;
    return f;
}

QString text(const std::vector<Failure> &list)
{
    if (list.empty())
        return QString();
    QString out = QStringLiteral("These could not be started:\n");
    for (const Failure &f : list)
        out += QStringLiteral("\n") + f.what + QStringLiteral("\n    ") + f.why + QLatin1Char('\n');
    return out;
}

} // namespace

void XStartNotices::notStarted(const QString &what, const QString &why)
{
    Failures &f = failures();
    bool post = false;
    {
        XMutexLocker lock(&f.mutex);
        f.untold.push_back({what, why});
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
    std::vector<Failure> list;
    {
        XMutexLocker lock(&f.mutex);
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
