/*
 * Keeps previews in a panel stack, owns them and finds the one for a file extension or a widget.
 * add_preview feeds two stores: registered holds each preview once, and registry leads from
 * extensions to previews. The directory preview is made on first need and kept apart in
 * previewDir, so the lookups by extension and by widget do not search it. from_node and to_node go
 * to the registry's previews and to the directory preview, and the destructor deletes what
 * registered and previewDir hold.
 */
#include "gui/previews/XContainerPreviews.h"

#include "dir/PreviewDir.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/previews/PreviewDefault.h"
#include "gui/services/WebSearchMenu.h"

#include <orv/ConsoleFilterQt.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/PreviewImage.h>
#include <orv/PreviewXml.h>
#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <algorithm>

namespace orvFinder {

XContainerPreviews::XContainerPreviews()
    : orv::XPanelStacked(false)
{
    setName(QStringLiteral("ContainerPreviews"));
}

XContainerPreviews::~XContainerPreviews()
{
    // The container owns its previews. Their widgets go first, since a widget's callbacks reach
    // its preview; no chooser may show one of them afterwards.
    // The directory preview, kept outside the registry, goes with them.
    std::vector<orv::Preview *> owned = registered;
    if (previewDir)
        owned.push_back(previewDir);
    for (orv::Preview *preview : owned) {
        ContextPreviews::forget_preview(preview);
        delete preview->widget_preview();
    }
    for (orv::Preview *preview : owned)
        delete preview;
}

void XContainerPreviews::add_preview(orv::Preview *preview, bool runIni, bool addWidget)
{
    if (!preview)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("preview == NULL"));
    preview->set_debug(orv::XTools::isDebug());
    // A preview added twice is still listed once, since the destructor deletes each entry of
    // registered and would otherwise delete it twice.
    if (std::find(registered.begin(), registered.end(), preview) == registered.end())
        registered.push_back(preview);
    for (const QString &ext : preview->get_file_extensions())
        registry.emplace(ext, preview);
    // ini has to come before the widget is asked for: PreviewDefault, for one, has no panel until
    // then.
    if (runIni) {
        preview->ini();
        if (auto *hex = dynamic_cast<orv::PreviewHex *>(preview)) {
            // The dollar sign is replaced by the language: with "en" the light style gives
            // :ov/image/ov-en.svg and the dark style :ov/image/dark/ov-en.svg.
            QString path = orv::XTools::isOrvStyleDark() ? QStringLiteral(":ov/image/dark/ov-$.svg")
                                                         : QStringLiteral(":ov/image/ov-$.svg");
            hex->set_svg_default_image(path.replace(QLatin1Char('$'), orv::XTools::lang));
        }
    }
    if (addWidget)
        add(preview->widget_preview());
}

void XContainerPreviews::addStandardPreviews()
{
    if (previewDefault) {
        orv::Logger::logFormatted<orv::ERROR>(
            "XContainerPreviews::addStandardPreviews, already called");
        return;
    }
    // Qt's warnings about empty file names and libpng's chatter are no news to the user.
    orv::ConsoleFilterQt::install(
        {"No file name specified", "Empty filename passed to function", "libpng warning"});
    previewDefault = new PreviewDefault();
    previewHex = new orv::PreviewHex();
    auto *text = new orv::PreviewAscii();
    standard = {previewDefault, previewHex, new orv::PreviewXml(), text, new orv::PreviewImage()};
    for (orv::Preview *preview : standard)
        add_preview(preview, true, true);

    text->add_extra_context_menu([this](orv::XMenu &menu, const QString &selection) {
        // From 1 to 88 characters count as usable; an empty or longer selection leaves the copy
        // entry in the menu but disabled.
        const bool usable = !selection.isEmpty() && selection.size() < 89;
        if (!usable)
            orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::ini - no selection");
        menu.addSeparator();
        web_search_submenu(orv::xt(QStringLiteral("Web Search")))(menu, selection);
        menu.addSeparator();
        orv::XAction *copy = menu.createAction(orv::xt(QStringLiteral("Copy → Content Search")),
                                               false, false, usable, 200);
        copy->listeners = [this, selection] {
            orv::Logger::logFormatted<orv::DEBUG>(
                "XContainerPreviews::addStandardPreviews, copy to search:'$'", selection);
            propCopyToSearch = selection;
        };
    });
}

// Only previews in the registry at the time of the call get fn, so call it after the previews are
// added; one with no extension is not reached.
void XContainerPreviews::set_stand_alone_listener(std::function<void(const orv::Preview *)> fn)
{
    for (auto &entry : registry)
        entry.second->listenerDoubleClick = fn;
}

// LimitedPreviewContainer overrides this with another preview; both make it on the first call and
// return the same one after that.
AbstractPreviewDir *XContainerPreviews::previewDirectory()
{
    if (!previewDir)
        keep_directory_preview(new PreviewDir());
    return previewDir;
}

// Takes ownership: the destructor deletes the preview through previewDir. Call it once per
// container, since a second call would overwrite the pointer to the first preview.
AbstractPreviewDir *XContainerPreviews::keep_directory_preview(AbstractPreviewDir *preview)
{
    previewDir = preview;
    preview->ini();
    add(preview->widget_preview());
    return preview;
}

void XContainerPreviews::from_node(orv::XNode *node)
{
    if (!node)
        return;
    for (auto &entry : registry)
        entry.second->from_node(node->getCreateNode(entry.second->type(), QString(), nullptr));
    // The call makes the directory preview if it was not needed so far, so that it gets its
    // settings now.
    AbstractPreviewDir *dir = previewDirectory();
    if (!dir)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("prevDir == NULL"));
    dir->from_node(node->getCreateNode(dir->type(), QString(), nullptr));
}

void XContainerPreviews::to_node()
{
    for (auto &entry : registry)
        entry.second->to_node();
    AbstractPreviewDir *dir = previewDirectory();
    if (!dir)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("previewDirectory() == NULL"));
    dir->to_node();
}

orv::Preview *XContainerPreviews::preview_by_extension(const QString &extension) const
{
    if (extension.isEmpty())
        return nullptr;
    // Only the asked extension is lowered, so previews have to name theirs in lower case: TXT
    // finds a preview registered for txt, not one registered for TXT.
    const auto it = registry.find(extension.toLower());
    return it == registry.end() ? nullptr : it->second;
}

std::set<orv::Preview *> XContainerPreviews::previews() const
{
    return std::set<orv::Preview *>(registered.begin(), registered.end());
}

orv::Preview *XContainerPreviews::previewByWidget(QWidget *widget) const
{
    if (!widget) {
        orv::Logger::logFormatted<orv::ERROR>(
            "XContainerFilePreviews::previewByWidget, widget == nullptr");
        return nullptr;
    }
    for (const auto &entry : registry) {
        if (entry.second->widget_preview() == widget)
            return entry.second;
    }
    // Previews without an extension of their own (the default preview) are registered too.
    for (orv::Preview *preview : registered) {
        if (preview->widget_preview() == widget)
            return preview;
    }
    return nullptr;
}

void XContainerPreviews::cancel_loading_current()
{
    QWidget *shown = currentWidget();
    if (!shown) {
        orv::Logger::logFormatted<orv::ERROR>(
            "XContainerFilePreviews::previewByWidget, widget == nullptr");
        return;
    }
    // Null when the directory preview is in front, as previewByWidget does not search it; then
    // nothing is cancelled.
    if (orv::Preview *p = previewByWidget(shown))
        p->cancel_loading();
}

} // namespace orvFinder
