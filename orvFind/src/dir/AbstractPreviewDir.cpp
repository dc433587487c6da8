/*
 * Gives the folder previews' optional calls their defaults: hidden files are ignored and reported
 * as off, context previews are null, deep info does nothing.
 */
#include "dir/AbstractPreviewDir.h"

namespace orvFinder {

AbstractPreviewDir::AbstractPreviewDir() = default;
AbstractPreviewDir::~AbstractPreviewDir() = default;

void AbstractPreviewDir::set_hidden_files(bool on)
{
    Q_UNUSED(on)
}

bool AbstractPreviewDir::is_hidden_files() const
{
    return false;
}

ContextPreviews *AbstractPreviewDir::context_previews()
{
    return nullptr;
}

void AbstractPreviewDir::onDeepInfo() { }

} // namespace orvFinder
