/*
 * Integer value types for points, sizes, rectangles, lines and border widths, held in 64-bit
 * fields. One reserved number, ND, marks a field as undefined; the INVALID constants are filled
 * with it, the validity tests look for it, and parsing returns it when the count of numbers is
 * wrong. Rectangle tests come in two kinds, with the border and, in the Exclude variants, without
 * it, and they all come down to two small interval helpers. Setters return the object itself so
 * that calls can be chained.
 */
#include <orv/GRect.h>

#include "MathCommon.h"

#include <orv/Tokenizer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orv {

namespace {

// A real coordinate of this value cannot be told from an undefined one.
constexpr long long ND = -2147483648LL;

// The numbers of a plain list split at commas, blanks and tabs; a piece that is no number gives 0.
std::vector<long long> numberList(const char *text)
{
    Tokenizer tok;
    tok.scan(QString::fromUtf8(text), QStringLiteral(", \t"), false);
    std::vector<long long> out;
    while (tok.hasMoreToken())
        out.push_back(tok.nextLong(0));
    return out;
}

// Cuts towards zero; values beyond the 64-bit range saturate.
long long cutToInt64(double v)
{
    // The literal is 2^63, the first double above the range; the largest 64-bit integer has no
    // exact double. Casting a value outside the range is undefined, so both ends are cut off
    // first. NaN passes both tests, so the caller must sort it out, as containsPoint does.
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<long long>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

// Both ends belong to the interval: lo = 10 with extent 5 accepts 10 to 15, which is six values. A
// negative extent accepts nothing.
bool inside(long long v, long long lo, long long extent)
{
    return lo <= v && v <= lo + extent;
}

// Leaves out both ends: lo = 10 with extent 5 accepts 11 to 14, and an extent of 0 or 1 accepts
// nothing.
bool insideExclude(long long v, long long lo, long long extent)
{
    return lo < v && v < lo + extent;
}

} // namespace

// ---------------------------------------------------------------- GPoint

const GPoint GPoint::INVALID(ND, ND);

GPoint::~GPoint() = default;

GPoint &GPoint::set(const GPoint &other)
{
    return *this = other;
}

GPoint &GPoint::setXY(long long px, long long py)
{
    x = px;
    y = py;
    return *this;
}

GPoint &GPoint::operator+=(const GPoint &other)
{
    x += other.x;
    y += other.y;
    return *this;
}

GPoint &GPoint::operator-=(const GPoint &other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

bool GPoint::isValid() const
{
    return x != ND && y != ND;
}
// Not the opposite of isValid: a point with just one field at ND is neither valid nor "not
// defined". GDimension works the same way, GRect does not.
bool GPoint::isNotDefined() const
{
    return x == ND && y == ND;
}
void GPoint::setInvalid()
{
    x = y = ND;
}
GPoint GPoint::getNotdefined()
{
    return INVALID;
}

// The area is a square, not a circle: with distance 5 an offset of (5, 5) still counts as near. A
// negative distance matches nothing.
bool GPoint::isInTheNearOf(const GPoint &other, int distance) const
{
    return std::llabs(x - other.x) <= distance && std::llabs(y - other.y) <= distance;
}

QString GPoint::toString() const
{
    return mathlog::format("($, $)", mathlog::format1000(x), mathlog::format1000(y));
}

// Exactly two numbers are needed, otherwise the result is INVALID. A piece that is no number still
// counts as one with value 0, so "3,x" gives (3, 0).
GPoint GPoint::fromString(const char *text)
{
    mathlog::checkText(text, __FILE__, __LINE__);
    const auto n = numberList(text);
    return n.size() == 2 ? GPoint(n[0], n[1]) : INVALID;
}

// ---------------------------------------------------------------- GDimension

const GDimension GDimension::INVALID(ND, ND);

GDimension::~GDimension() = default;

GDimension &GDimension::setValues(long long w, long long h)
{
    width = w;
    height = h;
    return *this;
}

bool GDimension::equals(GDimension other) const
{
    return width == other.width && height == other.height;
}

bool GDimension::isValid() const
{
    return width != ND && height != ND;
}
bool GDimension::isNotDefined() const
{
    return width == ND && height == ND;
}
void GDimension::setInvalid()
{
    width = height = ND;
}
GDimension GDimension::getNotdefined()
{
    return INVALID;
}

QString GDimension::toString() const
{
    return mathlog::format("($, $)", mathlog::format1000(width), mathlog::format1000(height));
}

GDimension GDimension::fromString(const char *text)
{
    mathlog::checkText(text, __FILE__, __LINE__);
    const auto n = numberList(text);
    return n.size() == 2 ? GDimension(n[0], n[1]) : INVALID;
}

// ---------------------------------------------------------------- GRect

const GRect GRect::INVALID(ND, ND, ND, ND);

GRect::~GRect() = default;

bool GRect::operator==(const GRect &o) const
{
    return x == o.x && y == o.y && width == o.width && height == o.height;
}

// Moves the rectangle, since the width stays; setRight is the one that changes the width.
GRect &GRect::setX(long long v)
{
    x = v;
    return *this;
}

GRect &GRect::setY(long long v)
{
    y = v;
    return *this;
}

GRect &GRect::setWidth(long long v)
{
    width = v;
    return *this;
}

GRect &GRect::setHeight(long long v)
{
    height = v;
    return *this;
}

GRect &GRect::setSize(long long w, long long h)
{
    width = w;
    height = h;
    return *this;
}

GRect &GRect::setSize(const GDimension &size)
{
    return setSize(size.width, size.height);
}

GRect &GRect::setPosition(long long px, long long py)
{
    x = px;
    y = py;
    return *this;
}

GRect &GRect::setPosition(GPoint p)
{
    return setPosition(p.x, p.y);
}

GRect &GRect::setValues(long long px, long long py, long long w, long long h)
{
    return setPosition(px, py).setSize(w, h);
}

GRect &GRect::setValues(GRect &other)
{
    return *this = other;
}

// The left edge stays unless r lies to the left of it; then the two swap roles so that the width
// does not go negative. With x = 10, setRight(4) first gives width -6 and ends as x = 4, width 6.
GRect &GRect::setRight(long long r)
{
    width = r - x;
    if (width < 0) {
        width = x - r;
        x = r;
    }
    return *this;
}

GRect &GRect::setBottom(long long b)
{
    height = b - y;
    if (height < 0) {
        height = y - b;
        y = b;
    }
    return *this;
}

GRect &GRect::addValues(long long dx, long long dy, long long dwidth, long long dheight)
{
    x += dx;
    y += dy;
    width += dwidth;
    height += dheight;
    return *this;
}

// Takes d off each side, hence twice d off the sizes: (0, 0, 10, 10) with d = 2 becomes (2, 2, 6,
// 6). A negative d grows the rectangle. Nothing stops the sizes from going below zero when d is
// too large.
GRect &GRect::shrink(long long d)
{
    return addValues(d, d, -2 * d, -2 * d);
}

// Only the position of other changes. A width of 4 inside 10 starts 3 to the right of x; a width
// of 10 over 4 starts 3 to the left. An odd difference is cut towards zero.
void GRect::setRect2Middle(GRect &other) const
{
    other.x = x + (width - other.width) / 2;
    other.y = y + (height - other.height) / 2;
}

bool GRect::containsPoint(const GPoint &p) const
{
    return containsPoint(p.x, p.y);
}

bool GRect::containsPoint(float px, float py) const
{
    return containsPoint(double(px), double(py));
}

// NaN must go before the cast in cutToInt64. Cutting towards zero widens the area a little: for x
// = 0 and width 10, both -0.5 and 10.9 count as inside, as 0 and 10.
bool GRect::containsPoint(double px, double py) const
{
    if (std::isnan(px) || std::isnan(py))
        return false;
    return containsPoint(cutToInt64(px), cutToInt64(py));
}

bool GRect::containsPoint(long long px, long long py) const
{
    return inside(px, x, width) && inside(py, y, height);
}

bool GRect::containsPointExclude(const GPoint &p) const
{
    return containsPointExclude(p.x, p.y);
}

bool GRect::containsPointExclude(long long px, long long py) const
{
    return insideExclude(px, x, width) && insideExclude(py, y, height);
}

// Two opposite corners are enough as long as the sizes of o are not negative.
bool GRect::containsRect(const GRect &o) const
{
    return containsPoint(o.x, o.y) && containsPoint(o.right(), o.bottom());
}

bool GRect::containsRectExclude(const GRect &o) const
{
    return containsPointExclude(o.x, o.y) && containsPointExclude(o.right(), o.bottom());
}

bool GRect::containsLineHorz(long long py) const
{
    return inside(py, y, height);
}

bool GRect::intersects(const GRect &o) const
{
    return containsPoint(o.getTopLeft()) || containsPoint(o.getBottomRight())
        || containsPoint(o.getTopRight()) || containsPoint(o.getBottomLeft());
}

bool GRect::intersectsExclude(const GRect &o) const
{
    return containsPointExclude(o.getTopLeft()) || containsPointExclude(o.getBottomRight())
        || containsPointExclude(o.getTopRight()) || containsPointExclude(o.getBottomLeft());
}

bool GRect::isNormal() const
{
    return x >= 0 && y >= 0 && width >= 1 && height >= 1;
}

bool GRect::isValid() const
{
    return x != ND && y != ND && width != ND && height != ND;
}
// Here one ND field is enough, unlike GPoint::isNotDefined, which wants both.
bool GRect::isNotDefined() const
{
    return !isValid();
}
void GRect::setInvalid()
{
    x = y = width = height = ND;
}
GRect GRect::getNotdefined()
{
    return INVALID;
}

// Rectangles that do not overlap give a negative size, not INVALID: spans 0 to 10 and 20 to 25
// give x = 20 and width -10. Touching ones give 0. Callers have to look at the sizes.
GRect GRect::getIntersectedRect(const GRect &a, const GRect &b)
{
    const long long px = std::max(a.x, b.x);
    const long long py = std::max(a.y, b.y);
    return {px, py, std::min(a.right(), b.right()) - px, std::min(a.bottom(), b.bottom()) - py};
}

void GRect::getIntersectedRect(GRect &result, const GRect &a, const GRect &b)
{
    // The result is built completely before it is assigned, so result may be the same object as a
    // or b.
    result = getIntersectedRect(a, b);
}

// A negative size means "nothing", as getIntersectedRect produces it and INVALID carries it, and
// the other rectangle is returned unchanged. If both are negative, b comes back. A size of 0 still
// counts and its position widens the result.
GRect GRect::getUnionRect(const GRect &a, const GRect &b)
{
    if (a.width < 0 || a.height < 0)
        return b;
    if (b.width < 0 || b.height < 0)
        return a;
    const long long px = std::min(a.x, b.x);
    const long long py = std::min(a.y, b.y);
    return {px, py, std::max(a.right(), b.right()) - px, std::max(a.bottom(), b.bottom()) - py};
}

QString GRect::toString() const
{
    using mathlog::format1000;
    return mathlog::format("($, $, $, $)", format1000(x), format1000(y), format1000(width),
                           format1000(height));
}

GRect GRect::fromString(const char *text)
{
    mathlog::checkText(text, __FILE__, __LINE__);
    const auto n = numberList(text);
    return n.size() == 4 ? GRect(n[0], n[1], n[2], n[3]) : INVALID;
}

// ---------------------------------------------------------------- GLine

const GLine GLine::INVALID(ND, ND, ND, ND);

// One undefined coordinate at either end makes the whole line invalid.
bool GLine::isValid() const
{
    return p1.x != ND && p1.y != ND && p2.x != ND && p2.y != ND;
}

void GLine::setInvalid()
{
    p1.setInvalid();
    p2.setInvalid();
}

GLine GLine::getNotdefined()
{
    return INVALID;
}

GLine GLine::fromString(const char *text)
{
    mathlog::checkText(text, __FILE__, __LINE__);
    const auto n = numberList(text);
    return n.size() == 4 ? GLine(n[0], n[1], n[2], n[3]) : INVALID;
}

// ---------------------------------------------------------------- GThickness

GThickness GThickness::thickness0(0);

GThickness::~GThickness() = default;

// Mind the order: top, left, bottom, right, which is counterclockwise from the top.
GThickness &GThickness::set(long long t, long long l, long long b, long long r)
{
    top = t;
    left = l;
    bottom = b;
    right = r;
    return *this;
}

GThickness &GThickness::set(long long value)
{
    return set(value, value, value, value);
}
GThickness &GThickness::set(const GThickness &other)
{
    return *this = other;
}
bool GThickness::isZero() const
{
    return top == 0 && left == 0 && bottom == 0 && right == 0;
}

// All four sides must be set; a single ND side makes this false.
bool GThickness::isDefined() const
{
    return top != ND && left != ND && bottom != ND && right != ND;
}

void GThickness::setNotDefined()
{
    set(ND);
}
GThickness GThickness::getNotdefined()
{
    return GThickness(ND);
}

QString GThickness::toString() const
{
    return mathlog::format("(top:$, left:$, bottom:$, right:$)", top, left, bottom, right);
}

GThickness GThickness::fromString(const char *text)
{
    mathlog::checkText(text, __FILE__, __LINE__);
    const auto n = numberList(text);
    return n.size() == 4 ? GThickness(n[0], n[1], n[2], n[3]) : getNotdefined();
}

} // namespace orv
