#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// A resolution, width by height, as in 1920x1080.
struct ORV_BASE_EXPORT Res
{
    unsigned width = 0;
    unsigned height = 0;

    Res() = default;
    Res(unsigned width, unsigned height);
    // Reads "<width>x<height>" (x or X); an unreadable part stays 0, with a warning.
    explicit Res(const QString &text);

    bool operator==(const Res &other) const;
    bool equals(const Res &other) const;
    bool isValid() const;
    QString toString() const;
};

} // namespace orv
