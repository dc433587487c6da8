/*
 * Makes the folder's summary page on first request and returns the same one afterwards.
 */
#include "gui/previews/LimitedPreviewContainer.h"

#include "dir/PreviewDirSimple.h"

namespace orvFinder {

LimitedPreviewContainer::LimitedPreviewContainer()
{
    textExtensions.max_load_factor(1.0f);
    textExtensions.rehash(8);
}

LimitedPreviewContainer::~LimitedPreviewContainer() = default;

AbstractPreviewDir *LimitedPreviewContainer::previewDirectory()
{
    if (!previewDir) {
        auto *summary = new PreviewDirSimple();
        keep_directory_preview(summary);
        // The set is handed over once; fill textExtensions before the first call.
        summary->set_text_extensions(textExtensions);
    }
    return previewDir;
}

} // namespace orvFinder
