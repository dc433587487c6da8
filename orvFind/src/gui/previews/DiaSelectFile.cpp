/*
 * Lets the user pick a file with a preview beside the list, by embedding Qt's file dialog as an
 * ordinary widget next to a preview container. Each change of the current entry travels through
 * listenerCurrentChanged to on_current_changed, which records the path and opens a preview; the
 * end of the inner dialog travels through listenerDone to on_done, which closes the outer one.
 * setup has to run before the dialog is executed or given extra previews. The recorded path is one
 * string shared by all these dialogs.
 */
#include "gui/previews/DiaSelectFile.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/previews/XContainerPreviews.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/PreviewHex.h>
#include <orv/StringTools.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>

#include <QPointer>

namespace orvFinder {

namespace {
// Follows the current entry while the user browses, and is emptied when the file dialog is
// rejected. It outlives the dialog, so selected_path() still answers afterwards.
QString selectedPath;
}

XFileDialogHelper::XFileDialogHelper()
    : QFileDialog(nullptr, QString(), QString(), QString())
{
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString &path) { listenerCurrentChanged.fire(path); });
}

XFileDialogHelper::~XFileDialogHelper() = default;

// QDialog's accept and reject both end in done, so this one override reports both outcomes. The
// base class goes first: listeners run when the inner dialog has already finished.
void XFileDialogHelper::done(int result)
{
    QFileDialog::done(result);
    listenerDone.fire(result);
}

DiaSelectFile::DiaSelectFile()
    : orv::XDialog(nullptr, Qt::WindowFlags())
    , fileDialog(new XFileDialogHelper())
{ }

DiaSelectFile::~DiaSelectFile()
{
    // The file dialog goes first: its last reports must not reach the previews. The container
    // then takes all its previews with it, the directory preview and the added ones included.
    QPointer<XFileDialogHelper> dialog(fileDialog);
    delete dialog.data();
}

QString DiaSelectFile::selected_path()
{
    return selectedPath;
}

// Runs once per dialog, with panPreview marking that it has been done. The node may be null:
// browsing then starts from an empty path and no splitter position is restored.
void DiaSelectFile::setup(orv::XNode *node)
{
    setNodeWin(node);
    const QString start = node ? node->getString(QStringLiteral("path"), QString()) : QString();
    if (panPreview) {
        orv::Logger::logFormatted<orv::ERROR>("XFileDialogMultiPreview::setup, already setup!");
        return;
    }
    setMinimumSize(800, 500);
    orv::XMainPanel *content = createContentPanel(false);

    // Without its window flag the dialog becomes a plain child widget that can sit in the
    // splitter.
    fileDialog->setWindowFlags(Qt::Widget);
    fileDialog->setDirectory(start);
    fileDialog->setViewMode(QFileDialog::Detail);
    // A native dialog is a separate window of the platform and could not be embedded.
    fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);

    panPreview = new XContainerPreviews();
    splitter = content->createSplitter(true, fileDialog, panPreview, true);

    // Connected once panPreview exists, since on_current_changed has nothing to show a file in
    // before that.
    fileDialog->listenerCurrentChanged += [this](const QString &p) {
        on_current_changed(p);
    };
    fileDialog->listenerDone += [this](int r) {
        on_done(r);
    };

    setBounds(50, 50, 950, 600);
    if (node)
        splitter->nodeToState(node, QStringLiteral("splitter"));
    if (!panPreview)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("panPreview == NULL"));
    panPreview->addStandardPreviews();
}

// A folder goes to the directory preview; without one, the title and the recorded path stay as
// they were. A file goes to the preview for its extension, and one with an unregistered extension
// to the hex preview.
void DiaSelectFile::on_current_changed(const QString &path)
{
    if (path.isEmpty() || !panPreview)
        return;
    orv::Preview *preview = nullptr;
    const bool folder = orv::dirExists(path);
    if (folder) {
        preview = panPreview->previewDirectory();
        if (!preview)
            return;
    }
    selectedPath = path;
    setTitle(path);
    if (!folder) {
        preview = panPreview->preview_by_extension(orv::getFileExtension(path, true));
        if (!preview)
            preview = panPreview->preview_hex();
        if (!preview)
            nullPointerHandling(__FILE__, __LINE__, QStringLiteral("preview == NULL"));
    }
    preview->open_file(QFileInfo(path));
    panPreview->setCurrentWidget(preview->widget_preview());
}

// Passes the inner dialog's outcome on to the outer one. Rejecting leaves the node untouched, so a
// cancelled choice changes neither the start folder nor the splitter position; results other than
// the two handled here leave the outer dialog open.
void DiaSelectFile::on_done(int result)
{
    if (result == QDialog::Rejected) {
        selectedPath.clear();
        reject();
        return;
    }
    if (result != QDialog::Accepted)
        return;
    if (orv::XNode *node = getNodeWin()) {
        splitter->stateToNode(node, QStringLiteral("splitter"));
        // Only the folder part is kept: the next setup with this node starts there.
        node->setString(QStringLiteral("path"), orv::getDirPath(selectedPath));
    }
    accept();
}

// Blocks until the outer dialog closes, then takes the recorded path; an empty string means that
// nothing was chosen.
QString DiaSelectFile::getSelectedFile()
{
    exec();
    if (selectedPath.isEmpty()) {
        if (orv::XTools::isDebug())
            orv::Logger::logFormatted<orv::DEBUG>(
                "XFileDialogMultiPreview::getSelectedFile, Dialog cancelled ...");
        return QString();
    }
    if (orv::XTools::isDebug())
        orv::Logger::logFormatted<orv::DEBUG>(
            "XFileDialogMultiPreview::getSelectedFile, selected file '$'", selectedPath);
    return selectedPath;
}

void DiaSelectFile::setNameFilters(const QStringList &filters)
{
    fileDialog->setNameFilters(filters);
}

// Valid only after setup, which creates the container. The container takes the preview over and
// deletes it with itself.
void DiaSelectFile::add_preview(orv::Preview *preview)
{
    if (!panPreview)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("panPreview == NULL"));
    if (!preview)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("preview == NULL"));
    panPreview->add_preview(preview, true, true);
}

// The node supplies the start folder and receives the new one on acceptance. The dialog and its
// previews are gone on return; only the path is handed out.
QString DiaSelectFile::select_file(orv::XNode *node, const QString &filter)
{
    DiaSelectFile dialog;
    dialog.setup(node);
    dialog.fileDialog->setNameFilter(filter);
    return dialog.getSelectedFile();
}

QString DiaSelectFile::select_file(orv::XNode *node, const QStringList &filters)
{
    DiaSelectFile dialog;
    dialog.setup(node);
    dialog.setNameFilters(filters);
    return dialog.getSelectedFile();
}

} // namespace orvFinder
