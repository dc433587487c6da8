#pragma once

#include <orv/Logger.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QAbstractButton;

namespace orv {

namespace detail {
inline QString propText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString propText(const QString &v)
{
    return v;
}
} // namespace detail

// A value that tells its listeners the new value on every change.
template<typename T>
class XProp
{
public:
    XProp()
        : value()
    { }
    XProp(const T &v)
        : value(v)
    { }
    // Not meant for a text: logged, and the value stays false.
    template<typename U = T, std::enable_if_t<std::is_same_v<U, bool>, int> = 0>
    XProp(const char *text)
        : value()
    {
        Q_UNUSED(text)
        Logger::logFormatted<ERROR>("XProp_inline::XProp, SHOULD NOT BE HERE");
    }
    XProp(XProp &&other)
        : value(other.value)
    {
        listeners.swapListeners(other.listeners);
    }
    XProp &operator=(XProp &&other)
    {
        listeners.swapListeners(other.listeners);
        value = other.value;
        return *this;
    }
    XProp(const XProp &) = delete;
    XProp &operator=(const XProp &) = delete;
    ~XProp() = default;

    const T &get() const { return value; }

    XProp &operator=(const T &v)
    {
        Logger::logFormatted<DEBUG>("XProp_inline::operator='$'", detail::propText(v));
        const T old = value;
        value = v;
        if (!(v == old)) {
            Logger::logFormatted<DEBUG>(4u, "XProp_inline::operator, FIRE EVENT");
            listeners.fire(value);
        }
        return *this;
    }
    // Not meant for a text: logged, and nothing changes.
    template<typename U = T, std::enable_if_t<std::is_same_v<U, bool>, int> = 0>
    XProp &operator=(const char *text)
    {
        Logger::logFormatted<ERROR>("XProp_inline::operator=, pointer'$', SHOULD NOT BE HERE",
                                    QString::fromUtf8(text ? text : ""));
        return *this;
    }

    virtual QString toString() const { return detail::propText(value); }

    XEventListener<std::function<void(const T &)>> listeners;

protected:
    T value;
};

// A switch that several widgets show and change: checkable buttons registered with it toggle it
// and follow it.
class ORV_KELVO_EXPORT XPropBool : public XProp<bool>
{
public:
    XPropBool() = default;
    XPropBool(const bool &v)
        : XProp<bool>(v)
    { }
    XPropBool(const char *text)
        : XProp<bool>(text)
    { }
    XPropBool(XPropBool &&other) = default;
    XPropBool &operator=(XPropBool &&other) = default;

    using XProp<bool>::operator=;

    operator bool() const { return value; }
    // Without log lines.
    XPropBool &operator=(const bool &v);
    // The new value, always told to the listeners.
    bool toggle();
    // A click toggles the switch. With checkable the button also follows every change (without
    // emitting clicked or toggled), until it is destroyed.
    void registerButton(QAbstractButton *button, bool checkable, bool checked);
};

} // namespace orv
