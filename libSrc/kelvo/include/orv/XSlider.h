#pragma once

#include <orv/SliderEvents.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QSlider>

#include <functional>

namespace orv {

// A slider whose setters keep to its bounds and can move it without telling its listeners.
class ORV_KELVO_EXPORT XSlider : public QSlider, public SliderEvents
{
    Q_OBJECT

public:
    XSlider();
    explicit XSlider(Qt::Orientation orientation);
    ~XSlider() override;

    // Within the bounds only; with fire false the value-changed list stays silent.
    void setValue(int value, bool fire);
    // Sets maximum() - value.
    void set_value_revers(int value, bool fire);
    XSlider *set_args(Qt::Orientation orientation, int minimum, int maximum, int value);
};

// A slider over the real range [min, max] in range integer steps; the top step is max exactly.
class ORV_KELVO_EXPORT XSliderDouble : public XSlider
{
    Q_OBJECT

public:
    XSliderDouble();
    ~XSliderDouble() override;

    XSliderDouble *set_args(Qt::Orientation orientation, double min, double max, double current);
    void set_values(double min, double max, double current, bool fire);
    void set_current(double x, bool fire);
    double val_current() const;
    // The fields alone: the slider's own steps and position stay.
    void set_min(double v) { valMin = v; }
    void set_max(double v) { valMax = v; }
    void set_range(int steps) { range = steps; }
    double get_min() const { return valMin; }
    double get_max() const { return valMax; }
    int get_range() const { return range; }

    XEventListener<std::function<void(double)>> listenerValueDouble;

protected:
    double range_real() const { return valMax - valMin; }
    double range_pixel() const { return double(range); }
    double factor() const { return (valMax - valMin) / range; }

private:
    double valMin = 0.0;
    double valMax = 100.0;
    int range = 100000;
};

} // namespace orv
