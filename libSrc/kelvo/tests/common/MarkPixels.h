#pragma once

// Reading painted marks back from a picture: which columns a mark colour fills, where a row's
// characters put their ink when the row is laid out as a line of text, and how well two colours
// stand apart (the contrast ratio of the web's accessibility guidelines, 1 to 21).

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace orvtest {

inline double relativeLuminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline bool sameColour(QRgb a, QRgb b)
{
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

// Per column of the picture: whether some pixel of the area's lines in it has the colour.
inline std::vector<bool> columnsWith(const QImage &image, const QRect &area, QRgb colour)
{
    std::vector<bool> on(size_t(image.width()), false);
    const QRect r = area.intersected(image.rect());
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom() && !on[size_t(x)]; ++y)
            on[size_t(x)] = sameColour(image.pixel(x, y), colour);
    return on;
}

inline int columnsOn(const std::vector<bool> &on)
{
    return int(std::count(on.begin(), on.end(), true));
}

// Columns that are on in both.
inline int columnsOnInBoth(const std::vector<bool> &a, const std::vector<bool> &b)
{
    int n = 0;
    for (size_t x = 0; x < std::min(a.size(), b.size()); ++x)
        n += a[x] && b[x];
    return n;
}

// The runs [first, last) of columns that are on.
inline std::vector<std::pair<int, int>> runsOf(const std::vector<bool> &on)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < int(on.size()); ++x) {
        if (!on[size_t(x)])
            continue;
        if (!runs.empty() && runs.back().second == x)
            runs.back().second = x + 1;
        else
            runs.emplace_back(x, x + 1);
    }
    return runs;
}

// The ranges of the text that are not in the given ones.
inline std::vector<std::pair<int, int>> otherRanges(const QString &text,
                                                    std::vector<std::pair<int, int>> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> rest;
    int at = 0;
    for (const auto &[from, to] : ranges) {
        if (from > at)
            rest.emplace_back(at, from);
        at = std::max(at, to);
    }
    if (at < text.length())
        rest.emplace_back(at, text.length());
    return rest;
}

// Per column of a picture width wide: whether the characters of the ranges (from, to) put ink
// there when the text is laid out on one line in the font from x = left, the other characters
// painted in no colour.
inline std::vector<bool> inkColumns(const QString &text, const QFont &font,
                                    const std::vector<std::pair<int, int>> &ranges, int width,
                                    int left = 0)
{
    QImage image(width, 3 * QFontMetrics(font).height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QVector<QTextLayout::FormatRange> formats;
    auto paint = [&](const std::vector<std::pair<int, int>> &parts, const QColor &colour) {
        for (const auto &[from, to] : parts) {
            QTextLayout::FormatRange range;
            range.start = from;
            range.length = to - from;
            range.format.setForeground(QBrush(colour));
            formats << range;
        }
    };
    paint(ranges, Qt::black);
    paint(otherRanges(text, ranges), Qt::transparent);
    QTextLayout layout(text, font, &image);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(qreal(INT_MAX / 256));
    layout.endLayout();
    {
        QPainter painter(&image);
        layout.draw(&painter, QPointF(left, QFontMetrics(font).height()));
    }
    std::vector<bool> on(size_t(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < image.height() && !on[size_t(x)]; ++y)
            on[size_t(x)] = qGray(image.pixel(x, y)) < 224;
    return on;
}

// The strongest contrast to the colour among the pixels of the area.
inline double strongestContrast(const QImage &image, const QRect &area, QRgb colour)
{
    double best = 1;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrastRatio(image.pixel(x, y), colour));
    return best;
}

} // namespace orvtest
