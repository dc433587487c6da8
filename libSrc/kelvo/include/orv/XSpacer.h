#pragma once

#include <orv/XLabel.h>
#include <orv/kelvo_export.h>

namespace orv {

// An empty label that takes the free room of a layout.
class ORV_KELVO_EXPORT XSpacer : public XLabel
{
    Q_OBJECT

public:
    XSpacer();
    ~XSpacer() override;
};

} // namespace orv
