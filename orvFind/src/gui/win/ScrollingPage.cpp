#include "gui/win/ScrollingPage.h"

namespace orvFinder {

ScrollingPage::ScrollingPage(QWidget *page)
{
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the page's fields; the page itself, which shows no focus, is no stop.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(page);
}

QSize ScrollingPage::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}

} // namespace orvFinder
