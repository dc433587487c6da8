#pragma once

// Pictures of widgets in tests: a blank one holds one or two colours.

#include <QImage>
#include <QList>

namespace orvtest {

// How many different colours the picture holds, looking at every step-th pixel and counting up
// to limit.
inline int colours(const QImage &image, int limit = 3, int step = 2)
{
    QList<QRgb> seen;
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step) {
            const QRgb c = image.pixel(x, y);
            if (!seen.contains(c)) {
                seen << c;
                if (seen.size() >= limit)
                    return limit;
            }
        }
    return seen.size();
}

} // namespace orvtest
