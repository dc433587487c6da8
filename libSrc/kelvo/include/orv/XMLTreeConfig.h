#pragma once

#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orv {

class XNode;
class XOrvaneTypes;

// One element type of the tree configuration: its element (not owned) and the icon found for it.
struct ORV_KELVO_EXPORT XType
{
    explicit XType(XNode *n)
        : node(n)
    { }

    XNode *node;
    QIcon icon;
    // Set once iconByType has looked the icon up; the cached icon may itself be null.
    bool iconLookedUp = false;
};

// What shapes the painted XML tree: borders, line offsets, the colours of the current style, the
// sign and type icons and the type catalogue.
class ORV_KELVO_EXPORT XMLTreeConfig
{
public:
    XMLTreeConfig();
    XMLTreeConfig(const XMLTreeConfig &other);
    XMLTreeConfig &operator=(const XMLTreeConfig &other);
    virtual ~XMLTreeConfig();

    // Reads the configuration element n and completes it in place with the missing parts and
    // integers; false without a catalogue or when the catalogue is inconsistent.
    bool fromXML(XNode *n);
    static bool readTreeConfiguration(XMLTreeConfig &cfg, const QString &file);
    // A new default document without a catalogue, owned by the caller.
    static XNode *createDefaultConfig();

    // The type's icon, looked up once and cached (def too); def for a type without entry.
    QIcon iconByType(const QString &type, QIcon def);
    bool checkStandardTypes();
    bool checkTypes(std::function<bool(const QString &)> f);
    bool checkTypeRelation(const QString &parentType, const QString &childType);

    void show(unsigned indent, bool withTypes);
    // The colour set is chosen while reading.
    void setDarkColors();

    XOrvaneTypes *orvTypesXML = nullptr;
    QFont font;
    int lineHeight = 20;
    int lineDist = 0;
    int borderLeft = 10;
    int borderTop = 10;
    int borderRight = 10;
    int borderBottom = 10;
    int xOffsetSign = 0;
    int xOffsetIcon = 18;
    int xOffsetText = 26;
    int yOffsetSign = 1;
    int yOffsetIcon = 0;
    int yOffsetText = 14;
    QString absoluteFile;
    QString dir;
    QString resourcePrefix;
    QColor bg;
    QColor vg;
    QColor bgMouseOver;
    QColor vgMouseOver;
    QColor colBGMouseDrag;
    QColor colVGMouseDrag;
    QColor bgSelect;
    QColor vgSelect;
    // Owned entries; copies of the configuration copy them.
    std::map<QString, XType *> types;
    QIcon iconDefault;
    QIcon iconPlus;
    QIcon iconMinus;

private:
    void clearTypes();
    void copyTypes(const XMLTreeConfig &other);
    void enterTypes(const XNode *parent);
    // Keeps a document read from a file while the catalogue or a type entry points into it.
    void keepDocument(XNode *document);

    std::vector<std::shared_ptr<XNode>> documents;
};

} // namespace orv
