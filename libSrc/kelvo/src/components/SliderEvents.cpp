/*
 * Forwards a slider's value, press and release signals to this object's listener lists. The
 * constructor connects a slider if it gets one; otherwise setupListener() does so later. Slider
 * and SliderEvents may be destroyed in either order, because the connections hold a weak reference
 * instead of this.
 */
#include <orv/SliderEvents.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XTools.h>

#include <QAbstractSlider>

namespace orv {

SliderEvents::SliderEvents(QAbstractSlider *sl)
    : self(std::make_shared<SliderEvents *>(this))
{
    if (sl)
        setupListener(sl);
}

SliderEvents::~SliderEvents() = default;

void SliderEvents::setupListener(QAbstractSlider *sl)
{
    if (!sl)
        nullPointerHandling("components/SliderEvents", 18, QStringLiteral("sl == NULL"));
    slider = sl;
    // The slider is the context, so the connections end with it; the weak owner keeps them from
    // reaching an object that went first.
    const std::weak_ptr<SliderEvents *> owner = self;
    QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [owner](int value) {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>("AbstractSlider::AbstractSlider, valueChanged:$", value);
        // lock() gives null once the SliderEvents is gone, so a slider that outlives it fires
        // nothing. A plain captured this would dangle here.
        if (const auto o = owner.lock())
            (*o)->listenerValueChanged.fire(value);
    });
    QObject::connect(sl, &QAbstractSlider::sliderPressed, sl, [owner]() {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>("AbstractSlider::AbstractSlider, QSlider::pressed");
        if (const auto o = owner.lock())
            (*o)->listenerSliderPressed.fire();
    });
    QObject::connect(sl, &QAbstractSlider::sliderReleased, sl, [owner]() {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>("AbstractSlider::AbstractSlider, QSlider::released");
        if (const auto o = owner.lock())
            (*o)->listenerSliderReleased.fire();
    });
}

} // namespace orv
