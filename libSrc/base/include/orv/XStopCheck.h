#pragma once

#include <QtGlobal>

#include <functional>

namespace orv {

// Asked now and then while one file is read or searched; true: stop as soon as possible. The
// work it stopped is incomplete and gives no result.
using XStopCheck = std::function<bool()>;

// The most bytes a long loop passes between two questions.
constexpr qint64 stopCheckStride = qint64(1) << 20;

} // namespace orv
