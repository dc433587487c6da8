/*
 * Loads, saves and prints the settings of a touch gesture. Reading goes through getSetUInt, which
 * also repairs the node, so after fromNode the node holds a readable number for each of the three
 * keys. toNode writes the same three keys back, and both refuse a null node through checkNode
 * first.
 */
#include <orv/XTouchParameter.h>

#include <orv/FailureChecks.h>
#include <orv/XNode.h>
#include <orv/XStringStream.h>

namespace orv {

namespace {

void checkNode(const XNode *n, int line)
{
    // The callers use n right after this check without a test of their own.
    if (!n)
        nullPointerHandling("libSrc/kelvo/src/event/touch/XTouchParameter", line,
                            QStringLiteral("n == NULL"));
}

// The attribute as an unsigned number; a missing or unreadable one gets def written.
std::uint32_t getSetUInt(XNode *n, const QString &key, std::uint32_t def)
{
    bool ok = false;
    // Base 10 is fixed, so "250" gives 250, while "abc", "0x10" or "-5" clear ok and lead to def.
    const std::uint32_t value = n->getString(key, QString()).toUInt(&ok, 10);
    if (n->hasAttribute(key) && ok)
        return value;
    n->setUInt(key, def);
    return def;
}

} // namespace

void XTouchParameter::fromNode(XNode *n)
{
    checkNode(n, __LINE__);
    timeout = getSetUInt(n, QStringLiteral("timeout"), 500);
    minLenLine = getSetUInt(n, QStringLiteral("minLenLine"), 100);
    degreeTolerance = getSetUInt(n, QStringLiteral("degreeTolerance"), 10);
}

void XTouchParameter::toNode(XNode *n) const
{
    checkNode(n, __LINE__);
    // timeout goes out as 32 bits, the width fromNode reads back.
    n->setUInt(QStringLiteral("timeout"), std::uint32_t(timeout));
    n->setUInt(QStringLiteral("minLenLine"), minLenLine);
    n->setUInt(QStringLiteral("degreeTolerance"), degreeTolerance);
}

QString XTouchParameter::toString() const
{
    return xprintF("degreeTolerance:$, minLen:$, timeout:$", degreeTolerance, minLenLine,
                   quint64(timeout));
}

} // namespace orv
