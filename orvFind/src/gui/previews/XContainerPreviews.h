#pragma once

#include <orv/XPanelStacked.h>
#include <orv/XProp.h>

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace orv {
class Preview;
class PreviewHex;
class XNode;
} // namespace orv

namespace orvFinder {

class AbstractPreviewDir;
class PreviewDefault;

// A stacked panel of file previews, one shown at a time, registered by file suffix. It owns the
// previews registered with it; their widgets are its children.
class XContainerPreviews : public orv::XPanelStacked
{
public:
    XContainerPreviews();
    ~XContainerPreviews() override;

    virtual void addStandardPreviews();
    // The function becomes the only stand-alone request listener of every registered preview.
    virtual void set_stand_alone_listener(std::function<void(const orv::Preview *)> fn);
    // The folder listing, made on the first call; not in the registry.
    virtual AbstractPreviewDir *previewDirectory();
    virtual void from_node(orv::XNode *node);
    virtual void to_node();

    void add_preview(orv::Preview *preview, bool runIni, bool addWidget);
    orv::Preview *preview_by_extension(const QString &extension) const;
    // The preview shown for files without a preview of their own.
    PreviewDefault *preview_default() const { return previewDefault; }
    orv::PreviewHex *preview_hex() const { return previewHex; }
    std::set<orv::Preview *> previews() const;
    // The standard previews in the order they were registered.
    const std::vector<orv::Preview *> &standard_previews() const { return standard; }
    orv::Preview *previewByWidget(QWidget *widget) const;
    void cancel_loading_current();

    // The text last copied from the text preview to the content search.
    orv::XProp<QString> propCopyToSearch;

protected:
    // Adds a directory preview made by previewDirectory; the container owns it.
    AbstractPreviewDir *keep_directory_preview(AbstractPreviewDir *preview);

    AbstractPreviewDir *previewDir = nullptr;

private:
    PreviewDefault *previewDefault = nullptr;
    orv::PreviewHex *previewHex = nullptr;
    std::multimap<QString, orv::Preview *> registry;
    // Every registered preview once, in registration order; some declare no extension.
    std::vector<orv::Preview *> registered;
    std::vector<orv::Preview *> standard;
};

} // namespace orvFinder
