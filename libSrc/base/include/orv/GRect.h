/*
 * Integer points, sizes, rectangles, lines and border widths as value types with public fields. A
 * rectangle keeps only its top-left corner and its size; far edges, corners and middle are worked
 * out from these on each call, so writing a field directly cannot leave them stale. GRect hands
 * out GPoint and GDimension copies, and GLine is built from two GPoints. The not-defined state
 * sits in the fields themselves and not in a separate flag, so arithmetic runs on over it
 * unnoticed: test isDefined() before using derived values.
 */
#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Whole-number plane geometry. The y axis grows downwards. Every field holding
// -2147483648 marks a value as not defined.

struct ORV_BASE_EXPORT GPoint
{
    // Initialised at program start in no fixed order relative to statics of other source files, so
    // their constructors should not read it.
    static const GPoint INVALID;

    // The marker is the smallest 32-bit number held in a 64-bit field, so it is also a reachable
    // coordinate: a sum that lands exactly on -2147483648 looks like the marker.
    long long x;
    long long y;

    // Not explicit, so {x, y} works as a return value and a lone number converts too: 5 becomes
    // (5, 0). The default is the origin, which is a defined point.
    GPoint(long long px = 0, long long py = 0)
        : x(px)
        , y(py)
    { }
    GPoint(const GPoint &other) = default;
    GPoint &operator=(const GPoint &other) = default;
    // The virtual destructor gives the object a hidden type pointer, so it must not be copied or
    // read as two raw numbers.
    virtual ~GPoint();

    GPoint &set(const GPoint &other);
    GPoint &setXY(long long px, long long py);
    GPoint &operator+=(const GPoint &other);
    GPoint &operator-=(const GPoint &other);

    bool isValid() const;
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const;
    void setInvalid();
    void setNotDefined() { setInvalid(); }
    static GPoint getNotdefined();
    bool isInTheNearOf(const GPoint &other, int distance) const;

    QString toString() const;
    // A plain list of two numbers, split at commas, blanks and tabs.
    static GPoint fromString(const char *text);
};

struct ORV_BASE_EXPORT GDimension
{
    static const GDimension INVALID;

    long long width;
    long long height;

    // One number sets the width only: GDimension(5) is 5 by 0, not a square.
    GDimension(long long w = 0, long long h = 0)
        : width(w)
        , height(h)
    { }
    GDimension(const GDimension &other) = default;
    GDimension &operator=(const GDimension &other) = default;
    virtual ~GDimension();

    GDimension &setValues(long long w, long long h);
    // Sizes have no operator==, so they are compared through this.
    bool equals(GDimension other) const;

    bool isValid() const;
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const;
    void setInvalid();
    void setNotDefined() { setInvalid(); }
    static GDimension getNotdefined();

    QString toString() const;
    static GDimension fromString(const char *text);
};

struct ORV_BASE_EXPORT GRect
{
    static const GRect INVALID;

    long long x;
    long long y;
    long long width;
    long long height;

    GRect()
        : x(0)
        , y(0)
        , width(0)
        , height(0)
    { }
    GRect(long long px, long long py, long long w, long long h)
        : x(px)
        , y(py)
        , width(w)
        , height(h)
    { }
    // Two numbers are a size, not a position: GRect(30, 20) lies at (0, 0) and is 30 wide.
    GRect(long long w, long long h)
        : x(0)
        , y(0)
        , width(w)
        , height(h)
    { }
    // Explicit, so a size is not silently taken for a rectangle at the origin.
    explicit GRect(const GDimension &size)
        : GRect(size.width, size.height)
    { }
    GRect(const GRect &other) = default;
    GRect &operator=(const GRect &other) = default;
    virtual ~GRect();
    bool operator==(const GRect &other) const;

    long long getX() const { return x; }
    long long left() const { return x; }
    long long getY() const { return y; }
    long long top() const { return y; }
    long long getWidth() const { return width; }
    long long getHeight() const { return height; }
    // The edge lies one past the last covered column: x 10 and width 5 give 15, while the columns
    // are 10 to 14. With x and width both holding the marker the result is -4294967296, which no
    // longer reads as not defined.
    long long right() const { return x + width; }
    long long bottom() const { return y + height; }
    GPoint getTopLeft() const { return {x, y}; }
    GPoint getPosition() const { return getTopLeft(); }
    GPoint getTopRight() const { return {x + width, y}; }
    GPoint getBottomLeft() const { return {x, y + height}; }
    // For x 10, y 20, width 30, height 40 this is (40, 60), just outside the covered cells.
    GPoint getBottomRight() const { return {x + width, y + height}; }
    GDimension getSize() const { return {width, height}; }
    // Integer division drops the fraction towards zero: x 10 with width 5 gives 12, with width -5
    // it gives 8.
    GPoint getMiddle() const { return {x + width / 2, y + height / 2}; }

    GRect &setX(long long v);
    GRect &setLeft(long long v) { return setX(v); }
    GRect &setY(long long v);
    GRect &setTop(long long v) { return setY(v); }
    GRect &setWidth(long long v);
    GRect &setHeight(long long v);
    GRect &setSize(long long w, long long h);
    GRect &setSize(const GDimension &size);
    GRect &setPosition(long long px, long long py);
    GRect &setPosition(GPoint p);
    GRect &setValues(long long px, long long py, long long w, long long h);
    GRect &setValues(GRect &other);

    // Moves the right (bottom) edge to r; a value left of x (above y) swaps the edges.
    GRect &setRight(long long r);
    GRect &setBottom(long long b);
    GRect &addValues(long long dx, long long dy, long long dwidth, long long dheight);
    GRect &shrink(long long d);
    // Centres other inside this rectangle; other keeps its size.
    void setRect2Middle(GRect &other) const;

    bool containsPoint(const GPoint &p) const;
    bool containsPoint(float px, float py) const;
    // Two int arguments convert equally well to float, double and long long, so such a call is
    // ambiguous and does not compile; pass long long values, as in 3LL.
    bool containsPoint(double px, double py) const;
    bool containsPoint(long long px, long long py) const;
    bool containsPointExclude(const GPoint &p) const;
    bool containsPointExclude(long long px, long long py) const;
    bool containsRect(const GRect &other) const;
    bool containsRectExclude(const GRect &other) const;
    bool containsLineHorz(long long py) const;
    // A corner of other lies inside this rectangle. Not symmetric: a rectangle enclosing this
    // one, or crossing it like a plus sign, has no corner inside it.
    bool intersects(const GRect &other) const;
    bool intersectsExclude(const GRect &other) const;
    bool isNormal() const;

    bool isValid() const;
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const;
    void setInvalid();
    void setNotDefined() { setInvalid(); }
    static GRect getNotdefined();

    static GRect getIntersectedRect(const GRect &a, const GRect &b);
    static void getIntersectedRect(GRect &result, const GRect &a, const GRect &b);
    static GRect getUnionRect(const GRect &a, const GRect &b);

    QString toString() const;
    static GRect fromString(const char *text);
};

struct ORV_BASE_EXPORT GLine
{
    static const GLine INVALID;

    GPoint p1;
    GPoint p2;

    // Both ends start at the origin, which makes a defined line of zero length rather than a not
    // defined one.
    GLine() = default;
    GLine(const GPoint &a, const GPoint &b)
        : p1(a)
        , p2(b)
    { }
    GLine(long long x1, long long y1, long long x2, long long y2)
        : p1(x1, y1)
        , p2(x2, y2)
    { }
    GLine(const GLine &other) = default;
    GLine &operator=(const GLine &other) = default;

    bool isValid() const;
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const { return !isValid(); }
    void setInvalid();
    void setNotDefined() { setInvalid(); }
    static GLine getNotdefined();

    static GLine fromString(const char *text);
};

// Widths of the four sides of a border. The order is top, left, bottom, right, in the fields as in
// the four-number constructor; the arguments share one type, so a mixed-up order still compiles.
struct ORV_BASE_EXPORT GThickness
{
    // Not const, unlike the INVALID constants above: an assignment to it changes what later
    // readers get.
    static GThickness thickness0;

    long long top;
    long long left;
    long long bottom;
    long long right;

    // Converts implicitly from a number, which goes to all four sides: 4 gives getWidth() 8.
    GThickness(long long value = 0)
        : top(value)
        , left(value)
        , bottom(value)
        , right(value)
    { }
    GThickness(long long t, long long l, long long b, long long r)
        : top(t)
        , left(l)
        , bottom(b)
        , right(r)
    { }
    GThickness(const GThickness &other) = default;
    GThickness &operator=(const GThickness &other) = default;
    virtual ~GThickness();

    GThickness &set(long long t, long long l, long long b, long long r);
    GThickness &set(long long value);
    GThickness &set(const GThickness &other);
    // The space both sides take together: left 3 and right 5 give 8. Test isDefined() first, as
    // two markers add up to -4294967296.
    long long getWidth() const { return left + right; }
    long long getHeight() const { return top + bottom; }
    bool isZero() const;

    bool isDefined() const;
    bool isNotDefined() const { return !isDefined(); }
    void setNotDefined();
    static GThickness getNotdefined();

    virtual QString toString() const;
    static GThickness fromString(const char *text);
};

} // namespace orv
