// "qtreeViewDirs": the file system as a tree in a test window.

#include "TestWindowRun.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/TestGuiContext.h>
#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XPanel.h>
#include <orv/XTestWindow.h>

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

using namespace orv;

namespace {

constexpr int hiddenColumns = 3;

// Shows the model's first column only, without a header, and expands the first top-level entry.
int treeViewDirs(KernelGUI &kernel)
{
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    XMainPanel *content = window.createContentPanel(true);
    auto *view = content->add(new QTreeView, true);
    // The model loads folders in the background; it stays for the rest of the process.
    auto *model = new QFileSystemModel(&kernel);
    // A view does not take ownership of its model; the kernel is the parent, so the model outlives
    // this window.
    view->setModel(model);
    // The header takes its sections from the model, so they can be counted only after setModel.
    // Hiding columns 1 to 3 while keeping column 0 needs at least 4 sections; with fewer,
    // everything stays visible and an error is logged.
    const int sections = view->header()->count();
    if (sections > hiddenColumns) {
        for (int column = 1; column <= hiddenColumns; ++column)
            view->hideColumn(column);
        view->header()->hide();
    } else {
        Logger::logFormatted<ERROR>("XTreeView::hideHeaderFields, index $, we have $ items",
                                    hiddenColumns, sections);
    }
    model->setRootPath(QStringLiteral("/"));
    const QModelIndex first = view->model()->index(0, 0, QModelIndex());
    // A model without a top-level row returns an invalid index, and then nothing is expanded.
    if (first.isValid())
        view->expand(first);
    return testOrvFinder::end_row_and_run(kernel, window, content->createPanelHorizontal(false),
                                          800, 500);
}

const TestGuiContextAdder treeViewDirsProgram(treeViewDirs, QStringLiteral("qtreeViewDirs"),
                                              QString());

} // namespace
