#pragma once

#include <orv/kelvo_export.h>

namespace orv {

class XPainter;

// A grid that a 2-D view draws under its contents, in world units.
class ORV_KELVO_EXPORT XGrid
{
public:
    XGrid() = default;
    XGrid(const XGrid &) = default;
    XGrid &operator=(const XGrid &) = default;
    virtual ~XGrid();
    virtual void draw(XPainter &painter) = 0;

    bool is_enabled() const { return enabled; }
    void set_enabled(bool on) { enabled = on; }

protected:
    bool enabled = true;
};

// Lines every step up to the extent both ways, black, and the two axes thicker.
class ORV_KELVO_EXPORT XBasicGrid : public XGrid
{
public:
    XBasicGrid() = default;
    XBasicGrid(double step, double extent)
        : step(step)
        , extent(extent)
    { }
    void draw(XPainter &painter) override;

    double step = 100.0;
    double extent = 3000.0;
};

} // namespace orv
