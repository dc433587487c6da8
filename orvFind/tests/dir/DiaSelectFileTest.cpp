// The file dialog with previews, driven without waiting on its modal loop: cancelling, the
// folder kept in its element, the preview a file gets, the path that outlives a dialog, and the
// directory preview going with the dialog.
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/previews/DiaSelectFile.h"
#include "gui/previews/XContainerPreviews.h"

#include <orv/Preview.h>
#include <orv/PreviewHex.h>
#include <orv/XNode.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using orvFinder::DiaSelectFile;
using orvtest::TestDir;

namespace {

// Runs fn on the dialog once it is the modal window.
void whenModal(std::function<void(DiaSelectFile &)> fn)
{
    // The function holds the pointer to itself, which keeps it alive between timer ticks after
    // whenModal has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [fn, poll] {
        if (auto *dia = dynamic_cast<DiaSelectFile *>(QApplication::activeModalWidget())) {
            fn(*dia);
            *poll = nullptr; // ends the cycle of the copy held by the timer
            return;
        }
        // The dialog is not up yet, so the check repeats in 10 ms. The copy given to the timer
        // carries the shared pointer along.
        std::function<void()> again = *poll;
        QTimer::singleShot(10, [again] { again(); });
    };
    // Only queues the first check, so callers use whenModal before select_file. That call blocks
    // in the modal loop, and the timer fires inside it.
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

void current(DiaSelectFile &dia, const QString &path)
{
    // Stands in for the user highlighting an entry: the signal is sent by hand and nothing is
    // selected in the file dialog itself.
    Q_EMIT dia.file_dialog()->currentChanged(path);
}

// A bare element with no "path" yet, owned by the caller, so a folder found in it later was stored
// by the dialog.
std::unique_ptr<orv::XNode> element()
{
    return std::unique_ptr<orv::XNode>(
        orv::XNode::createRoot(QStringLiteral("DiaSelectFile"), QString(), nullptr));
}

} // namespace

TEST(DiaSelectFile, CancelGivesEmptyEvenAfterFilesWereShown)
{
    TestDir dir;
    const QString file = dir.createFile(QStringLiteral("a.txt"), "a");
    whenModal([file](DiaSelectFile &dia) {
        current(dia, file);
        // Finishing the inner file dialog ends the outer one too, which lets select_file return.
        dia.file_dialog()->done(QDialog::Rejected);
    });
    EXPECT_EQ(DiaSelectFile::select_file(nullptr, QStringLiteral("*.txt")), QString());
    EXPECT_EQ(DiaSelectFile::selected_path(), QString());
}

TEST(DiaSelectFile, AcceptedFolderIsKeptAndTheNextDialogStartsThere)
{
    TestDir dir;
    const QString folder = dir.createDir(QStringLiteral("data"));
    const QString file = dir.createFile(QStringLiteral("data/notes.txt"), "n");
    auto node = element();
    whenModal([file](DiaSelectFile &dia) {
        current(dia, file);
        dia.file_dialog()->done(QDialog::Accepted);
    });
    // The caller gets the full file path, while the element keeps just its folder.
    EXPECT_EQ(DiaSelectFile::select_file(node.get(), QStringList {"*.txt", "*"}), file);
    EXPECT_EQ(node->getString(QStringLiteral("path"), QString()), folder);

    // Setup alone is enough to read the folder back, so this dialog is never shown.
    DiaSelectFile next;
    next.setup(node.get());
    EXPECT_EQ(QFileInfo(next.file_dialog()->directory().absolutePath()).absoluteFilePath(),
              QFileInfo(folder).absoluteFilePath());
}

// The chosen path is shared between dialogs and not held by one. The second dialog is accepted
// without a current entry and returns the file of the first, whereas cancelling leaves the path
// empty.
TEST(DiaSelectFile, PathOutlivesTheDialog)
{
    TestDir dir;
    const QString file = dir.createFile(QStringLiteral("kept.txt"), "k");
    whenModal([file](DiaSelectFile &dia) {
        current(dia, file);
        dia.file_dialog()->done(QDialog::Accepted);
    });
    ASSERT_EQ(DiaSelectFile::select_file(nullptr, QStringLiteral("*")), file);
    // No current entry at all in the second one.
    whenModal([](DiaSelectFile &dia) { dia.file_dialog()->done(QDialog::Accepted); });
    EXPECT_EQ(DiaSelectFile::select_file(nullptr, QStringLiteral("*")), file);
}

TEST(DiaSelectFile, UnknownExtensionGoesToTheHexPreview)
{
    TestDir dir;
    // No preview claims this extension, so the hex view is the fallback.
    const QString odd = dir.createFile(QStringLiteral("blob.zzq"), "\x01\x02");
    DiaSelectFile dia;
    dia.setup(nullptr);
    current(dia, odd);
    ASSERT_NE(dia.container()->preview_hex(), nullptr);
    EXPECT_EQ(dia.container()->currentWidget(), dia.container()->preview_hex()->widget_preview());
    EXPECT_EQ(dia.windowTitle().contains(QStringLiteral("blob.zzq")), true);
}

TEST(DiaSelectFile, WithoutElementNothingIsReadOrSaved)
{
    TestDir dir;
    const QString file = dir.createFile(QStringLiteral("x.txt"), "x");
    DiaSelectFile dia;
    // A null element is allowed: there is no node to read a folder from, and accepting below still
    // has to finish normally without one to save to.
    dia.setup(nullptr);
    EXPECT_EQ(dia.getNodeWin(), nullptr);
    current(dia, file);
    dia.file_dialog()->done(QDialog::Accepted);
    EXPECT_EQ(dia.result(), int(QDialog::Accepted));
}

TEST(DiaSelectFile, SecondSetupChangesNothing)
{
    DiaSelectFile dia;
    dia.setup(nullptr);
    // Comparing the pointers shows that a repeated setup keeps the container with its previews and
    // does not build a second one.
    orvFinder::XContainerPreviews *first = dia.container();
    dia.setup(nullptr);
    EXPECT_EQ(dia.container(), first);
}

TEST(DiaSelectFile, DirectoryPreviewGoesWithTheDialog)
{
    TestDir dir;
    dir.createFile(QStringLiteral("sub/f.txt"), "f");
    QPointer<QWidget> dirWidget;
    {
        DiaSelectFile dia;
        dia.setup(nullptr);
        // A folder as the current entry brings up the directory preview instead of a file preview.
        current(dia, dir.file(QStringLiteral("sub")));
        orvFinder::AbstractPreviewDir *dirPreview = dia.container()->previewDirectory();
        ASSERT_NE(dirPreview, nullptr);
        EXPECT_EQ(dia.container()->currentWidget(), dirPreview->widget_preview());
        // The QPointer has to be set while the widget exists. It turns null by itself when the
        // dialog takes the widget along at the end of the block.
        dirWidget = dirPreview->widget_preview();
        orvtest::spin(50);
    }
    // The preview object itself is freed too (the sanitizer run reports a leak otherwise).
    EXPECT_TRUE(dirWidget.isNull());
    // Events still queued for the destroyed preview would be delivered here and show up as a
    // crash.
    orvtest::spin(50);
}
