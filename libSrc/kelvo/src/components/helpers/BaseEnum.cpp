/*
 * Stores an enum as the int attribute "value" of a child node typed by enumName(), created when
 * absent.
 */
#include <orv/BaseEnum.h>

#include <orv/FailureChecks.h>
#include <orv/XNode.h>

#include <algorithm>

namespace orv {

namespace {

XNode *valueNode(XNode *nParent, const QString &type)
{
    if (!nParent)
        nullPointerHandling("BaseEnum", __LINE__, QStringLiteral("nParent == NULL"));
    return nParent->getCreateNode(type, QString(), nullptr);
}

} // namespace

BaseEnum::~BaseEnum() = default;

void BaseEnum::fromXNode(XNode *nParent)
{
    const XNode *n = valueNode(nParent, enumName());
    const int stored = n->getInt(QStringLiteral("value"), 0);
    // With a range of 0 to 3, a stored 9 becomes 3. std::max keeps the bounds ordered, as
    // std::clamp requires.
    setValue(std::clamp(stored, getMin(), std::max(getMin(), getMax())));
}

void BaseEnum::toXNode(XNode *nParent) const
{
    valueNode(nParent, enumName())->setInt(QStringLiteral("value"), getValue());
}

void BaseEnum::iterateStrings(const std::function<void(QString)> &f) const
{
    for (int v = getMin(); v <= getMax(); ++v) {
        f(valueToString(v));
        // Stops before ++v could overflow at INT_MAX.
        if (v == getMax())
            break;
    }
}

} // namespace orv
