#include "FrameFit_p.h"

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace orv {

namespace {

// Only the GUI thread places windows.
QMargins lastFrame;

const QString watcherName = QStringLiteral("orv-frame-fit");

QMargins framed(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return QMargins();
    return margins;
}

bool sizedByItsState(const QWidget *window)
{
    return window->windowState()
        & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

} // namespace

FrameFit::FrameFit(QWidget *window)
    : QObject(window)
{
    setObjectName(watcherName);
    window->installEventFilter(this);
}

void FrameFit::watch(QWidget *window)
{
    if (window && !window->findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly))
        new FrameFit(window);
}

QMargins FrameFit::frame_of(const QWidget *window)
{
    if (window && window->isVisible()) {
        const QMargins own = framed(window);
        if (!own.isNull())
            return own;
    }
    // A window shown now has the frame the manager gives windows of its kind.
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        if (other == window || !other->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        const QMargins shown = framed(other);
        if (!shown.isNull())
            return shown;
    }
    return lastFrame;
}

bool FrameFit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A manager that frames a window without moving its inside sends no move: the first paint
    // after the mapping comes once the frame is there.
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint)
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!window->isVisible() || sizedByItsState(window))
        return false;
    const QMargins margins = framed(window);
    if (margins.isNull())
        return false;
    lastFrame = margins;
    window->removeEventFilter(this);
    deleteLater();
    // After the manager's own placement has been handled.
    QTimer::singleShot(0, window, [window] {
        if (sizedByItsState(window))
            return;
        const QRect bounds(window->pos(), window->size());
        const QRect fitted = XTools::adapt_to_screen_limits(bounds, framed(window));
        if (fitted == bounds)
            return;
        Logger::logFormatted<DEBUG>("AbstractWindow::setBounds, framed:$ => $",
                                    qt::toString(bounds), qt::toString(fitted));
        window->move(fitted.topLeft());
        window->resize(fitted.size());
    });
    return false;
}

} // namespace orv
