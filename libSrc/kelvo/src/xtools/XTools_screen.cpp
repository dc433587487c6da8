/*
 * Places windows on the screen and answers questions about widgets in global coordinates. Screens
 * are looked up at each call, since they may come and go; where Qt reports none, screenRect
 * supplies a fixed rectangle, so the placing methods still have an area to work with. Fitting a
 * rectangle returns a result and moves nothing, whereas centring acts on the widget itself.
 */
#include <orv/XTools.h>

#include <orv/AbstractWindow.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace orv {

namespace {

constexpr const char *source = "libSrc/kelvo/src/xtools/XTools";

QWidget &required(QWidget *widget, int line, const char *text)
{
    if (!widget)
        nullPointerHandling(source, line, QString::fromLatin1(text));
    return *widget;
}

} // namespace

// Covers the whole virtual desktop, all its screens together, not just the primary one.
QRect XTools::screenRect()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->virtualGeometry();
    const QRect fallback(0, 0, 1920, 1080);
    Logger::logFormatted<ERROR>(
        "XTools::screenRect, QGuiApplication::primaryScreen() == nullptr, return $ now",
        qt::toString(fallback));
    return fallback;
}

// The position is that of the outer frame, the size that of the content without it. In an area of
// 1920 x 1040 at (0, 0) with a frame of 8 x 34 in all, 800 x 600 at (1500, 100) reaches x = 2308,
// so it moves to (0, 0) and keeps its size; 1920 x 1040 is cut to 1912 x 1006.
QRect XTools::adapt_to_screen_limits(const QRect &rect, const QMargins &frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect outer(rect.topLeft(), rect.size() + frameSize);
    QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : screenRect();
    if (area.contains(outer))
        return rect;
    if (area.contains(QRect(area.topLeft(), outer.size())))
        return QRect(area.topLeft(), rect.size());
    // Too large even at the corner: both dimensions are set to fill the area, also when just one
    // of them was too big.
    return QRect(area.topLeft(), area.size() - frameSize);
}

void XTools::centerOnScreen(QWidget *widget)
{
    centerOnScreen(widget, required(widget, __LINE__, "w == NULL").size());
}

void XTools::centerOnScreen(QWidget *widget, const QSize &size)
{
    required(widget, __LINE__, "w == NULL");
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = (screen ? screen->availableGeometry() : screenRect()).center();
    // Half the size is taken off the centre: 800 x 600 on a free area of 1920 x 1080 lands at
    // (559, 239). A larger size than the area starts outside it.
    const QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    // An AbstractWindow takes on the size too; other widgets are moved and keep theirs.
    if (auto *window = dynamic_cast<AbstractWindow *>(widget))
        window->setBounds(QRect(topLeft, size));
    else
        widget->move(topLeft);
}

QRect XTools::rect_widget_global(const QWidget *widget)
{
    const QWidget &w = required(const_cast<QWidget *>(widget), __LINE__, "widget == NULL");
    if (!w.isVisible())
        return QRect();
    // A QRect's bottom right is its last pixel inside, and this constructor counts it in, so the
    // size stays that of the widget.
    return QRect(w.mapToGlobal(w.rect().topLeft()), w.mapToGlobal(w.rect().bottomRight()));
}

// Pure geometry: a visible widget covered by another window still counts as under the cursor.
bool XTools::is_cursor_inside_widget(const QWidget *widget)
{
    const QWidget &w = required(const_cast<QWidget *>(widget), __LINE__, "widget == NULL");
    if (!w.isVisible())
        return false;
    const QRect global = rect_widget_global(&w);
    return global.isValid() && global.contains(QCursor::pos());
}

void XTools::setFrameless(QWidget *widget)
{
    QWidget &w = required(widget, __LINE__, "w == NULL");
    Qt::WindowFlags flags = w.windowFlags();
    flags &= ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
               | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Changing the flags hides a widget that is already showing, so the caller has to show it
    // again.
    w.setWindowFlags(flags | Qt::FramelessWindowHint);
}

void XTools::setSunken(QFrame *frame)
{
    if (!frame)
        nullPointerHandling(source, __LINE__, QStringLiteral("frameWidget == NULL"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

} // namespace orv
