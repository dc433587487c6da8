#pragma once

#include <QScrollArea>

namespace orvFinder {

// A page that scrolls where its window has less room than the page needs, so that the window's
// least size does not grow with the page: at the program's own scale a page of fields can be
// taller than the screen. Where there is room it is laid out as the page alone would be; it asks
// for the page's own size, not the few lines a scroll area asks for.
class ScrollingPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollingPage(QWidget *page);

    QSize sizeHint() const override;
};

} // namespace orvFinder
