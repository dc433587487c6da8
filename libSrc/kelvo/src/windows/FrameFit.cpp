#include "FrameFit_p.h"

#include <orv/AbstractWindow.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

FrameFit::FrameFit(QWidget *window, const QPoint &place, bool sizing)
    : QObject(window)
    , place(place)
    , sizing(sizing)
{
    setObjectName(watcherName);
    window->installEventFilter(this);
}

void FrameFit::watch(QWidget *window, const QPoint &place)
{
    if (!window)
        return;
    if (auto *watcher = static_cast<FrameFit *>(
            window->findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly)))
        watcher->place = place;
    else
        new FrameFit(window, place, true);
}

void FrameFit::watch_shown(QWidget *window)
{
    if (window && !window->findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly))
        new FrameFit(window, window->pos(), false);
}

QScreen *FrameFit::screen_at(const QRect &outer)
{
    QScreen *screen = QGuiApplication::screenAt(outer.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QMargins FrameFit::rounded(const QMargins &frame, const QScreen *screen)
{
    if (screen && std::fmod(screen->devicePixelRatio(), 1.0) != 0.0)
        return frame + QMargins(0, 0, 2, 2);
    return frame;
}

QRect FrameFit::into_area(const QRect &rect, const QMargins &frame)
{
    QScreen *screen = screen_at(QRect(rect.topLeft(), rect.size().grownBy(frame)));
    const QRect area = screen ? screen->availableGeometry() : XTools::screenRect();
    const QMargins framing = rounded(frame, screen);
    const QSize outer = rect.size().grownBy(framing);
    // Larger than the area: as large as the area, at its corner.
    if (outer.width() > area.width() || outer.height() > area.height())
        return XTools::adapt_to_screen_limits(rect, framing);
    // Else along each side no further than it takes to come into the area.
    return QRect(
        QPoint(std::clamp(rect.x(), area.left(), area.left() + area.width() - outer.width()),
               std::clamp(rect.y(), area.top(), area.top() + area.height() - outer.height())),
        rect.size());
}

QMargins FrameFit::frame_of(const QWidget *window)
{
    if (window && (window->windowFlags() & Qt::FramelessWindowHint))
        return QMargins();
    if (window && window->isVisible()) {
        const QMargins own = framed(window);
        if (!own.isNull())
            return own;
    }
    // A window shown now has the frame the manager gives windows of its kind; the tray's icon and
    // other frameless windows have none.
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        if (other == window || !other->isVisible() || (type != Qt::Window && type != Qt::Dialog)
            || (other->windowFlags() & Qt::FramelessWindowHint)
            || !dynamic_cast<const AbstractWindow *>(other))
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
    QTimer::singleShot(0, window, [window, place = place, sizing = sizing] {
        if (sizedByItsState(window))
            return;
        const QRect bounds(window->pos(), window->size());
        // A window that existed before it was shown has its inside put where its frame was
        // meant to go, and a manager may shift the frame by its border: the frame goes to its
        // place. A window moved further since keeps where it was moved to.
        const QMargins frame = framed(window);
        const QPoint shift = place - window->pos();
        const bool shifted = shift.x() >= 0 && shift.x() <= frame.left() && shift.y() >= 0
            && shift.y() <= frame.top();
        const QPoint corner = shifted ? place : window->pos();
        const QRect fitted = into_area(QRect(corner, window->size()), frame);
        if (!sizing && fitted.size() != window->size())
            return;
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
