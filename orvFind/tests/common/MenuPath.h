#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace orvtest {

// Chooses one entry of the popup menu that the code under test runs next, with the keys a user
// presses: Down until the entry of each level is the active one, Right into a sub-menu, Return on
// the last. Menus still open after five seconds are closed, so no test waits on a popup's loop.
// Make it before the event that opens the menu; its timers go with the object.
class MenuPath
{
public:
    explicit MenuPath(QStringList texts)
        : path(std::move(texts))
    {
        QObject::connect(&tick, &QTimer::timeout, [this] { step(); });
        tick.start(20);
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { closeAll(); });
        guard.start(5000);
    }

    // Whether Return was pressed on the last entry of the path.
    bool chosen = false;
    // The entries of the level where the path left the menu, when an entry was not there.
    QStringList missing;
    // Where the first popup showed, on the screen.
    QRect shown;

private:
    void step()
    {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible() || (level > 0 && popup != expected))
            return;
        if (level == 0 && shown.isNull())
            shown = popup->geometry();
        QAction *target = nullptr;
        for (QAction *a : popup->actions()) {
            if (!a->isSeparator() && a->text() == path.value(level))
                target = a;
        }
        if (!target || !target->isEnabled()) {
            for (QAction *a : popup->actions())
                missing << a->text();
            tick.stop();
            closeAll();
            return;
        }
        for (int i = 0; popup->activeAction() != target && i <= popup->actions().size(); ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        if (target->menu() && level + 1 < path.size()) {
            expected = target->menu();
            ++level;
            QTest::keyClick(popup, Qt::Key_Right);
            return;
        }
        tick.stop();
        chosen = popup->activeAction() == target;
        QTest::keyClick(popup, Qt::Key_Return);
    }

    static void closeAll()
    {
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
    }

    QStringList path;
    int level = 0;
    QPointer<QMenu> expected;
    QTimer tick;
    QTimer guard;
};

} // namespace orvtest
