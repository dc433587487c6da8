// The status line and the modifier-key previews.
#include "gui/win/WinFinder.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XLabel.h>
#include <orv/XPanelStacked.h>
#include <orv/XPathLabel.h>
#include <orv/XStatusBar.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

namespace orvFinder {

// The label is built on the first call only; a second call logs and returns, so no second label
// lands in the status bar. The configuration decides whether the bar shows, and the label exists
// either way.
void WinFinder::setup_status_bar()
{
    if (status_label) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "WinFinder_status_bar::setup_status_bar, already set !");
        return;
    }
    // Paths of any depth: elided, never wider than the window.
    status_label = new orv::XPathLabel(QString(), QString());
    status_label->setAlignmentCenterHV();
    statusBar->addWidget(status_label, 1);
    statusBar->setVisible(winFinderConfig.flagStatusBar);
}

void WinFinder::setUp_shift_control()
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    id_key_listener_1 = int(kernel.listenerKeysPressed += [this] {
        // Control has to be down for a key press to preview the hovered entry. Shift then only
        // selects the kind of preview, in on_treeView_selectFile_tree_forceView.
        if (!orv::XTools::is_modifier_control())
            return;
        // An entry removed from the disk since it was listed is skipped.
        const QFileInfo f = treeView->current_hoover();
        if (!f.exists())
            return;
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp_shift_control, TREE-LEFT, fi:$", f);
        on_treeView_selectFile_tree_forceView(f);
    });
    id_key_listener_2 = int(kernel.listenerKeysReleased += [] {});
}

void WinFinder::on_treeView_selectFile_tree_forceView(const QFileInfo &file)
{
    if (!file.exists())
        return;
    if (file.isDir()) {
        on_treeView_selectFile(file);
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>(
        "WinFinder_shift_control::on_treeView_selectFile_tree_forceView, <<<$>>>", file);
    orv::PreviewHex *hex = nullptr;
    orv::PreviewAscii *text = nullptr;
    // The first preview of each kind is taken; the casts give null for the others.
    for (orv::Preview *p : containerPreviews->previews()) {
        if (!hex)
            hex = dynamic_cast<orv::PreviewHex *>(p);
        if (!text)
            text = dynamic_cast<orv::PreviewAscii *>(p);
    }
    // Both previews are required, although one call shows at most one of them.
    if (!hex || !text)
        return;
    orv::Preview *shown = nullptr;
    // Shift is tested first, so Control with Shift opens the text preview and Control alone the
    // hex preview.
    if (orv::XTools::is_modifier_shift()) {
        text->set_font(orv::XTools::getMonoFont(int(winFinderConfig.fontSize)));
        text->set_ruler(winFinderConfig.flagRuler);
        text->set_auto_wrap(winFinderConfig.flagAutoWrap);
        text->open_file(file);
        shown = text;
    } else if (orv::XTools::is_modifier_control()) {
        hex->set_font_size(int(winFinderConfig.fontSizeHexView));
        hex->open_file(file);
        shown = hex;
    }
    // Without either modifier the current preview stays as it is.
    if (!shown)
        return;
    containerPreviews->setCurrentWidget(shown->widget_preview());
    // The stack is switched only when the results cover the previews; another page in front stays
    // there.
    if (stacked->isCurrentWidget(panelResults))
        stacked->setCurrentWidget(containerPreviews);
}

} // namespace orvFinder
