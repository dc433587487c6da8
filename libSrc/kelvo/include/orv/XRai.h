#pragma once

namespace orv {

// Owns one object and deletes it when it goes.
template<typename T>
class XRai
{
public:
    explicit XRai(T *object)
        : held(object)
    { }
    XRai(const XRai &) = delete;
    XRai &operator=(const XRai &) = delete;
    virtual ~XRai() { delete held; }

    T *get() const { return held; }
    T *operator->() const { return held; }

private:
    T *held;
};

} // namespace orv
