// The window's smallest size: what the previews, lists and status line need at the least, so
// that the window fits a laptop screen with every filter row shown.
#include "gui/win/WinFinder.h"

#include <orv/XLabel.h>

namespace orvFinder {

void WinFinder::limit_minimum_size()
{
    // A growable area is never lower than its preferred height (a list's is 192 pixels), and a
    // stack counts every page it holds: each area may shrink to the least height its content
    // needs and scrolls below its preferred one. The least height stays the content's own, so a
    // row shown later (a filter field) still counts.
    QWidget *content = centralWidget();
    QList<QWidget *> widgets = content->findChildren<QWidget *>();
    widgets.prepend(content);
    for (QWidget *w : widgets) {
        QSizePolicy policy = w->sizePolicy();
        if (w->isWindow() || policy.verticalPolicy() != QSizePolicy::MinimumExpanding)
            continue;
        policy.setVerticalPolicy(QSizePolicy::Expanding);
        w->setSizePolicy(policy);
    }
    // A long path in the status line, or a long count with its notes on a result page, is cut
    // rather than widening the window; the result pages' labels keep the whole text as tool tip.
    for (QWidget *label :
         {static_cast<QWidget *>(status_label), static_cast<QWidget *>(labelScanCounters),
          static_cast<QWidget *>(labelScanNotes), static_cast<QWidget *>(labelScanFiles),
          static_cast<QWidget *>(labelScanFilter), static_cast<QWidget *>(labelContentNotes),
          static_cast<QWidget *>(labelContentStatus)}) {
        if (label)
            label->setMinimumWidth(1);
    }
}

} // namespace orvFinder
