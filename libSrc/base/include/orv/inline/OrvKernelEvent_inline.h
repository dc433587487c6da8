/*
 * Carries a moved-in object together with a function, and hands the object to that function when
 * runMethod() runs.
 */
#pragma once

// Member definitions of orv::OrvKernelEvent<T>; included by <orv/KernelEvents.h>.

#include <orv/Logger.h>

#include <utility>

namespace orv {

template<typename T>
OrvKernelEvent<T>::OrvKernelEvent(T &&object, std::function<void(T &&)> fu)
    : KernelEvents(EV_TYPE_ORVANE)
    , data(std::move(object))
    , fuData(std::move(fu))
{ }

template<typename T>
OrvKernelEvent<T>::~OrvKernelEvent()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("OrvKernelEvent::~OrvKernelEvent");
}

template<typename T>
void OrvKernelEvent<T>::runMethod()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!fuData) {
        Logger::logFormatted<ERROR>("OrvKernelEvent::runMethod, fuData == nullptr");
        return;
    }
    // The function receives an rvalue and may empty data, so a second run could see a moved-from
    // object.
    fuData(std::move(data));
    if (isDebug())
        Logger::logFormatted<DEBUG>("OrvKernelEvent::~runMethod");
}

} // namespace orv
