#pragma once

#include "gui/previews/XContainerPreviews.h"

#include <orv/FileTools.h>

#include <QString>

#include <unordered_set>

namespace orvFinder {

// The container beside a folder listing: its directory preview is the folder's summary page.
class LimitedPreviewContainer : public XContainerPreviews
{
public:
    LimitedPreviewContainer();
    ~LimitedPreviewContainer() override;

    AbstractPreviewDir *previewDirectory() override;

    // Copied into the summary preview when it is made.
    std::unordered_set<QString, orv::QHashString> textExtensions;
};

} // namespace orvFinder
