/*
 * Reads descriptions of node types that are themselves XML: a child of the XOrvaneTypes node
 * describes one type, and the Child and Attr nodes below it name its permitted children and its
 * attributes. XNode::getXOrvaneTypes finds that node, and Scheme::fromNode sorts the children of
 * one type into two lists on which the checks and the default values work. Both go by C++ class,
 * so the tree has to be built with XOrvaneTypeCreator; nodes of plain XNode class are not
 * recognised. A Scheme only borrows pointers into the tree and must not outlive it.
 */
#include <orv/XOrvaneTypes.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XStringStream.h>

namespace orv {

namespace {

const QString &typeXOrvaneTypes()
{
    static const QString s = QStringLiteral("XOrvaneTypes");
    return s;
}

// "*" and "n" give the largest 32-bit value, so no count can exceed it. A missing, negative or
// non-numeric text gives 0, and so does one too large for the type, such as "4294967296"; a
// missing countMax is therefore 0 and not unlimited.
unsigned int readCount(const XNode &node, const QString &key)
{
    const QString text = node.getString(key, QString());
    if (text == QLatin1String("*") || text == QLatin1String("n"))
        return 4294967295u;
    bool ok = false;
    const unsigned int n = text.toUInt(&ok, 10);
    return ok ? n : 0;
}

// The value type an Attr names; without one it is a string.
QString valueType(const Attr *attr)
{
    return attr->hasAttribute(QStringLiteral("type"))
        ? attr->getString(QStringLiteral("type"), QString())
        : QStringLiteral("string");
}

} // namespace

QString Child::getTheType() const
{
    // This is the attribute naming the described child type, not getType(), which for such a node
    // is the tag "Child".
    return getString(QStringLiteral("type"), QString());
}

unsigned int Child::countMin() const
{
    return readCount(*this, QStringLiteral("countMin"));
}

unsigned int Child::countMax() const
{
    return readCount(*this, QStringLiteral("countMax"));
}

QString Child::toString() const
{
    return xprintF("theType '$', countMin:$, countMax:$", getTheType(), countMin(), countMax());
}

QString Attr::getName() const
{
    // Calls the version of XRecord by name, so an override in a class between the two would not be
    // used.
    return XRecord::getName();
}

// The parent is the node of the described type, so its tag is the type this attribute belongs to.
// Without a parent the result is empty.
QString Attr::getParentType() const
{
    return parent() ? parent()->getType() : QString();
}

QString Attr::getDefault() const
{
    return getString(QStringLiteral("default"), QString());
}

QString Attr::getCombo() const
{
    return getString(QStringLiteral("combo"), QString());
}

QString Attr::getMin() const
{
    // The key in the XML is "get_min", not "min"; getMin, hasMin and setMin have to agree on it,
    // and the same goes for "get_max".
    return getString(QStringLiteral("get_min"), QString());
}

QString Attr::getMax() const
{
    return getString(QStringLiteral("get_max"), QString());
}

QString Attr::toolTip() const
{
    return getString(QStringLiteral("toolTip"), QString());
}

// Tells an Attr with an empty default from one with none; getDefault returns an empty text for
// both.
bool Attr::hasDefault() const
{
    return hasAttribute(QStringLiteral("default"));
}

bool Attr::hasCombo() const
{
    return hasAttribute(QStringLiteral("combo"));
}

bool Attr::hasMin() const
{
    return hasAttribute(QStringLiteral("get_min"));
}

bool Attr::hasMax() const
{
    return hasAttribute(QStringLiteral("get_max"));
}

bool Attr::isReadOnly() const
{
    return getBool(QStringLiteral("readOnly"), false);
}

bool Attr::isEnabled() const
{
    // A missing flag means enabled, whereas a missing "readOnly" means writable, so a plain Attr
    // can be edited.
    return getBool(QStringLiteral("enabled"), true);
}

bool Attr::isUserDefined() const
{
    return getString(QStringLiteral("type"), QString()) == QLatin1String("userDefined");
}

void Attr::setDefault(const QString &text)
{
    setString(QStringLiteral("default"), text);
}

void Attr::setCombo(const QString &text)
{
    setString(QStringLiteral("combo"), text);
}

void Attr::setLabel(const QString &text)
{
    setString(QStringLiteral("label"), text);
}

void Attr::setMin(const QString &text)
{
    setString(QStringLiteral("get_min"), text);
}

void Attr::setMax(const QString &text)
{
    setString(QStringLiteral("get_max"), text);
}

void Attr::setToolTip(const QString &text)
{
    setString(QStringLiteral("toolTip"), text);
}

void Attr::setReadOnly(bool value)
{
    setBool(QStringLiteral("readOnly"), value);
}

// Type names are the tags of the direct children, in document order and with duplicates kept.
std::vector<QString> XOrvaneTypes::getAllTypes() const
{
    std::vector<QString> types;
    for (const XNode *n : children())
        types.push_back(n->getType());
    return types;
}

bool XOrvaneTypes::hasChildType(const QString &type) const
{
    for (const XNode *n : children()) {
        if (n->isType(type))
            return true;
    }
    return false;
}

// The type is used as a query path from this node, so a "/" or "@" in it acts as path syntax. If
// nothing is found, the Scheme comes back unfilled, which the caller can test with isValid().
Scheme XOrvaneTypes::getScheme(const QString &type)
{
    Scheme scheme;
    if (const XNode *n = query(type))
        scheme.fromNode(n);
    return scheme;
}

XNode *XOrvaneTypes::getTheRootNode()
{
    if (!hasChildren()) {
        Logger::logFormatted<WARNING>("XOrvaneTypes::getTheRootNode, no type described");
        return nullptr;
    }
    // The first described type stands for the root, so the order of the descriptions in the
    // document matters.
    return children().front();
}

// Goes by the tag "Child" and its "type" attribute instead of the C++ class, so unlike Scheme it
// also works on plain XNode objects. An undescribed parent type gives false.
bool XOrvaneTypes::checkTypeRelation(const QString &parentType, const QString &childType) const
{
    const XNode *n = query(parentType);
    if (!n)
        return false;
    for (const XNode *c : n->children()) {
        if (c->isType(QStringLiteral("Child"))
            && c->getString(QStringLiteral("type"), QString()) == childType)
            return true;
    }
    return false;
}

// Checks that every type named by a Child is itself described, and stops at the first that is not.
// Only nodes of class Child reach the test, since the list comes from Scheme.
bool XOrvaneTypes::checkDescription()
{
    // The names are gathered before the loop because a Child may refer to a type described further
    // down.
    const std::vector<QString> all = getAllTypes();
    const QSet<QString> described(all.begin(), all.end());
    for (const XNode *typeNode : children()) {
        Scheme scheme;
        scheme.fromNode(typeNode);
        for (const Child *c : scheme.getChilds()) {
            const QString name = c->getString(QStringLiteral("type"), QString());
            if (!described.contains(name)) {
                Logger::logFormatted<WARNING>("XOrvaneTypes::checkDescription, Child type <$> not "
                                              "found within <XOrvaneTypes>...</XOrvaneTypes>",
                                              name);
                return false;
            }
        }
    }
    return true;
}

bool XOrvaneTypes::checkTypes(const QSet<QString> &known) const
{
    // Capturing by reference is enough, as the callback is used only during this call.
    return checkTypes([&known](const QString &type) { return known.contains(type); });
}

// Asks the callback about the value type of each Attr and stops at the first one refused. An Attr
// without a "type" is asked about as "string", so the callback or the set of known types has to
// accept that name.
bool XOrvaneTypes::checkTypes(std::function<bool(const QString &)> callBack) const
{
    if (!callBack)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("callBack == NULL"));
    for (const XNode *typeNode : children()) {
        Scheme scheme;
        scheme.fromNode(typeNode);
        for (const Attr *a : scheme.getAttrs()) {
            const QString type = valueType(a);
            if (!callBack(type)) {
                Logger::logFormatted<ERROR>("XOrvaneTypes::checkTypes, unknown type '$'", type);
                return false;
            }
        }
    }
    return true;
}

QString XOrvaneTypes::toString() const
{
    QStringList names;
    for (const QString &t : getAllTypes())
        names.append(t);
    return xprintF("XOrvaneTypes [$]{$}", size(), names.join(QLatin1Char(',')));
}

XOrvaneTypeCreator::~XOrvaneTypeCreator() = default;

// Chooses the C++ class by the exact, case-sensitive tag, with XNode for other tags. The
// dynamic_cast tests in Scheme::fromNode and getXOrvaneTypes depend on this choice. The node is
// created with new and handed to the caller, who takes over ownership.
XNode *XOrvaneTypeCreator::create(const QString &type) const
{
    XNode *n = nullptr;
    if (type == QLatin1String("Child"))
        n = new Child();
    else if (type == QLatin1String("Attr"))
        n = new Attr();
    else if (type == typeXOrvaneTypes())
        n = new XOrvaneTypes();
    else
        n = new XNode();
    n->setType(type);
    return n;
}

// Adds to the lists without emptying them, so it is meant for a fresh Scheme, as its callers here
// use it. Children of other classes are passed over, and the pointers stay owned by the tree.
bool Scheme::fromNode(const XNode *n)
{
    nOwner = n;
    if (!n) {
        Logger::logFormatted<WARNING>("Scheme::from_node, n == nullptr");
        return false;
    }
    for (XNode *c : n->children()) {
        if (auto *child = dynamic_cast<Child *>(c))
            childs.push_back(child);
        else if (auto *attr = dynamic_cast<Attr *>(c))
            attrs.push_back(attr);
    }
    return true;
}

// An owner alone is not enough: a type with neither Child nor Attr counts as not described.
bool Scheme::isValid() const
{
    if (!nOwner) {
        Logger::logFormatted<WARNING>("Scheme::isValid, nOwner == nullptre");
        return false;
    }
    if (!childs.empty() || !attrs.empty())
        return true;
    Logger::logFormatted<WARNING>("Scheme::isValid,  no <Child> and no <Attr> ?");
    return false;
}

// An Attr with name="width" and default="10" sets width to "10" on the node. Values already there
// are overwritten, and an Attr without a default sets its key to an empty text, so call this
// before filling in real values.
void Scheme::defaultiesToNode(XNode *n) const
{
    if (!nOwner) {
        Logger::logFormatted<WARNING>("<<Scheme:nullptr>>");
        return;
    }
    if (!n) {
        Logger::logFormatted<WARNING>("<<Scheme:$, n == nullptr>>", nOwner->getType());
        return;
    }
    for (const Attr *a : attrs)
        n->setString(a->getName(), a->getDefault());
}

QString Scheme::pathIconSmall() const
{
    if (!nOwner) {
        Logger::logFormatted<WARNING>("Scheme::pathIconSmall, <<Scheme:nullptr>>");
        return QString();
    }
    return nOwner->getString(QStringLiteral("icon"), QString());
}

QString Scheme::pathIconBig() const
{
    // Without an owner the result is empty as in pathIconSmall, but no warning is logged.
    return nOwner ? nOwner->getString(QStringLiteral("iconBig"), QString()) : QString();
}

void Scheme::show(unsigned int indent) const
{
    // Has to come first, since the lines below read the type from the owner.
    if (!nOwner) {
        Logger::logFormatted<DEBUG>(indent, "<<Scheme:nullptr>>");
        return;
    }
    Logger::logFormatted<DEBUG>(indent, "<<Scheme:$>>", nOwner->getType());
    Logger::logFormatted<DEBUG>(indent + 4, "icon   :'$'", pathIconSmall());
    Logger::logFormatted<DEBUG>(indent + 4, "iconBig:'$'", pathIconBig());
    Logger::logFormatted<DEBUG>(indent + 4, "<Child> objects:$",
                                static_cast<unsigned int>(childs.size()));
    for (const Child *c : childs)
        Logger::logFormatted<DEBUG>(indent + 8, "child:$", c->toStringForQTreeView());
    Logger::logFormatted<DEBUG>(indent + 4, "<Attr> objects:$",
                                static_cast<unsigned int>(attrs.size()));
    for (const Attr *a : attrs)
        Logger::logFormatted<DEBUG>(indent + 8, "attr:$", a->toStringForQTreeView());
}

// Accepts the description in two places: as the root itself, for a document of its own, or as a
// direct child of the root. The result belongs to the tree.
XOrvaneTypes *XNode::getXOrvaneTypes()
{
    XNode *r = root();
    const char *hint = "Did you forget to add a proper 'XmlNodeCreator' instance ?";
    if (r->isType(typeXOrvaneTypes())) {
        // The tag alone does not suffice: a tree built without the matching creator holds a plain
        // XNode here, the cast gives null, and the hint is logged.
        if (auto *types = dynamic_cast<XOrvaneTypes *>(r))
            return types;
        Logger::logFormatted<WARNING>(
            "XNode::getXOrvaneTypes, we found <XOrvaneTypes> but its not the right C++ type.");
        Logger::logFormatted<WARNING>(hint);
        return nullptr;
    }
    XNode *found = r->query(typeXOrvaneTypes());
    if (!found) {
        Logger::logFormatted<WARNING>(
            "XNode::getXOrvaneTypes, we do not have <XOrvaneTypes> tag under root node !");
        return nullptr;
    }
    if (auto *types = dynamic_cast<XOrvaneTypes *>(found))
        return types;
    Logger::logFormatted<WARNING>(
        "XNode::getXOrvaneTypes, *we found /<XOrvaneTypes> but its not the right C++ type.");
    Logger::logFormatted<WARNING>(hint);
    return nullptr;
}

} // namespace orv
