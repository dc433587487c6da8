/*
 * Builds a widget with its default constructor and adds it to the panel; the variadic form then
 * configures it through set_args.
 */
#pragma once

// The create family of orv::XPanel; included by <orv/XPanel.h>.

#include <orv/FailureChecks.h>

#include <utility>

namespace orv {

template<typename T>
T *XPanel::create()
{
    T *component = new T();
    if (!component)
        nullPointerHandling("libSrc/kelvo/include/orv/XPanel_create_inline", __LINE__,
                            QStringLiteral("component == NULL"));
    add_widget(component);
    return component;
}

template<typename T, typename... Args>
T *XPanel::create(Args &&...args)
{
    T *component = create<T>();
    // set_args runs after add_widget, so it works on a widget the panel already has.
    component->set_args(std::forward<Args>(args)...);
    return component;
}

} // namespace orv
