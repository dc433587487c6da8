/*
 * Sliders that check a value against their limits before they take it, and can take it without
 * firing listenerValueChanged. XSliderDouble lays a span of doubles over the positions 0 to range
 * - 1: set_current turns a number into a position, val_current turns the position back, and
 * listenerValueDouble passes the result on.
 */
#include <orv/XSlider.h>

#include <orv/Logger.h>

namespace orv {

XSlider::XSlider()
    : SliderEvents(this)
{ }

XSlider::XSlider(Qt::Orientation orientation)
    : QSlider(orientation)
    , SliderEvents(this)
{ }

XSlider::~XSlider() = default;

void XSlider::setValue(int value, bool fire)
{
    // A value outside the limits is logged and dropped, where QSlider itself would clamp it.
    if (value < minimum() || value > maximum()) {
        Logger::logFormatted<ERROR>("XSlider::setValue, val:$ out of bounds $....$", value,
                                    minimum(), maximum());
        return;
    }
    if (!fire)
        listenerValueChanged.enable(false);
    QSlider::setValue(value);
    listenerValueChanged.enable(true);
}

void XSlider::set_value_revers(int value, bool fire)
{
    if (value < minimum() || value > maximum()) {
        Logger::logFormatted<ERROR>("XSlider::set_value_revers, val:$ out of bounds $....$", value,
                                    minimum(), maximum());
        return;
    }
    // With limits 0 to 100, a value of 30 puts the slider at 70.
    setValue(maximum() - value, fire);
}

XSlider *XSlider::set_args(Qt::Orientation orientation, int min, int max, int value)
{
    // The limits come before the value, because setValue refuses a number outside the limits in
    // force.
    setOrientation(orientation);
    setMinimum(min);
    setMaximum(max);
    setValue(value, true);
    return this;
}

XSliderDouble::XSliderDouble()
{
    setMinimum(0);
    setMaximum(range - 1);
    listenerValueChanged += [this](int) {
        listenerValueDouble.fire(val_current());
    };
}

XSliderDouble::~XSliderDouble() = default;

XSliderDouble *XSliderDouble::set_args(Qt::Orientation orientation, double min, double max,
                                       double current)
{
    setOrientation(orientation);
    valMin = min;
    valMax = max;
    set_current(current, true);
    return this;
}

void XSliderDouble::set_values(double min, double max, double current, bool fire)
{
    // Written as a negated less-than so that a NaN limit is refused along with equal or swapped
    // limits.
    if (!(min < max)) {
        Logger::logFormatted<ERROR>("XSliderDouble::set_values, valMin:$, valMax:$, valCurrent:$",
                                    min, max, current);
        return;
    }
    Logger::logFormatted<DEBUG>("XSliderDouble::set_values, valMin:$, valMax:$, valCurrent:$", min,
                                max, current);
    valMin = min;
    valMax = max;
    // Set silently and fired below, so listeners hear once of the new limits even when the
    // position stays the same.
    set_current(current, false);
    if (fire)
        listenerValueDouble.fire(val_current());
}

void XSliderDouble::set_current(double x, bool fire)
{
    if (x < valMin || x > valMax || range <= 0) {
        Logger::logFormatted<ERROR>("XSliderDouble::set_current, x:$, range $ .... $", x, valMin,
                                    valMax);
        return;
    }
    // With limits 0 to 10 and a range of 100, step is 0.1 and 2.55 gives position 25. The maximum
    // itself gives 100, which the last branch brings down to 99.
    const double step = (valMax - valMin) / range;
    const long long i = step > 0 ? static_cast<long long>((x - valMin) / step) : 0;
    if (i < range)
        setValue(int(std::max(0LL, i)), fire);
    else
        setValue(range - 1, fire);
}

double XSliderDouble::val_current() const
{
    const int v = value();
    // Both end positions return the exact limits. In the same example the formula would give 9.9
    // at position 99, and the maximum could not be reached.
    if (v == 0)
        return valMin;
    if (v == range - 1)
        return valMax;
    return valMin + (valMax - valMin) / range * v;
}

} // namespace orv
