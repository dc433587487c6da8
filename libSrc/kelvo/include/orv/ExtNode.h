#pragma once

#include <orv/kelvo_export.h>

#include <QColor>
#include <QString>

namespace orv {

class Color4;
class Vector2;
class Vector3;
class XNode;

// Colours and small float vectors kept in one attribute of a configuration node each, as the list
// of their components ("1,0,0,1"). A null node stops the program.
class ORV_KELVO_EXPORT ExtNode
{
public:
    // The default when the attribute is missing. Components read as the node's float arrays do:
    // a missing or non-numeric one is 0, surplus ones are dropped.
    static Color4 getColor4(XNode *node, const QString &key, const Color4 &def);
    // Also the default when a component lies outside 0..1, which a QColor cannot hold.
    static QColor getQColor(XNode *node, const QString &key, const QColor &def);
    static Vector2 getVector2(XNode *node, const QString &key, const Vector2 &def);
    static Vector3 getVector3(XNode *node, const QString &key, const Vector3 &def);

    // As the getters, but a missing or unusable attribute gets the default written into it.
    static Color4 getSetColor4(XNode *node, const QString &key, const Color4 &def);
    static QColor getSetQColor(XNode *node, const QString &key, const QColor &def);

    static void setColor4(XNode *node, const QString &key, const Color4 &value);
    static void setQColor(XNode *node, const QString &key, const QColor &value);
    static void setVector2(XNode *node, const QString &key, const Vector2 &value);
    static void setVector3(XNode *node, const QString &key, const Vector3 &value);
};

} // namespace orv
