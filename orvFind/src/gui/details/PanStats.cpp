/*
 * A page that owns its Stats preview, hands it to the standard page setup and reports
 * "PanPreviewStats" as its type.
 */
#include "gui/details/PanStats.h"

namespace orvFinder {

PanStats::PanStats() = default;

PanStats::~PanStats() = default;

orv::Preview *PanStats::get_preview()
{
    return &preview;
}

void PanStats::ini()
{
    ini_standard_page(preview);
}

QString PanStats::type_as_string() const
{
    return QStringLiteral("PanPreviewStats");
}

} // namespace orvFinder
