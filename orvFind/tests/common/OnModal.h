#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace orvtest {

// Acts on the modal dialog of type T that the code under test runs next: steps run once its loop
// is up, and a dialog still open after five seconds is closed, so no test waits on a modal loop.
// The timers go with the object, so a dialog that never ran leaves nothing behind. With later,
// the dialog may come up a while after (a menu entry or a button runs it after a delay): the steps
// wait for it.
template<typename T>
class OnModal
{
public:
    explicit OnModal(std::function<void(T &)> steps, bool later = false)
    {
        act.setSingleShot(!later);
        QObject::connect(&act, &QTimer::timeout, [this, steps, later] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!shown && dialog && (!later || dialog->isVisible())) {
                shown = true;
                act.stop();
                steps(*dialog);
            }
        });
        act.start(later ? 20 : 0);
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        guard.start(5000);
    }

    // Whether the dialog ran and took the steps.
    bool shown = false;

private:
    QTimer act;
    QTimer guard;
};

} // namespace orvtest
