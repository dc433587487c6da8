#pragma once

#include <orv/XAtomic.h>
#include <orv/XRecord.h>
#include <orv/base_export.h>

#include <QDir>
#include <QFileInfo>
#include <QStack>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QByteArray;

namespace orv {

class MD5;
class XMem;
class XNode;
class XOrvaneTypes;
class XStringStream;
struct XNode_Parse_Control;

// How moveWithinStack moves a child among its siblings.
enum class STACKING { UP = 0, DOWN = 1, TOP = 2, BOTTOM = 3 };

// Makes the node object for an element type; derived creators return their own node classes.
class ORV_BASE_EXPORT XmlNodeCreator
{
public:
    XmlNodeCreator() = default;
    virtual ~XmlNodeCreator();
    // A new node (owned by the caller) whose type is set to type.
    virtual XNode *create(const QString &type) const;
    virtual void show(unsigned int indent) const;
    virtual QString toString() const;
};

// Forward iterator over one node's direct children by position.
class ORV_BASE_EXPORT XNodeIterator
{
public:
    XNodeIterator(const XNode *node, int index)
        : index(index)
        , node(node)
    { }
    XNodeIterator(const XNodeIterator &) = default;
    XNodeIterator &operator=(const XNodeIterator &) = default;
    XNodeIterator &operator++()
    {
        ++index;
        return *this;
    }
    const XNode *operator*() const;
    bool operator!=(const XNodeIterator &other) const { return index != other.index; }

private:
    int index;
    const XNode *node;
};

// An XML element: an attribute record with a type (tag), a text, owned children and a parent.
// Walks over the tree are iterative, so the depth of a tree is limited by memory only.
class ORV_BASE_EXPORT XNode : public XRecord
{
public:
    static XAtomic<bool> atomicFlagDebug;
    static XAtomic<bool> atomicWriteFullEmptyTags;
    // The attribute under which a caller's pointer is kept; never written to a file.
    static const QString &pointerKey();

    XNode();
    ~XNode() override;
    XNode(const XNode &) = delete;
    XNode &operator=(const XNode &) = delete;

    void showContents(unsigned int indent, unsigned int level,
                      KeyValueFormatter format) const override;
    QString realTypeAsString() const override;
    // Forgets the children without destroying them; attributes and text stay.
    void clear() override;

    virtual void show_pure_console(unsigned int indent) const;
    virtual QString toStringForQTreeView() const;
    virtual bool checkDuplicateNames() const;
    virtual bool initializeContents();
    virtual XNode *createNode(const QString &type, const QString &name,
                              const XmlNodeCreator *creator);
    virtual XNode *getCreateNode(const QString &type, const QString &name,
                                 const XmlNodeCreator *creator);
    virtual bool parseCustomType(const QString &path, const XmlNodeCreator &creator);
    virtual XOrvaneTypes *getXOrvaneTypes();

    // Fields.
    const QString &getType() const { return strType; }
    void setType(const QString &type) { strType = type; }
    bool isType(const QString &type) const { return strType == type; }
    bool isSameType(const XNode *other) const { return other && other->strType == strType; }
    const QString &getText() const { return strText; }
    void setText(const QString &text) { strText = text; }
    bool hasText() const { return !strText.isEmpty(); }
    const QString &getFile() const { return strFile; }
    XNode *parent() { return nParent; }
    const XNode *parent() const { return nParent; }
    bool isRoot() const { return nParent == nullptr; }
    XNode *root();
    const XNode *root() const;
    unsigned int getDepth() const;
    std::vector<XNode *> &children() { return nodes; }
    const std::vector<XNode *> &children() const { return nodes; }
    unsigned int size() const { return static_cast<unsigned int>(nodes.size()); }
    unsigned int countChildren() const { return size(); }
    bool hasChildren() const { return !nodes.empty(); }
    unsigned int sizeRecursive(bool withSelf) const;
    XNode *nodeAt(unsigned int index);
    const XNode *nodeAt(unsigned int index) const;
    bool checkRangeWithinChildren(int index) const;
    int indexOf(const XNode *node) const;
    int indexOfParent() const;
    XNodeIterator begin() const { return XNodeIterator(this, 0); }
    XNodeIterator end() const { return XNodeIterator(this, static_cast<int>(size())); }

    // Editing. A pointer never sits twice in a child list.
    bool addNode(XNode *node, bool checkInside);
    void addNodes(const std::vector<XNode *> &list);
    void insertNodeAt(XNode *node, int index);
    void setNodeAt(XNode *node, int index);
    bool removeAt(int index, bool deleteNode);
    bool removeNode(const XNode *node, bool deleteNode);
    void removeNodes(const std::vector<XNode *> &list, bool deleteNode);
    void deleteChildren();
    bool swap(XNode *a, XNode *b);
    XNode *moveWithinStack(XNode *child, STACKING how);
    static XNode *createRoot(const QString &type, const QString &name,
                             const XmlNodeCreator *creator);
    // A parentless copy of the subtree, owned by the caller; siblings sharing type and name are
    // all copied.
    XNode *deepCopy(const XmlNodeCreator *creator) const;

    // Search and navigation.
    bool containsNode(const XNode *node) const;
    bool containsNodeRecursive(const XNode *node) const;
    bool hasChildWithName(const QString &name) const;
    bool containsNode_Name(const QString &name) const { return hasChildWithName(name); }
    bool containsNode_Type_Name(const QString &type, const QString &name) const;
    bool isTypeName(const QString &spec) const;
    bool isText(const QString &text) const;
    std::vector<XNode *> children_by_Type(const QString &type) const;
    std::vector<XNode *> getTypedChildren(const QString &type) const;
    unsigned int getCountTypedChildren(const QString &type) const;
    bool getChildrenAttribute(const QString &key, QStringList &values) const;
    XNode *nodeAfter(const XNode *child, bool sameType);
    const XNode *nodeAfter(const XNode *child, bool sameType) const;
    XNode *nodeBefore(const XNode *child, bool sameType);
    const XNode *nodeBefore(const XNode *child, bool sameType) const;
    QString getStringBottomUp(const QString &key, const QString &def) const;
    QStack<XNode *> getStackToRoot();
    void getNodePosition(QStack<int> &stack) const;
    XNode *nodeFromStackPos(QStack<int> &stack);
    // Walks the descendants depth first; false from visit skips that subtree and its later
    // siblings.
    void iterateTree(const std::function<bool(XNode *node, unsigned int depth)> &visit);
    bool getSetBool(const QString &key, bool def);

    // Identifiers ("NID"), unique among siblings.
    long long ID() const;
    bool hasID() const;
    bool isID(long long id) const;
    bool setID(long long id);
    XNode *nodeFromID(long long id) const;
    std::vector<XNode *> nodesFromIDs();
    unsigned int nodesFromIDs(std::vector<XNode *> &list) const;

    // Digest of texts, keys and values (not of types); finalised.
    MD5 getMD5(bool recursive) const;

    // Writer.
    static void appendToStream(XStringStream &s, const XNode &node, int indent);
    static QString saveNodeToString(const XNode &node, const QString &text);
    static void saveNodeToQByteArray(const XNode &node, QByteArray &bytes);
    static void saveNodeToXMem(const XNode &node, XMem &mem, unsigned int minSize);
    QString allAsString(unsigned int indent) const;
    // Writes a temporary file beside the target and renames it, so a failed save leaves the old
    // file whole; false when anything fails.
    bool saveNodeToXml(const QString &path, const QString &comment) const;
    bool saveNodeToXml(const QFileInfo &file, const QString &comment) const;
    QDir getDir() const;
    bool isResourceFile() const;
    void setFile(const QString &file);
    QString absolutePath(const QString &path) const;
    QString buildResourcePath(const QString &path) const;
    QString pathResource(const QString &key, const QString &defaultValue) const;
    void setPathResource(const QString &key, const QString &path, bool force);
    int childNumber() const;
    QString createUniqueName(const QString &baseName) const;

    // Reader. The caller owns the result; null on any failure.
    static XNode *parseFile(const QString &path, const XmlNodeCreator *creator = nullptr,
                            XNode_Parse_Control *control = nullptr);
    static XNode *parseFile(const QFileInfo &file, const XmlNodeCreator *creator = nullptr,
                            XNode_Parse_Control *control = nullptr);
    static XNode *parseString(const QString &text, const XmlNodeCreator *creator = nullptr);
    static XNode *parseQByteArray(const QByteArray &bytes, const XmlNodeCreator *creator = nullptr);
    static XNode *parseXMem(const XMem &mem, const XmlNodeCreator *creator = nullptr);
    static void moveAttributes(XNode *dest, XNode *src);
    static void moveChildren(XNode *dest, XNode *src);

    // Path queries: "type", "type@name", "..", joined by "/"; a leading "/" starts at the root.
    XNode *query(const QString &path);
    const XNode *query(const QString &path) const;
    QString getQuery() const;
    void *pointer() const;
    void set_pointer(void *p);
    void remove_all_pointer();

    // Loads the file, lets edit change the tree and saves it when edit returns true.
    static bool transact(const QFileInfo &file, const std::function<bool(XNode *root)> &edit);
    static bool transact(const QString &path, const std::function<bool(XNode *root)> &edit);

protected:
    static int _indexOf(const std::vector<XNode *> &list, const XNode *node);
    static bool _contains(const std::vector<XNode *> &list, const XNode *node);
    void _getMD5(MD5 &md5, bool recursive) const;

private:
    friend class OrvSaxParser;

    // Appends without the name test: copies and merges keep every child.
    void appendChild(XNode *node);
    static void copyContents(const XNode *src, XNode *dest, const XmlNodeCreator *creator);
    QString contentLine(const KeyValueFormatter *format) const;

    std::vector<XNode *> nodes;
    QString strType;
    XNode *nParent = nullptr;
    QString strText;
    QString strFile;
};

// The display text of a node in the painted XML tree view.
class ORV_BASE_EXPORT XNodeInfoCollector
{
public:
    XNodeInfoCollector() = default;
    virtual ~XNodeInfoCollector();
    virtual void collectXNodeContents();
    virtual QString toString() const = 0;
    virtual void setNode(const XNode *node) = 0;
};

class ORV_BASE_EXPORT XNodeInfoCollectorStandard : public XNodeInfoCollector
{
public:
    static XNodeInfoCollectorStandard collectorStandard;

    XNodeInfoCollectorStandard() = default;
    ~XNodeInfoCollectorStandard() override;
    QString toString() const override;
    void setNode(const XNode *n) override { node = n; }

private:
    const XNode *node = nullptr;
};

// Ends the process when node is null.
ORV_BASE_EXPORT void CHECK_NODE(const QString &text, const XNode *node, const QString &detail);

} // namespace orv
