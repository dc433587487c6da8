#pragma once

#include <orv/kelvo_export.h>

#include <QString>

#include <functional>

namespace orv {

class XNode;

// The base of small enumerations stored as the integer attribute "value" of a child node.
struct ORV_KELVO_EXPORT BaseEnum
{
    virtual ~BaseEnum();

    // The type of the child node that holds the value.
    virtual QString enumName() const = 0;
    virtual int getValue() const = 0;
    virtual int getMin() const = 0;
    virtual int getMax() const = 0;
    virtual int getDefault() const = 0;
    virtual void setValue(int value) = 0;
    virtual QString valueToString(int value) const = 0;

    // Reads the stored value, clamped into getMin()..getMax(); the child is made when missing.
    void fromXNode(XNode *nParent);
    void toXNode(XNode *nParent) const;
    // f with the text of every value from getMin() to getMax().
    void iterateStrings(const std::function<void(QString)> &f) const;
};

} // namespace orv
