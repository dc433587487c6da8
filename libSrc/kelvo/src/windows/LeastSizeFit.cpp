#include "LeastSizeFit_p.h"

#include "FrameFit_p.h"

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace orv {

namespace {

const QString watcherName = QStringLiteral("orv-least-size-fit");

bool sizedByItsState(const QWidget *window)
{
    return window->windowState()
        & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

bool fits(const QSize &size, const QSize &room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// The focus goes when a widget leaves its parent: it comes back once the widget is in its page.
class KeptFocus
{
public:
    explicit KeptFocus(QWidget *window)
        : focus(QApplication::focusWidget())
    {
        if (focus && !window->isAncestorOf(focus))
            focus = nullptr;
    }
    ~KeptFocus()
    {
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    KeptFocus(const KeptFocus &) = delete;
    KeptFocus &operator=(const KeptFocus &) = delete;

private:
    QWidget *focus;
};

} // namespace

// The window's content where the window is smaller than it: laid out as alone where there is room,
// and asking for the content's own size. Along a side where the content fits the room it asks for
// the content's least size, with the other side's scroll bar where that one shows, so that the
// content scrolls only along the side that has too little room. It takes no focus of its own, so
// Tab goes on to the content's fields, and scrolls to the field Tab gives the focus to.
class ContentScroll : public QScrollArea
{
public:
    explicit ContentScroll(QWidget *content)
    {
        setObjectName(QStringLiteral("orv-content-scroll"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(content);
    }

    void set_room(const QSize &size)
    {
        if (size == room)
            return;
        room = size;
        updateGeometry();
    }

    QSize sizeHint() const override { return widget()->sizeHint(); }

    QSize minimumSizeHint() const override
    {
        const QSize page = QWidgetItem(widget()).minimumSize();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // A side's scroll bar takes room from the other side.
        const bool tall = page.height() > room.height()
            || (page.width() > room.width() && page.height() + bar > room.height());
        const bool wide =
            page.width() > room.width() || (tall && page.width() + bar > room.width());
        QSize least = QScrollArea::minimumSizeHint();
        if (!tall)
            least.setHeight(page.height() + (wide ? bar : 0));
        if (!wide)
            least.setWidth(page.width() + (tall ? bar : 0));
        return least;
    }

private:
    QSize room;
};

LeastSizeFit::LeastSizeFit(QWidget *window)
    : QObject(window)
    , window(window)
{
    setObjectName(watcherName);
    window->installEventFilter(this);
}

LeastSizeFit *LeastSizeFit::of(QWidget *window)
{
    if (auto *watcher = static_cast<LeastSizeFit *>(
            window->findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly)))
        return watcher;
    return new LeastSizeFit(window);
}

QSize LeastSizeFit::room_for(const QWidget *window)
{
    const QMargins frame = FrameFit::frame_of(window);
    QScreen *screen = FrameFit::screen_at(QRect(window->pos(), window->size().grownBy(frame)));
    if (window->isVisible() && window->screen())
        screen = window->screen();
    const QRect area = screen ? screen->availableGeometry() : XTools::screenRect();
    return area.size().shrunkBy(FrameFit::rounded(frame, screen));
}

void LeastSizeFit::keep_within(const QSize &room)
{
    given = room;
    fit(this->room());
}

QSize LeastSizeFit::room() const
{
    return given.isEmpty() ? room_for(window) : given;
}

bool LeastSizeFit::scroll_content()
{
    const KeptFocus focus(window);
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        if (!main->centralWidget())
            return false;
        QWidget *content = main->takeCentralWidget();
        scroll = new ContentScroll(content);
        main->setCentralWidget(scroll);
        // At once, so that it counts in the least size and keys reach the content.
        scroll->setVisible(window->isVisible());
        return true;
    }
    QLayout *layout = window->layout();
    if (!layout)
        return false;
    // The page takes the layout over with every widget it holds.
    auto *page = new QWidget;
    page->setLayout(layout);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    scroll = new ContentScroll(page);
    outer->addWidget(scroll);
    scroll->setVisible(window->isVisible());
    return true;
}

void LeastSizeFit::shrink_panes()
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QSizePolicy policy = w->sizePolicy();
        const bool wide = policy.horizontalPolicy() == QSizePolicy::MinimumExpanding;
        const bool tall = policy.verticalPolicy() == QSizePolicy::MinimumExpanding;
        if (w->isWindow() || (!wide && !tall))
            continue;
        if (wide)
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
        if (tall)
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        w->setSizePolicy(policy);
        // Every panel around it asks again, so that the least size below counts the change.
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            p->updateGeometry();
    }
}

void LeastSizeFit::fit(const QSize &room)
{
    QLayout *layout = window->layout();
    if (fitting || !layout || room.isEmpty())
        return;
    fitting = true;
    const QSize before = window->size();
    const bool sizedByLeast = !fits(window->minimumSize(), room);
    if (!inCharge) {
        // Qt's own least size first: the layout's, or one the window asked for itself.
        layout->activate();
        const QSize least = window->minimumSize();
        if (fits(least, room)) {
            keep_inside(before, sizedByLeast, room);
            fitting = false;
            return;
        }
        if (least != layout->totalMinimumSize())
            own = least;
        inCharge = true;
    }
    // A growable pane is never lower than its preferred size: here it may shrink to the least
    // size its own content needs. Panes made later (a preview shown) too.
    shrink_panes();
    if (!scroll && !fits(layout->totalMinimumSize(), room) && scroll_content()) {
        Logger::logFormatted<DEBUG>("LeastSizeFit::fit, $ scrolls its content of $ in $",
                                    window->metaObject()->className(),
                                    qt::toString(layout->totalMinimumSize()), qt::toString(room));
        layout = window->layout();
        layout->invalidate();
    }
    if (scroll) {
        // The page has the room less what the window holds beside it (a status bar).
        const QSize beside = (layout->totalMinimumSize() - QWidgetItem(scroll).minimumSize())
                                 .expandedTo(QSize(0, 0));
        scroll->set_room(room - beside);
    }
    const QSize least = layout->totalMinimumSize().expandedTo(own).boundedTo(room);
    if (window->minimumSize() != least)
        window->setMinimumSize(least);
    layout->activate();
    keep_inside(before, sizedByLeast, room);
    fitting = false;
}

void LeastSizeFit::keep_inside(const QSize &before, bool sizedByLeast, const QSize &room)
{
    if (!window->isVisible() || sizedByItsState(window))
        return;
    // Made larger than the room by a least size that asked for more before.
    if (sizedByLeast && !fits(window->size(), room))
        window->resize(window->size().boundedTo(room));
    // Grown with its least size: the frame stays in the free area.
    if (window->size() != before) {
        const QRect fitted =
            FrameFit::into_area(QRect(window->pos(), window->size()), FrameFit::frame_of(window));
        if (fitted.topLeft() != window->pos())
            window->move(fitted.topLeft());
    }
}

bool LeastSizeFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        fit(room());
        // A window placed by Qt or as wide as the room may get its frame partly off the free
        // area: the frame goes inside once the window manager has put it around the window.
        FrameFit::watch_shown(window);
        break;
    case QEvent::LayoutRequest:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        // The frame is known once the window manager has framed the window, and the room with it.
        if (window->isVisible())
            fit(room());
        break;
    default:
        break;
    }
    return false;
}

} // namespace orv
