/*
 * Drives the simple preview window from the outside: the test sets it up with a kernel command,
 * selects a folder in its tree and waits until the directory preview is the current page. It then
 * fires that preview's double-click listener for a file and waits for the tree selection and the
 * hexadecimal preview to follow. Events are processed while waiting, so changes that arrive
 * through the event loop are seen.
 */
#include "TestDir.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/previews/XContainerPreviews.h"
#include "misc/prev_simple/WinPreview.h"

#include <orv/KernelGUI.h>
#include <orv/PreviewHex.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testKelvo::showPreview::WinPreview;

// Polls the condition for up to five seconds and processes events between the polls.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so a condition that came true in the last round of events still counts as
    // met.
    return done();
}

// A folder shows the directory preview; a double click on a file there selects it in the tree.
TEST(WinPreview, FolderShowsDirectoryPreviewAndDoubleClickSelectsInTree)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("sub/data.qqq"), QByteArray("x"));
    ASSERT_FALSE(file.isEmpty());
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.setCommand(QStringLiteral("misc.dir_preview_simple"));
    WinPreview window;
    window.setTestingStandard(kernel, true, QString(), true, QString());
    window.setUp(QString(), QString());
    window.show();

    window.treeView->selectFile(dir.path() + QStringLiteral("/sub"), true);
    orvFinder::AbstractPreviewDir *preview = window.container->previewDirectory();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(
        waitFor([&] { return window.container->currentWidget() == preview->widget_preview(); }));

    // Calls the listener directly with the file, so the test does not depend on where the preview
    // draws it.
    preview->listenerDoubleClick.fire(QFileInfo(file));
    EXPECT_TRUE(
        waitFor([&] { return window.treeView->selectedFile().absoluteFilePath() == file; }));
    // A file no preview takes shows in the hexadecimal preview.
    EXPECT_TRUE(waitFor([&] {
        return window.container->currentWidget()
            == window.container->preview_hex()->widget_preview();
    }));
    window.close();
}

} // namespace
