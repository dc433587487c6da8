#include "FrameFit_p.h"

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
#include <utility>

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

FrameFit::FrameFit(QWidget *window, const QPoint &place)
    : QObject(window)
    , place(place)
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
        new FrameFit(window, place);
}

QRect FrameFit::into_area(const QRect &rect, const QMargins &frame)
{
    QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect outer(rect.topLeft(), rect.size() + frameSize);
    QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : XTools::screenRect();
    // At a scale that is no whole number the frame and the inside are rounded to screen pixels
    // each on its own: up to two units more than they add up to.
    if (screen && std::fmod(screen->devicePixelRatio(), 1.0) != 0.0)
        frameSize += QSize(2, 2);
    // Along one side: the corner's place and the inside's length.
    const auto side = [](int at, int length, int framing, int from, int room) {
        if (length + framing > room)
            return std::make_pair(from, room - framing);
        return std::make_pair(std::clamp(at, from, from + room - framing - length), length);
    };
    const auto [x, width] = side(rect.x(), rect.width(), frameSize.width(), area.x(), area.width());
    const auto [y, height] =
        side(rect.y(), rect.height(), frameSize.height(), area.y(), area.height());
    return QRect(x, y, width, height);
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
    QTimer::singleShot(0, window, [window, place = place] {
        if (sizedByItsState(window))
            return;
        const QRect bounds(window->pos(), window->size());
        const QRect fitted = into_area(QRect(place, window->size()), framed(window));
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
