#include "gui/win/ScrollingPage.h"

namespace orvFinder {

ScrollingPage::ScrollingPage(QWidget *page)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
}

QSize ScrollingPage::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}

} // namespace orvFinder
