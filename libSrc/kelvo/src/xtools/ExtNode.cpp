/*
 * Reads and writes colours and vectors as comma-separated float attributes of an XNode. The
 * getters return the default when the attribute cannot be read, and the getSet forms also store
 * that default when the key is absent. The setters go through writeFloats, so their values share
 * one text form.
 */
#include <orv/ExtNode.h>

#include <orv/Color4.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Vector3.h>
#include <orv/XNode.h>

#include <QStringList>

namespace orv {

namespace {

// The accessors use the result at once, without a test of their own. They pass their own line, so
// that the report points to them and not to this helper.
XNode *checked(XNode *node, int line)
{
    if (!node)
        nullPointerHandling("libSrc/kelvo/src/ExtNode", line, QStringLiteral("node == NULL"));
    return node;
}

// The four channels of a QColor, when the attribute holds values one can have.
bool readQColor(XNode *node, const QString &key, QColor &out)
{
    float c[4] = {0, 0, 0, 0};
    if (!node->getArrayFloat(key, c, 4))
        return false;
    for (float v : c) {
        // Written as a negated range test so that NaN fails as well. One bad channel, as in
        // "1.2,0,0,1", rejects the whole colour and leaves out untouched.
        if (!(v >= 0.0f && v <= 1.0f))
            return false;
    }
    out.setRgbF(c[0], c[1], c[2], c[3]);
    return true;
}

// The components in QTextStream's default form ("0.5", "1"), not the node's fixed six decimals.
void writeFloats(XNode *node, const QString &key, const float *values, int n)
{
    QStringList parts;
    // Six significant digits: 0.1234567 is stored as 0.123457. QString::number ignores the locale,
    // so a decimal comma cannot clash with the separator.
    for (int i = 0; i < n; ++i)
        parts << QString::number(double(values[i]), 'g', 6);
    node->setString(key, parts.join(QLatin1Char(',')));
}

void logMissing(const QString &key)
{
    // Both colour forms say the same.
    Logger::logFormatted<TEST>("ExtNode::getSetColor4, no attribute '$'", key);
}

} // namespace

Color4 ExtNode::getColor4(XNode *node, const QString &key, const Color4 &def)
{
    Color4 c;
    if (!checked(node, __LINE__)->getArrayFloat(key, c.getAsArray(), 4))
        return def;
    return c;
}

QColor ExtNode::getQColor(XNode *node, const QString &key, const QColor &def)
{
    QColor c;
    return readQColor(checked(node, __LINE__), key, c) ? c : def;
}

Vector2 ExtNode::getVector2(XNode *node, const QString &key, const Vector2 &def)
{
    // Left uninitialised, as it is read only after getArrayFloat has reported success.
    float v[2];
    if (!checked(node, __LINE__)->getArrayFloat(key, v, 2))
        return def;
    return Vector2(v[0], v[1]);
}

Vector3 ExtNode::getVector3(XNode *node, const QString &key, const Vector3 &def)
{
    float v[3];
    if (!checked(node, __LINE__)->getArrayFloat(key, v, 3))
        return def;
    return Vector3(v[0], v[1], v[2]);
}

Color4 ExtNode::getSetColor4(XNode *node, const QString &key, const Color4 &def)
{
    // An attribute that is present but unreadable yields def and stays in the node as it is.
    if (checked(node, __LINE__)->hasAttribute(key))
        return getColor4(node, key, def);
    logMissing(key);
    setColor4(node, key, def);
    return def;
}

QColor ExtNode::getSetQColor(XNode *node, const QString &key, const QColor &def)
{
    // Unlike getSetColor4, this overwrites an attribute that is present but holds no valid colour,
    // without logging it as missing.
    if (!checked(node, __LINE__)->hasAttribute(key))
        logMissing(key);
    else {
        QColor c;
        if (readQColor(node, key, c))
            return c;
    }
    setQColor(node, key, def);
    return def;
}

void ExtNode::setColor4(XNode *node, const QString &key, const Color4 &value)
{
    writeFloats(checked(node, __LINE__), key, value.getAsArray(), 4);
}

void ExtNode::setQColor(XNode *node, const QString &key, const QColor &value)
{
    const float c[4] = {float(value.redF()), float(value.greenF()), float(value.blueF()),
                        float(value.alphaF())};
    writeFloats(checked(node, __LINE__), key, c, 4);
}

void ExtNode::setVector2(XNode *node, const QString &key, const Vector2 &value)
{
    const float v[2] = {value.getX(), value.getY()};
    writeFloats(checked(node, __LINE__), key, v, 2);
}

void ExtNode::setVector3(XNode *node, const QString &key, const Vector3 &value)
{
    const float v[3] = {value.getX(), value.getY(), value.getZ()};
    writeFloats(checked(node, __LINE__), key, v, 3);
}

} // namespace orv
