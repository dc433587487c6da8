/*
 * Holds the look of an XML tree, with its colours, borders, offsets, icons and node types, and
 * fills it from an XML node or file. Each type entry refers to a node of the document it was read
 * from, and iconByType goes back to that node when an icon is first asked for. The document must
 * therefore outlive the entries, which keepDocument sees to for files read by
 * readTreeConfiguration. Type checks are passed on to the document's XOrvaneTypes node and fail
 * while there is none.
 */
#include <orv/XMLTreeConfig.h>

#include <orv/EditorDescription.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>

namespace orv {

namespace {

// The style is asked at the time of the call, so an icon made earlier does not follow a later
// change of style.
QIcon startIcon(const char *name)
{
    const QString folder = KernelGUI::isOrvStyleDark() ? QStringLiteral(":/res/icons/default/dark/")
                                                       : QStringLiteral(":/res/icons/default/");
    return QIcon(folder + QLatin1String(name));
}

// A QIcon made from a missing or non-image file is not null; it just gives no pixmap.
QIcon loadIcon(const QString &file)
{
    QIcon icon(file);
    if (icon.isNull() || icon.pixmap(QSize(16, 16)).isNull())
        return QIcon();
    return icon;
}

// The integer attribute key of e; a missing or unreadable text is replaced by def.
int readInt(XNode *e, const char *key, int def)
{
    const QString k = QLatin1String(key);
    if (e->hasAttribute(k)) {
        QString text = e->getString(k, QString());
        XStringStream in(&text, QIODevice::ReadOnly);
        int value = 0;
        in >> value;
        if (in.isOK())
            return value;
    }
    // The default is also written into the document, so after reading, the node holds the value in
    // use. A missing "size" with def 16 returns 16 and leaves size = 16 behind.
    e->setInt(k, def);
    return def;
}

// A text that QColor does not understand is treated like a missing one. Unlike readInt, this
// leaves the document unchanged.
QColor readColor(const XNode *e, const char *key, const char *def)
{
    const QColor color(e->getString(QLatin1String(key), QLatin1String(def)));
    return color.isValid() ? color : QColor(QLatin1String(def));
}

XNode *child(XNode *parent, const char *type)
{
    return parent->getCreateNode(QLatin1String(type), QString(), nullptr);
}

XNode *addChild(XNode *parent, const char *type)
{
    return parent->createNode(QLatin1String(type), QString(), nullptr);
}

} // namespace

// The types start out empty, so iconByType returns the caller's default until fromXML has entered
// some.
XMLTreeConfig::XMLTreeConfig()
    : font(XTools::getMonoFont(24))
    , bg(Qt::white)
    , vg(Qt::black)
    , bgMouseOver(Qt::darkGray)
    , vgMouseOver(Qt::white)
    , colBGMouseDrag(Qt::darkBlue)
    , colVGMouseDrag(Qt::white)
    , bgSelect(Qt::blue)
    , vgSelect(Qt::white)
    , iconDefault(startIcon("default.svg"))
    , iconPlus(startIcon("plus1.svg"))
    , iconMinus(startIcon("minus1.svg"))
{ }

// The type entries are cloned, because each config deletes its own. The documents are shared,
// which keeps the nodes alive that orvTypesXML and the entries refer to, even after the other
// config is gone. A new field has to be added here and in operator= as well.
XMLTreeConfig::XMLTreeConfig(const XMLTreeConfig &other)
    : orvTypesXML(other.orvTypesXML)
    , font(other.font)
    , lineHeight(other.lineHeight)
    , lineDist(other.lineDist)
    , borderLeft(other.borderLeft)
    , borderTop(other.borderTop)
    , borderRight(other.borderRight)
    , borderBottom(other.borderBottom)
    , xOffsetSign(other.xOffsetSign)
    , xOffsetIcon(other.xOffsetIcon)
    , xOffsetText(other.xOffsetText)
    , yOffsetSign(other.yOffsetSign)
    , yOffsetIcon(other.yOffsetIcon)
    , yOffsetText(other.yOffsetText)
    , absoluteFile(other.absoluteFile)
    , dir(other.dir)
    , resourcePrefix(other.resourcePrefix)
    , bg(other.bg)
    , vg(other.vg)
    , bgMouseOver(other.bgMouseOver)
    , vgMouseOver(other.vgMouseOver)
    , colBGMouseDrag(other.colBGMouseDrag)
    , colVGMouseDrag(other.colVGMouseDrag)
    , bgSelect(other.bgSelect)
    , vgSelect(other.vgSelect)
    , iconDefault(other.iconDefault)
    , iconPlus(other.iconPlus)
    , iconMinus(other.iconMinus)
    , documents(other.documents)
{
    copyTypes(other);
}

XMLTreeConfig &XMLTreeConfig::operator=(const XMLTreeConfig &other)
{
    if (this == &other)
        return *this;
    // Copied first, so that an exception while copying leaves this object as it was.
    XMLTreeConfig copy(other);
    clearTypes();
    // Swapped after clearTypes, so copy is left with an empty map and its destructor deletes none
    // of the entries taken over.
    std::swap(types, copy.types);
    orvTypesXML = copy.orvTypesXML;
    font = copy.font;
    lineHeight = copy.lineHeight;
    lineDist = copy.lineDist;
    borderLeft = copy.borderLeft;
    borderTop = copy.borderTop;
    borderRight = copy.borderRight;
    borderBottom = copy.borderBottom;
    xOffsetSign = copy.xOffsetSign;
    xOffsetIcon = copy.xOffsetIcon;
    xOffsetText = copy.xOffsetText;
    yOffsetSign = copy.yOffsetSign;
    yOffsetIcon = copy.yOffsetIcon;
    yOffsetText = copy.yOffsetText;
    absoluteFile = copy.absoluteFile;
    dir = copy.dir;
    resourcePrefix = copy.resourcePrefix;
    bg = copy.bg;
    vg = copy.vg;
    bgMouseOver = copy.bgMouseOver;
    vgMouseOver = copy.vgMouseOver;
    colBGMouseDrag = copy.colBGMouseDrag;
    colVGMouseDrag = copy.colVGMouseDrag;
    bgSelect = copy.bgSelect;
    vgSelect = copy.vgSelect;
    iconDefault = copy.iconDefault;
    iconPlus = copy.iconPlus;
    iconMinus = copy.iconMinus;
    // Comes after the old entries are deleted, as this may free the documents they refer to.
    documents = copy.documents;
    return *this;
}

XMLTreeConfig::~XMLTreeConfig()
{
    clearTypes();
}

void XMLTreeConfig::clearTypes()
{
    for (auto &entry : types)
        delete entry.second;
    types.clear();
}

// Expects types to be empty, since a pointer already stored under the same key would be
// overwritten without being deleted.
void XMLTreeConfig::copyTypes(const XMLTreeConfig &other)
{
    for (const auto &entry : other.types)
        types[entry.first] = new XType(*entry.second);
}

// A type already entered is replaced by the later one. For a new key the map supplies a null slot,
// which delete accepts.
void XMLTreeConfig::enterTypes(const XNode *parent)
{
    for (XNode *type : parent->children()) {
        XType *&slot = types[type->getType()];
        delete slot;
        slot = new XType(type);
    }
}

// False means that n is null, that XOrvaneTypes is missing or that its description is
// inconsistent; values read up to then stay set. True does not promise a usable orvTypesXML, so
// callers that need it have to test it, as readTreeConfiguration does.
bool XMLTreeConfig::fromXML(XNode *n)
{
    if (!n)
        return false;
    // The old entries refer to nodes of the document read before and must not mix with the new
    // ones.
    clearTypes();
    resourcePrefix = n->getString(QStringLiteral("resourcePrefix"), QString());

    // Only the size is taken from the document; the font is the monospaced one whatever family is
    // written there.
    font = XTools::getMonoFont(readInt(child(n, "XFont"), "size", 16));

    // Both sections use the same keys, and only the one for the current style is read.
    const XNode *colors = child(n, KernelGUI::isOrvStyleDark() ? "ColorsDark" : "Colors");
    bg = readColor(colors, "bg", "white");
    vg = readColor(colors, "vg", "black");
    bgMouseOver = readColor(colors, "bgMouseOver", "black");
    vgMouseOver = readColor(colors, "vgMouseOver", "white");
    colBGMouseDrag = readColor(colors, "colBGMouseDrag", "black");
    colVGMouseDrag = readColor(colors, "colVGMouseDrag", "white");
    bgSelect = readColor(colors, "bgSelect", "yellow");
    vgSelect = readColor(colors, "vgSelect", "black");

    XNode *dimensions = child(n, "Dimensions");
    XNode *viewPort = child(dimensions, "ViewPort");
    borderLeft = readInt(viewPort, "borderLeft", 20);
    borderTop = readInt(viewPort, "borderTop", 20);
    borderRight = readInt(viewPort, "borderRight", 20);
    borderBottom = readInt(viewPort, "borderBottom", 20);
    XNode *line = child(dimensions, "Line");
    lineDist = readInt(line, "lineDist", 0);
    xOffsetSign = readInt(line, "xOffsetSign", 0);
    xOffsetIcon = readInt(line, "xOffsetIcon", 14);
    xOffsetText = readInt(line, "xOffsetText", 16);
    yOffsetSign = readInt(line, "yOffsetSign", 1);
    yOffsetIcon = readInt(line, "yOffsetIcon", 0);
    yOffsetText = readInt(line, "yOffsetText", 14);

    XNode *catalogue = n->query(QStringLiteral("XOrvaneTypes"));
    if (!catalogue)
        return false;
    enterTypes(catalogue);
    // Entered after the catalogue, so that an entry in MainIcons wins over one of the same type
    // there.
    if (const XNode *mainIcons = n->query(QStringLiteral("MainIcons")))
        enterTypes(mainIcons);
    // Needs the types entered above. The present icon serves as the default, so without a "Plus"
    // entry iconPlus stays what it was.
    iconDefault = iconByType(QStringLiteral("Default"), iconDefault);
    iconPlus = iconByType(QStringLiteral("Plus"), iconPlus);
    iconMinus = iconByType(QStringLiteral("Minus"), iconMinus);

    // The cast works only if the parser created this node as an XOrvaneTypes object, for which
    // readTreeConfiguration passes a creator. With a plain node the colours, sizes and icons are
    // still usable, hence the true.
    orvTypesXML = dynamic_cast<XOrvaneTypes *>(catalogue);
    if (!orvTypesXML) {
        Logger::logFormatted<ERROR>("XTreeConfig::fromXML, <XOrvaneTypes> ?");
        return true;
    }
    if (!orvTypesXML->checkDescription()) {
        Logger::logFormatted<ERROR>(
            "XTreeConfig::fromXML, <XOrvaneTypes> and children are not consistent");
        return false;
    }
    return true;
}

// Takes ownership of document, which must be the root of its tree and not be owned elsewhere. It
// then drops the documents that neither orvTypesXML nor a type entry belongs to: after a second
// file is read successfully, the first has no user left and is released. It has to run after
// fromXML, when the new entries are in place.
void XMLTreeConfig::keepDocument(XNode *document)
{
    if (document)
        documents.emplace_back(document);
    const auto unused = [this](const std::shared_ptr<XNode> &doc) {
        if (orvTypesXML && orvTypesXML->root() == doc.get())
            return false;
        return std::none_of(types.begin(), types.end(), [&doc](const auto &entry) {
            return entry.second->node->root() == doc.get();
        });
    };
    documents.erase(std::remove_if(documents.begin(), documents.end(), unused), documents.end());
}

// Returns true only if the file was parsed, its types are consistent and the standard check
// passes. On failure cfg is not rolled back and may hold part of the new values.
bool XMLTreeConfig::readTreeConfiguration(XMLTreeConfig &cfg, const QString &file)
{
    Logger::logFormatted<DEBUG>("XTreeConfig::readTreeConfiguration, file '$'", file);
    const XOrvaneTypeCreator creator;
    XNode *document = XNode::parseFile(file, &creator);
    // A null document needs no return here: fromXML answers false for it and keepDocument adds
    // nothing.
    if (!document)
        Logger::logFormatted<ERROR>(
            "XTreeConfig::readTreeConfiguration, cannot parse treeConfig '$' !", file);
    const bool read = cfg.fromXML(document);
    // Called before the result is tested, so that the document has an owner even when reading
    // failed.
    cfg.keepDocument(document);
    if (!read) {
        Logger::logFormatted<ERROR>("XTreeConfig::readTreeConfiguration, treeCfg.fromXML failed !");
        return false;
    }
    if (!cfg.orvTypesXML) {
        Logger::logFormatted<ERROR>("XTreeConfig::readTreeConfiguration, no orvane Types ?");
        return false;
    }
    const QFileInfo info(file);
    cfg.absoluteFile = info.absoluteFilePath();
    cfg.dir = info.absolutePath();
    if (!cfg.checkStandardTypes()) {
        Logger::logFormatted<ERROR>(
            "XTreeConfig::readTreeConfiguration, Standard Type Checking failed");
        return false;
    }
    return true;
}

// Builds a new tree that belongs to the caller. It has no XOrvaneTypes node, so fromXML takes
// sizes and colours from it and then returns false. Both colour sections are written whatever the
// style; only the icon folder depends on it.
XNode *XMLTreeConfig::createDefaultConfig()
{
    const bool dark = KernelGUI::isOrvStyleDark();
    XNode *root = XNode::createRoot(QStringLiteral("XTreeConfig"), QString(), nullptr);

    XNode *font = addChild(root, "XFont");
    font->setString(QStringLiteral("family"), QStringLiteral("mono"));
    font->setInt(QStringLiteral("size"), 16);
    font->setBool(QStringLiteral("bold"), false);
    font->setBool(QStringLiteral("italic"), false);

    XNode *dimensions = addChild(root, "Dimensions");
    XNode *viewPort = addChild(dimensions, "ViewPort");
    // Written out as 0 because fromXML would put 20 for a missing border.
    for (const char *key : {"borderLeft", "borderTop", "borderRight", "borderBottom"})
        viewPort->setInt(QLatin1String(key), 0);
    XNode *line = addChild(dimensions, "Line");
    const std::pair<const char *, int> lineValues[] = {
        {"lineHeight", 20},  {"lineDist", 0},    {"xOffsetSign", 0}, {"xOffsetIcon", 20},
        {"xOffsetText", 20}, {"yOffsetSign", 1}, {"yOffsetIcon", 2}, {"yOffsetText", 14},
    };
    for (const auto &value : lineValues)
        line->setInt(QLatin1String(value.first), value.second);
    XNode *typeIcons = addChild(dimensions, "Types");
    const QString folder =
        dark ? QStringLiteral(":/res/icons/dark/") : QStringLiteral(":/res/icons/");
    const std::pair<const char *, const char *> icons[] = {
        {"Default", "default.png"}, {"Plus", "plus1.svg"}, {"Minus", "minus1.svg"}};
    for (const auto &icon : icons)
        addChild(typeIcons, icon.first)->setString(QStringLiteral("icon"), folder + icon.second);

    const auto setColors = [](XNode *colors,
                              const std::vector<std::pair<const char *, QString>> &values) {
        for (const auto &value : values)
            colors->setString(QLatin1String(value.first), value.second);
    };
    // Pure green already has full brightness, so lighter(150) lowers its saturation and gives a
    // pale green. In the dark section, darker(200) halves the brightness of red.
    setColors(addChild(root, "Colors"),
              {{"bg", QStringLiteral("white")},
               {"vg", QStringLiteral("black")},
               {"bgMouseOver", QColor(222, 222, 222).name()},
               {"vgMouseOver", QStringLiteral("black")},
               {"colBGMouseDrag", QStringLiteral("black")},
               {"colVGMouseDrag", QStringLiteral("white")},
               {"bgSelect", QColor(Qt::green).lighter(150).name()},
               {"vgSelect", QStringLiteral("black")}});
    setColors(addChild(root, "ColorsDark"),
              {{"bg", QStringLiteral("#1d2125")},
               {"vg", QStringLiteral("white")},
               {"bgMouseOver", QStringLiteral("gray")},
               {"vgMouseOver", QStringLiteral("white")},
               {"colBGMouseDrag", QStringLiteral("black")},
               {"colVGMouseDrag", QStringLiteral("white")},
               {"bgSelect", QColor(Qt::red).darker(200).name()},
               {"vgSelect", QStringLiteral("white")}});
    return root;
}

// Each entry is looked up once and the result is kept, failures included, so a broken path is
// tried and logged a single time. After a failure the first caller's def is what later callers
// get, even if they pass another. An unknown type has no entry to keep it in and returns the def
// of each call.
QIcon XMLTreeConfig::iconByType(const QString &type, QIcon def)
{
    const auto it = types.find(type);
    if (it == types.end())
        return def;
    XType &entry = *it->second;
    if (entry.iconLookedUp)
        return entry.icon;
    entry.iconLookedUp = true;

    const QString keyDark = QStringLiteral("iconDark");
    QString path = entry.node->getString(QStringLiteral("icon"), QString());
    // In dark style iconDark goes before icon as soon as the attribute exists, so an empty
    // iconDark leads to the default and not back to icon.
    if (KernelGUI::isOrvStyleDark() && entry.node->hasAttribute(keyDark))
        path = entry.node->getString(keyDark, QString());
    if (path.isEmpty()) {
        entry.icon = def;
        return def;
    }

    if (!entry.node->isResourceFile()) {
        // An absolute path stays as it is; a relative one is taken from the document's folder.
        const QString file = entry.node->getDir().absoluteFilePath(path);
        // A path starting with ':' names a Qt resource and is used unchanged, even in a document
        // read from disk.
        entry.icon = loadIcon(path.startsWith(QLatin1Char(':')) ? path : file);
        if (entry.icon.isNull()) {
            entry.icon = def;
            Logger::logFormatted<WARNING>(
                "XTreeConfig::iconByType, problems with icon: '$' - set to default", file);
        }
        return entry.icon;
    }

    // The two parts are joined without a separator, so the prefix must bring its own: ":/a/" and
    // "b.svg" give ":/a/b.svg".
    const QString name = resourcePrefix + path;
    if (!QFile::exists(name)) {
        entry.icon = def;
        Logger::logFormatted<WARNING>(
            "XTreeConfig::iconByType, (res) problems with icon:'$' - set to default", name);
        return entry.icon;
    }
    entry.icon = loadIcon(name);
    if (entry.icon.isNull()) {
        entry.icon = def;
        Logger::logFormatted<WARNING>("XTreeConfig::iconByType, (res, icon.isNull() ) problems "
                                      "with icon:'$' - set to default",
                                      name);
    }
    return entry.icon;
}

bool XMLTreeConfig::checkTypes(std::function<bool(const QString &)> f)
{
    if (!orvTypesXML) {
        Logger::logFormatted<WARNING>("XTreeConfig::checkTypes, orvTypesXML == nullptr");
        return false;
    }
    return orvTypesXML->checkTypes(std::move(f));
}

bool XMLTreeConfig::checkStandardTypes()
{
    if (!orvTypesXML) {
        Logger::logFormatted<WARNING>("XTreeConfig::checkStandardTypes, orvTypesXML == nullptr");
        return false;
    }
    const EditorDescription editors;
    // The callback refers to the local editors object, so checkTypes must be done with it when it
    // returns.
    return checkTypes([&editors](const QString &type) {
        if (editors.hasType(type))
            return true;
        Logger::logFormatted<ERROR>("XTreeConfig::checkStandardTypes, Type '$' not found", type);
        return false;
    });
}

// Without a loaded catalogue no relation is accepted.
bool XMLTreeConfig::checkTypeRelation(const QString &parentType, const QString &childType)
{
    if (!orvTypesXML) {
        Logger::logFormatted<ERROR>("XTreeConfig::checkTypeRelation, orvTypesXML == nullptr");
        return false;
    }
    return orvTypesXML->checkTypeRelation(parentType, childType);
}

void XMLTreeConfig::show(unsigned indent, bool withTypes)
{
    const unsigned inner = indent + 4;
    Logger::logFormatted<TEST>(indent, "XTreeConfig");
    Logger::logFormatted<TEST>(inner, "font:$", XTools::fontAsString(font));
    Logger::logFormatted<TEST>(inner, "lineDist:$", lineDist);
    Logger::logFormatted<TEST>(inner, "borderLeft:$", borderLeft);
    Logger::logFormatted<TEST>(inner, "borderRight:$", borderRight);
    Logger::logFormatted<TEST>(inner, "borderBottom:$", borderBottom);
    Logger::logFormatted<TEST>(inner, "dir: '$'", dir);
    Logger::logFormatted<TEST>(inner, "absolute file: '$'", absoluteFile);
    if (!withTypes)
        return;
    Logger::logFormatted<TEST>(inner, ":XOrvaneTypes");
    if (!orvTypesXML) {
        Logger::logFormatted<TEST>(inner, "orvTypesXML == nullptr");
        return;
    }
    orvTypesXML->showContents(indent + 8, TEST, AbstractXRecord::kvAsString);
}

void XMLTreeConfig::setDarkColors() { }

} // namespace orv
