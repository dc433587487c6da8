#pragma once

#include "gui/details/PanPreview.h"
#include "gui/details/Stats.h"

namespace orvFinder {

// The "Stats" page of the details window.
class PanStats : public PanPreview
{
    Q_OBJECT

public:
    PanStats();
    ~PanStats() override;

    orv::Preview *get_preview() override;
    void ini() override;
    QString type_as_string() const override;

    Stats preview;
};

} // namespace orvFinder
