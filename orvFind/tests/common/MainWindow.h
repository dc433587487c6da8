#pragma once

#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/FilterDescription.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XNode.h>

#include <QSize>
#include <QString>

namespace orvtest {

// The "GUI"/"Window" node of the program's configuration, on which the program opens its main
// window.
inline orv::XNode *mainWindowNode()
{
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    return app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
        ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
}

// The same node as a user may have left it for the window tests of the screen: every search row
// shown, the status line on, no quit question and no place kept.
inline orv::XNode *everyRowWindowNode()
{
    winFinderConfig.flagConfirmQuit = false;
    winFinderConfig.flagStatusBar = true;
    orv::XNode *node = mainWindowNode();
    node->setUInt(QStringLiteral("filterFlags"),
                  orvFinder::FILTER_CONTENT | orvFinder::FILTER_PATTERN
                      | orvFinder::FILTER_NOT_PATTERN | orvFinder::FILTER_TIME
                      | orvFinder::FILTER_SIZE);
    node->removeAttrib(QStringLiteral("bounds"));
    return node;
}

// A main window as the program opens one, on that node and set up at start (a file or folder),
// not shown yet. It deletes itself when closed.
inline orvFinder::WinFinder *openMainWindow(const QString &start)
{
    auto *win = new orvFinder::WinFinder();
    win->init_window(mainWindowNode());
    win->setUp(start);
    return win;
}

// The same, shown at size.
inline orvFinder::WinFinder *showMainWindow(const QString &start, QSize size)
{
    orvFinder::WinFinder *win = openMainWindow(start);
    win->resize(size);
    win->show();
    return win;
}

} // namespace orvtest
