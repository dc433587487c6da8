#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <functional>
#include <memory>

class QAbstractSlider;

namespace orv {

// The value, press and release signals of any slider or scroll bar as listener lists. A base
// class or a member; it fires on the GUI thread.
class ORV_KELVO_EXPORT SliderEvents
{
public:
    explicit SliderEvents(QAbstractSlider *slider = nullptr);
    ~SliderEvents();
    SliderEvents(const SliderEvents &) = delete;
    SliderEvents &operator=(const SliderEvents &) = delete;

    // Every call adds a set of connections; a null slider stops the program. The connections
    // outlive this object harmlessly: once it is gone they do nothing.
    void setupListener(QAbstractSlider *slider);
    // The slider given last; null before any.
    QAbstractSlider *getSlider() const { return slider; }

    XEventListener<std::function<void(int)>> listenerValueChanged;
    XEventListener<std::function<void()>> listenerSliderPressed;
    XEventListener<std::function<void()>> listenerSliderReleased;

private:
    QAbstractSlider *slider = nullptr;
    std::shared_ptr<SliderEvents *> self;
};

} // namespace orv
