/*
 * Puts a file tree and a preview container side by side in a splitter and lets the file selected
 * in the tree decide which preview opens it. A double click in the directory preview works the
 * other way and selects that file in the tree. The window's node keeps the splitter position, and
 * a child node keeps the header flag and the tree's states. setUp() has to run before the window
 * is first shown, because the starting selection is made by a listener of that event.
 */
#include "misc/prev_simple/WinPreview.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/previews/XContainerPreviews.h"

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Preview.h>
#include <orv/PreviewHex.h>
#include <orv/QtToString.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XSplitter.h>
#include <orv/XTreeViewFiles.h>

using namespace orv;

namespace testKelvo::showPreview {

namespace {

const QString keyHeader = QStringLiteral("header");
const QString keySplitter = QStringLiteral("splitter");

} // namespace

WinPreview::WinPreview()
    : XTestWindow(nullptr, Qt::WindowFlags())
{ }

WinPreview::~WinPreview() = default;

void WinPreview::setUp(const QString &select, const QString &openDir)
{
    // treeView doubles as the mark that the content is built. A second call returns here before it
    // can add listeners twice, and its arguments are ignored.
    if (treeView)
        return;
    XNode *nodeWin = getNodeWin();
    // Two listeners below keep this pointer, so the node has to stay valid until the window has
    // closed.
    XNode *nodeTree = nodeWin->getCreateNode(QStringLiteral("XTreeView"), QString(), nullptr);
    XMainPanel *content = createContentPanel(true);
    container = new orvFinder::XContainerPreviews;
    container->addStandardPreviews();
    treeView = new XTreeViewFiles;
    XSplitter *splitter = content->createSplitter(true, treeView, container, true);
    splitter->nodeToState(nodeWin, keySplitter);

    treeView->listenerSelectedFile.add([this](const QFileInfo &file) {
        Logger::logFormatted<DEBUG>("WinPreview::setUp,treeView->listenerSelectedFile, fi:<<<$>>>",
                                    qt::toString(file));
        Preview *preview = nullptr;
        // A folder is tested first, as the choice by extension is meant for files. A file whose
        // extension has no preview gets null from the container and goes to the hexadecimal one.
        if (file.isDir())
            preview = container->previewDirectory();
        else {
            preview = container->preview_by_extension(getFileExtension(file.fileName(), true));
            if (!preview)
                preview = container->preview_hex();
        }
        // Still null when the container has no fitting preview at all; the one shown before then
        // stays in place.
        if (!preview)
            return;
        preview->open_file(file);
        container->setCurrentWidget(preview->widget_preview());
    });

    if (orvFinder::AbstractPreviewDir *dir = container->previewDirectory()) {
        dir->listenerHover.add([](const QFileInfo &file) {
            Logger::logFormatted<DEBUG>("WinPreview::setUp, hoover:$", qt::toString(file));
        });
        dir->listenerContextMenu.add([](const QFileInfo &file) {
            Logger::logFormatted<DEBUG>("WinPreview::setUp, context menu:$", qt::toString(file));
        });
        dir->listenerDoubleClick.add([this](const QFileInfo &file) {
            Logger::logFormatted<DEBUG>("WinPreview::setUp, doubleClick:$", qt::toString(file));
            Logger::logFormatted<DEBUG>("WinPreview::onDoubleClick_rightSide, <<<$>>>",
                                        qt::toString(file));
            treeView->selectFile(file.absoluteFilePath(), true);
        });
    }

    XPanel *row = content->createPanelHorizontal(false);
    row->createButton(QStringLiteral("get sel"), QString())->listenerClick.add([this] {
        XBox::info(treeView, QStringLiteral("Info"), qt::toString(treeView->selectedFile()));
    });
    // One value feeds both the check box and, further down, the tree, so the two agree from the
    // start.
    const bool header = nodeTree->isBool(keyHeader, false);
    XCheckBox *checkHeader = row->createCheckBox(QStringLiteral("header"), header, QString());
    checkHeader->listenerChecked.add([this, nodeTree](bool on) {
        nodeTree->setBool(keyHeader, on);
        treeView->showHeaderDetails(on);
    });
    treeView->showHeaderDetails(header);
    treeView->restoreStates(nodeTree);
    row->createSpacer();
    row->createButton(QStringLiteral("&end"), QString())->listenerClick.add([this, splitter] {
        splitter->stateToNode(getNodeWin(), keySplitter);
        close();
    });

    // select and openDir are captured by value: the listener runs after setUp() has returned, when
    // its reference parameters may be gone. With both given, only select is used.
    listenerFirstShown.add([this, select, openDir](unsigned long long microseconds) {
        Logger::logFormatted<DEBUG>("WinPreview::setUp, win appeared within $ sec",
                                    formatMicrosecond_as_Sec(microseconds));
        if (!select.isEmpty())
            treeView->selectFile(select, true);
        else if (openDir.isEmpty())
            treeView->expandRoot();
        else
            treeView->openDir(openDir);
    });
    listenerClose.add([this, nodeTree] { treeView->saveStates(nodeTree); });
}

} // namespace testKelvo::showPreview
