/*
 * Moves a focus ring from pane to pane as the keyboard focus changes. follow decides whether the
 * newly focused widget needs a ring, hides the one shown before and fits the new one, which then
 * watches its pane to stay in place.
 */
#include "FocusFrame_p.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegion>
#include <QTabBar>

namespace orv {

// The ring is a child of its pane and is deleted with it; the QPointer then becomes null, so
// follow does not touch a dead ring.
QPointer<FocusFrame> FocusFrame::shown;

FocusFrame::FocusFrame(QWidget *pane)
    : QWidget(pane)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    pane->installEventFilter(this);
}

bool FocusFrame::marks_focus_itself(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QTabBar *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QMenu *>(widget) || qobject_cast<const QMenuBar *>(widget);
}

void FocusFrame::follow(QWidget *now)
{
    // A list that pops up (a box's choices, a completer) is a window of its own.
    const bool pane = now && !now->isWindow() && now->window()->windowType() != Qt::Popup
        && !marks_focus_itself(now);
    FocusFrame *frame = nullptr;
    if (pane) {
        frame = now->findChild<FocusFrame *>(QString(), Qt::FindDirectChildrenOnly);
        // Made once per pane; later visits find it again as a direct child.
        if (!frame)
            frame = new FocusFrame(now);
    }
    if (shown && shown != frame)
        shown->hide();
    shown = frame;
    if (frame) {
        frame->fit();
        frame->show();
    }
}

void FocusFrame::fit()
{
    QWidget *pane = parentWidget();
    setGeometry(pane->rect());
    const QRect all = rect();
    // Only the ring remains of the widget, so the pane shows through: in a pane of 100 by 50 the
    // inner 96 by 46 are cut out.
    setMask(QRegion(all).subtracted(
        QRegion(all.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth))));
    raise();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A child the pane adds later (a viewport, a scroll bar) would lie over the ring.
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded) && isVisible())
        fit();
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), parentWidget()->palette().color(QPalette::Highlight));
}

} // namespace orv
