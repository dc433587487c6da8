#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace orvtest {

// Shows a top-level window on a real display and makes it the active one, as a click of the
// user would: no window manager runs on the virtual display. False when it is not shown or not
// active in time.
inline bool showActive(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace orvtest
