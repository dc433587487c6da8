/*
 * Draws a square grid of thin lines around the origin, then the two thicker axes on top.
 */
#include <orv/XGrid.h>

#include <orv/XPainter.h>

namespace orv {

XGrid::~XGrid() = default;

void XBasicGrid::draw(XPainter &p)
{
    if (!enabled || !(extent > 0.0) || !(step > 0.0))
        return;
    const double e = extent;
    // Lines stop short of the extent: step 100 and extent 250 give 0, 100 and 200 on either side.
    for (double s = 0.0; s < e; s += step) {
        p.drawXLine(s, -e, s, e, 1.0, Qt::black, Qt::SolidLine);
        p.drawXLine(-s, -e, -s, e, 1.0, Qt::black, Qt::SolidLine);
    }
    for (double s = 0.0; s < e; s += step) {
        p.drawXLine(-e, s, e, s, 1.0, Qt::black, Qt::SolidLine);
        p.drawXLine(-e, -s, e, -s, 1.0, Qt::black, Qt::SolidLine);
    }
    p.drawXLine(-e, 0.0, e, 0.0, 3.0, Qt::black, Qt::SolidLine);
    p.drawXLine(0.0, -e, 0.0, e, 3.0, Qt::black, Qt::SolidLine);
}

} // namespace orv
