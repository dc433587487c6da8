#pragma once

#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XNode.h>

#include <QSize>
#include <QString>

namespace orvtest {

// A main window as the program opens one: on the "GUI"/"Window" node of the program's
// configuration, set up at start (a file or folder), shown at size. It deletes itself when closed.
inline orvFinder::WinFinder *showMainWindow(const QString &start, QSize size)
{
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    auto *win = new orvFinder::WinFinder();
    win->init_window(node);
    win->setUp(start);
    win->resize(size);
    win->show();
    return win;
}

} // namespace orvtest
