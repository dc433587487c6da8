// The window's smallest size: what the previews, lists and status line need at the least, so
// that the window fits a laptop screen with every filter row shown.
#include "gui/win/WinFinder.h"

#include <orv/XLabel.h>

#include <QLayout>

#include <algorithm>

namespace orvFinder {

void WinFinder::limit_minimum_size()
{
    // A growable area is never lower than its preferred height (a list's is 192 pixels), and a
    // stack counts every page it holds: each area gets the least height its content needs and
    // scrolls below its preferred one. Children come before their parents, whose least height
    // follows from theirs.
    QWidget *content = centralWidget();
    QList<QWidget *> widgets = content->findChildren<QWidget *>();
    widgets.prepend(content);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        QWidget *w = *it;
        if (w->isWindow() || w->minimumHeight() > 0
            || w->sizePolicy().verticalPolicy() != QSizePolicy::MinimumExpanding)
            continue;
        w->setMinimumHeight(std::max(1, w->minimumSizeHint().height()));
        // A page the stack does not show tells its stack nothing.
        if (QLayout *parentLayout = w->parentWidget()->layout())
            parentLayout->invalidate();
    }
    for (QWidget *w = content; w; w = w->parentWidget()) {
        w->updateGeometry();
        if (QLayout *layout = w->layout())
            layout->invalidate();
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
