// The configuration dialog and the language editor of the main window.
#include "gui/win/WinFinder.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/config/SettingsSave.h"
#include "gui/lang/WinLang.h"
#include "gui/previews/XContainerPreviews.h"

#include <orv/Kernel.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/XBox.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QPointer>

namespace orvFinder {

// Hands the dialog the current configuration and, when accepted, replaces the whole of it, then
// pushes the new values into the tree, the directory preview, the style and the font scale before
// saving. A cancelled dialog changes none of these.
void WinFinder::on_config()
{
    // Read before the configuration is replaced below; afterwards the old theme could no longer be
    // compared with the new one.
    const bool darkBefore = winFinderConfig.flagDarkTheme;
    DiaOrvFinderConfig dialog(this);
    dialog.setup(winFinderConfig);
    dialog.setBounds(QRect(QPoint(50, 50), dialog.opening_size()));
    if (dialog.exec() != QDialog::Accepted) {
        orv::Logger::logFormatted<orv::DEBUG>("dia cancel");
        return;
    }
    winFinderConfig = dialog.config();
    // Filter and folders-only flag are given to the tree before its model is invalidated. A filter
    // that is switched off is removed from the tree but stays in the configuration.
    if (winFinderConfig.flagUseFilter)
        treeView->set_filter(winFinderConfig.filter);
    else
        treeView->remove_filter();
    treeView->setDirOnly(winFinderConfig.flagTreeDirOnly);
    treeView->invalidateModel();
    if (containerPreviews && containerPreviews->previewDirectory())
        containerPreviews->previewDirectory()->set_text_extensions(
            winFinderConfig.textFileExtensions);

    // The style is set on each accepted dialog, even when the theme is the same as before.
    if (winFinderConfig.flagDarkTheme) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder_config::on_config - DARK THEME");
        orv::KernelGUI::setOrvStyleNewDark();
    } else {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder_config::on_config - STANDARD THEME");
        orv::KernelGUI::setOrvStyleNewStandard();
    }
    if (winFinderConfig.flagDarkTheme != darkBefore) {
        orv::Logger::logFormatted<orv::DEBUG>("THEME CHANGED !");
        orv::Logger::logFormatted<orv::DEBUG>("del contents of cache dir");
    }
    // This value comes from the dialog itself, not from the configuration taken over above.
    orv::OrvaneEngine::setFontScale(int(dialog.selected_font_scale()));
    // Saved before the question, so the settings are stored whichever answer is given.
    save_settings_now(this);
    const auto answer = orv::XBox::ask_yes_no(
        this, QStringLiteral("Restart"),
        orv::xt(QStringLiteral(
            "Some options will work only after restart!\nDo you want to restart Orvane Vireve ?")));
    if (answer == orv::XBox::YES) {
        // The restart ends the run as a quit from this window does, so that it keeps what a quit
        // keeps: every window's history and this window's layout.
        const QPointer<WinFinder> self(this);
        // The call runs later, when the window may be gone; the QPointer then yields null instead
        // of a dangling pointer. The reboot flag is set before the quit so that it is already in
        // place when the run ends.
        orv::XTools::run_in_gui_thread(
            [self] {
                orv::Kernel::setRebootProgram(true);
                quit_the_app(self.data());
            },
            1000);
    }
    update_status_bars();
}

// Opens nothing while the flag of WinLang says that an editor exists, or when nGUI, the root node
// it is to edit, is null.
void WinFinder::on_lang_editor()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder_config::on_lang_editor, current lang:$",
                                          orv::XTools::lang);
    if (WinLang::atomicFlagInstance.load()) {
        orv::Logger::logFormatted<orv::ERROR>(
            "WinFinder_config::on_lang_editor, one instance only!");
        return;
    }
    if (!orv::XTools::nGUI)
        return;
    // Created without a parent, so closing or destroying this window does not take the editor with
    // it.
    auto *win = new WinLang(nullptr);
    win->setNodeWin(getCreateNodeGuiWinLang());
    win->set_lang_root(orv::XTools::nGUI);
    win->setBounds(50, 50, 800, 500);
    win->show();
}

} // namespace orvFinder
