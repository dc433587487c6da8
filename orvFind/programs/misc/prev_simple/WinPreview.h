#pragma once

#include <orv/XTestWindow.h>

namespace orv {
class KernelGUI;
class XTreeViewFiles;
} // namespace orv
namespace orvFinder {
class XContainerPreviews;
}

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

    orv::XTreeViewFiles *treeView = nullptr;
    orvFinder::XContainerPreviews *container = nullptr;
};

} // namespace testKelvo::showPreview
