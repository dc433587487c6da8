#pragma once

// What a window test reads of a window's least size: the widgets a layout gave less room than
// they need, whose text or controls are cut.

#include <QLayout>
#include <QLayoutItem>
#include <QSize>
#include <QSplitter>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace orvtest {

inline std::string sizeText(const QSize &size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The shown widgets of window that a layout or a splitter laid out smaller than their least
// size by more than slack, each as its class, name and both sizes. Widgets that place their parts
// themselves (a combo box its field, a table its header) are theirs to judge, and so is a panel
// given a least size below its layout's: it lets its children shrink that way.
inline std::vector<std::string> squeezed(const QWidget *window, int slack = 0)
{
    std::vector<std::string> cut;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        const QWidget *parent = w->parentWidget();
        if (w->isWindow() || !w->isVisibleTo(window)
            || (!parent->layout() && !qobject_cast<const QSplitter *>(parent)))
            continue;
        const QSize own = parent->minimumSize();
        const QSize laid = parent->layout() ? parent->layout()->minimumSize() : QSize();
        const bool narrowed = own.width() > 0 && own.width() < laid.width();
        const bool lowered = own.height() > 0 && own.height() < laid.height();
        const QSize least =
            QWidgetItem(const_cast<QWidget *>(w)).minimumSize() - QSize(slack, slack);
        if ((!narrowed && w->width() < least.width()) || (!lowered && w->height() < least.height()))
            cut.push_back(std::string(w->metaObject()->className()) + " '"
                          + w->objectName().toStdString() + "' " + sizeText(w->size()) + " < "
                          + sizeText(least));
    }
    return cut;
}

} // namespace orvtest
