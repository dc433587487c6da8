#pragma once

#include <orv/XTestWindow.h>

#include <QFileInfo>

namespace orv {
class KernelGUI;
class XTreeViewFiles;
} // namespace orv
namespace orvFinder {
class AbstractPreviewDir;
class XContainerPreviews;
} // namespace orvFinder

namespace testKelvo::showPreview {

// A file tree beside the application's preview container: the file selected in the tree shows
// in the preview for its extension.
class WinPreview : public orv::XTestWindow
{
public:
    WinPreview();
    ~WinPreview() override;

    // Builds the content once: select is selected once the window is shown, else openDir opened
    // (the root expanded when both are empty).
    void setUp(const QString &select, const QString &openDir);
    // A double click in the directory preview selects that file in the tree.
    void onDoubleClick_rightSide(const QFileInfo &file);

    orv::XTreeViewFiles *treeView = nullptr;
    orvFinder::XContainerPreviews *container = nullptr;

private:
    void wireDirectoryPreview(orvFinder::AbstractPreviewDir &dir);
};

} // namespace testKelvo::showPreview
