#pragma once

#include <vector>

namespace orvtest {

// Steps a test executable takes once GoogleTest has read its arguments and before the application
// object is made: settings Qt reads only when it starts, such as the display scale of the case
// that runs.
using BeforeApplication = void (*)();

inline std::vector<BeforeApplication> &beforeApplication()
{
    static std::vector<BeforeApplication> steps;
    return steps;
}

// A step registered by a test file, e.g. const orvtest::AtStart step(&fn);
struct AtStart
{
    explicit AtStart(BeforeApplication step) { beforeApplication().push_back(step); }
};

} // namespace orvtest
