#pragma once

#include <orv/base_export.h>

#include <orv/XEventListener.h>

#include <atomic>
#include <functional>

namespace orv {

// Frames per second, reported to listeners about once a second.
class ORV_BASE_EXPORT FPS
{
public:
    FPS();
    ~FPS();
    FPS(const FPS &) = delete;
    FPS &operator=(const FPS &) = delete;

    // Call once per frame.
    void refresh();
    float getRate() const { return rate.load(); }

    XEventListener<std::function<void(float)>> rateListeners;

protected:
    // refresh at a given time in milliseconds.
    void refreshAt(unsigned long long now);

private:
    std::atomic<float> rate {0.0f};
    std::atomic<unsigned> frameCount {0};
    unsigned long long periodStart = 0;
};

} // namespace orv
