/*
 * Holds an ordered tree of typed nodes with attributes and text, and edits, searches, copies,
 * hashes and prints it. A node owns its children through raw pointers in a vector, and each child
 * points back through nParent, so an edit has to keep both sides in step. Checked additions go
 * through addNode; appendChild links without checks, for callers that have done them or want none.
 * Walks over a whole subtree keep their own stack instead of recursing, so deep trees do not
 * exhaust the call stack. Printing runs through eachWithIndent, which hands each node to
 * contentLine.
 */
#include <orv/XNode.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace orv {

namespace {

const QString &keyNID()
{
    static const QString key = QStringLiteral("NID");
    return key;
}

// The text of one attribute in the print forms; a key ending in "64" holds base64 text.
QString shownValue(const QString &key, const QString &value)
{
    return key.endsWith(QLatin1String("64")) ? base64_decode(value) : value;
}

// Visits root and every node below it in document order, each with its indent: four blanks
// more per level.
template<typename Visit>
void eachWithIndent(const XNode *root, unsigned int indent, Visit visit)
{
    // Children are pushed last to first, so the first one is popped next. A root at indent 0 with
    // children A and B is visited as root 0, A 4, whatever lies below A from 8 on, then B 4.
    std::vector<std::pair<const XNode *, unsigned int>> pending {{root, indent}};
    while (!pending.empty()) {
        // The pair is copied out because pop_back destroys the entry it came from.
        const auto [n, ind] = pending.back();
        pending.pop_back();
        visit(*n, ind);
        const std::vector<XNode *> &below = n->children();
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            pending.emplace_back(*it, ind + 4);
    }
}

} // namespace

XAtomic<bool> XNode::atomicFlagDebug(false);
XAtomic<bool> XNode::atomicWriteFullEmptyTags(false);

// Attribute name that the parser drops when it reads a file.
const QString &XNode::pointerKey()
{
    static const QString key = QStringLiteral("_pointer");
    return key;
}

XmlNodeCreator::~XmlNodeCreator() = default;

// Plain factory used where a caller passes no creator; the caller owns the new node.
XNode *XmlNodeCreator::create(const QString &type) const
{
    XNode *n = new XNode();
    n->setType(type);
    return n;
}

void XmlNodeCreator::show(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, toString());
}

QString XmlNodeCreator::toString() const
{
    return QStringLiteral("XmlNodeCreator");
}

const XNode *XNodeIterator::operator*() const
{
    // A negative index turns into a huge unsigned value, which nodeAt rejects as out of range, so
    // it yields nullptr just as an index past the end does.
    return node ? node->nodeAt(static_cast<unsigned int>(index)) : nullptr;
}

XNode::XNode()
    : strType(QStringLiteral("XNode"))
{
    if (atomicFlagDebug)
        Logger::logFormatted<TEST>("XNode::XNode()");
}

// Deletes the whole subtree but does not touch the parent's list. A node that is still a child
// must be taken out of that list first, as removeAt does, or the parent would delete it again.
XNode::~XNode()
{
    if (atomicFlagDebug)
        Logger::logFormatted<TEST>("XNode::~XNode()");
    // The subtree is listed level by level and deleted from the far end: no destructor recurses,
    // and every node goes while its parent is still alive.
    std::vector<XNode *> all;
    all.swap(nodes);
    // The list grows while it is walked, so the size is read anew on each pass. With children A
    // and B, and C below A, it becomes A, B, C and is deleted as C, B, A.
    for (std::size_t i = 0; i < all.size(); ++i) {
        XNode *n = all[i];
        if (!n)
            continue;
        all.insert(all.end(), n->nodes.begin(), n->nodes.end());
        // Emptied so that the node's own destructor finds nothing left to delete; its children are
        // already in the list.
        n->nodes.clear();
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete *it;
}

QString XNode::realTypeAsString() const
{
    return QStringLiteral("XNode");
}

// Forgets the children without deleting them, so someone else must already own or have deleted
// them. deleteChildren is the call that frees them.
void XNode::clear()
{
    nodes.clear();
}

// Climbs nParent until there is none; a node without a parent is its own root.
XNode *XNode::root()
{
    XNode *n = this;
    while (n->nParent)
        n = n->nParent;
    return n;
}

const XNode *XNode::root() const
{
    const XNode *n = this;
    while (n->nParent)
        n = n->nParent;
    return n;
}

// Counts the ancestors: 0 for a root, 1 for its direct children.
unsigned int XNode::getDepth() const
{
    unsigned int depth = 0;
    for (const XNode *n = nParent; n; n = n->nParent)
        ++depth;
    return depth;
}

// Counts every descendant, not just direct children. Two children, one of them with a single
// child, give 3, or 4 with withSelf.
unsigned int XNode::sizeRecursive(bool withSelf) const
{
    unsigned int count = 0;
    std::vector<const XNode *> pending(nodes.begin(), nodes.end());
    while (!pending.empty()) {
        const XNode *n = pending.back();
        pending.pop_back();
        ++count;
        pending.insert(pending.end(), n->nodes.begin(), n->nodes.end());
    }
    return withSelf ? count + 1 : count;
}

XNode *XNode::nodeAt(unsigned int index)
{
    if (index >= nodes.size()) {
        Logger::logFormatted<DEBUG>("XNode::nodeAt, $ out of range 0-$", index, size());
        return nullptr;
    }
    return nodes[index];
}

const XNode *XNode::nodeAt(unsigned int index) const
{
    // The cast only shares the range check and its log line; the other overload changes nothing in
    // the node.
    return const_cast<XNode *>(this)->nodeAt(index);
}

bool XNode::checkRangeWithinChildren(int index) const
{
    // The sign is tested before the cast, since -1 as size_t would be a very large number.
    return index >= 0 && static_cast<std::size_t>(index) < nodes.size();
}

// Compares addresses, not contents, in a linear search; -1 means absent.
int XNode::_indexOf(const std::vector<XNode *> &list, const XNode *node)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == node)
            return static_cast<int>(i);
    }
    return -1;
}

bool XNode::_contains(const std::vector<XNode *> &list, const XNode *node)
{
    return _indexOf(list, node) >= 0;
}

int XNode::indexOf(const XNode *node) const
{
    return _indexOf(nodes, node);
}

// Gives -1 for a root, and also when the parent's list no longer holds this node.
int XNode::indexOfParent() const
{
    return nParent ? nParent->indexOf(this) : -1;
}

// Links both directions without testing for null, duplicates or name clashes. The node is not
// taken out of an earlier parent's list; a caller that moves children must empty that list itself,
// as moveChildren does.
void XNode::appendChild(XNode *node)
{
    nodes.push_back(node);
    node->nParent = this;
}

// On true this node owns the child; on false nothing was linked and the caller still owns it,
// which is why createNode deletes a refused node.
bool XNode::addNode(XNode *node, bool)
{
    if (!node)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("node == NULL"));
    // Names are unique per type, so two types may share a name under one parent. Nodes without a
    // name skip this test.
    if (node->hasName() && containsNode_Type_Name(node->strType, node->getName())) {
        Logger::logFormatted<ERROR>("XNode::addNode, nodes name must be unique, name is '$'",
                                    node->getName());
        return false;
    }
    // The membership test always runs: a pointer listed twice would be deleted twice.
    if (containsNode(node)) {
        Logger::logFormatted<ERROR>("XNode::addNode, node already inside container !");
        return false;
    }
    appendChild(node);
    return true;
}

// A refused node is only logged. It stays with the caller, and the rest of the list is still
// added.
void XNode::addNodes(const std::vector<XNode *> &list)
{
    for (XNode *n : list)
        addNode(n, true);
}

// Inserts before the child now at index, so index must name an existing child: with three children
// 0 to 2 are accepted, and an empty node accepts none. Type and name are not compared here, unlike
// in addNode.
void XNode::insertNodeAt(XNode *node, int index)
{
    if (!node) {
        Logger::logFormatted<ERROR>("XNode::insertNodeAt - node == nullptr");
        return;
    }
    if (!checkRangeWithinChildren(index)) {
        // The size is made signed before 1 is subtracted, so an empty node reports -1 as the limit
        // and not a wrapped unsigned value.
        Logger::logFormatted<ERROR>(
            "XNode::insertNodeAt - index:$ not valid - must be >= 0 && <= $", index,
            static_cast<long long>(nodes.size()) - 1);
        return;
    }
    if (containsNode(node)) {
        Logger::logFormatted<ERROR>("XNode::insertNodeAt - node already inside !");
        return;
    }
    nodes.insert(nodes.begin() + index, node);
    node->nParent = this;
}

// Replaces the pointer at index. The node that stood there is neither deleted nor unlinked, so the
// caller must hold on to it.
void XNode::setNodeAt(XNode *node, int index)
{
    if (!node) {
        Logger::logFormatted<ERROR>("XNode::setNodeAt - node == nullptr");
        return;
    }
    if (!checkRangeWithinChildren(index)) {
        Logger::logFormatted<ERROR>("XNode::setNodeAt - index:$ not valid - must be >= 0 && <= $",
                                    index, static_cast<long long>(nodes.size()) - 1);
        return;
    }
    const int present = indexOf(node);
    // Putting a node back at its own index is allowed; at another index it would be listed twice
    // and deleted twice.
    if (present >= 0 && present != index) {
        Logger::logFormatted<ERROR>("XNode::setNodeAt - node already inside !");
        return;
    }
    nodes[static_cast<std::size_t>(index)] = node;
    node->nParent = this;
}

// With deleteNode false the removed node passes to the caller, and its nParent is left as it was.
bool XNode::removeAt(int index, bool deleteNode)
{
    if (!checkRangeWithinChildren(index)) {
        Logger::logFormatted<ERROR>("XNode::removeAt, index:$ out of range 0-$", index,
                                    static_cast<long long>(nodes.size()) - 1);
        return false;
    }
    XNode *n = nodes[static_cast<std::size_t>(index)];
    // Erased before the delete, so the list does not hold a dangling pointer while the destructor
    // runs.
    nodes.erase(nodes.begin() + index);
    if (deleteNode)
        delete n;
    return true;
}

bool XNode::removeNode(const XNode *node, bool deleteNode)
{
    if (!node)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("node == NULL"));
    const int i = indexOf(node);
    if (i < 0)
        return false;
    return removeAt(i, deleteNode);
}

// Null entries and nodes that are not children are logged and skipped. The list must not be this
// node's own vector, because erasing from it would invalidate the loop.
void XNode::removeNodes(const std::vector<XNode *> &list, bool deleteNode)
{
    for (XNode *n : list) {
        if (!n) {
            Logger::logFormatted<WARNING>("XNode::removeNodes - n == nullptr");
            continue;
        }
        // Looked up again for each node, since every erase shifts the positions behind it.
        const int i = indexOf(n);
        if (i < 0) {
            Logger::logFormatted<WARNING>("XNode::removeNodes - does not contain node");
            continue;
        }
        nodes.erase(nodes.begin() + i);
        if (deleteNode)
            delete n;
    }
}

void XNode::deleteChildren()
{
    std::vector<XNode *> old;
    // The node already counts as childless while the old children are being destroyed.
    old.swap(nodes);
    for (XNode *n : old)
        delete n;
    clear();
}

// Both must be direct children; otherwise nothing changes and the result is false.
bool XNode::swap(XNode *a, XNode *b)
{
    const int ia = indexOf(a);
    const int ib = indexOf(b);
    if (ia < 0 || ib < 0)
        return false;
    std::swap(nodes[static_cast<std::size_t>(ia)], nodes[static_cast<std::size_t>(ib)]);
    return true;
}

// Index 0 is the top. UP and DOWN return the neighbour that changed places, while TOP and BOTTOM
// return nullptr even though they moved the child, so nullptr does not mean that nothing happened.
// From A, B, C, moving B UP gives B, A, C and returns A.
XNode *XNode::moveWithinStack(XNode *child, STACKING how)
{
    if (nodes.size() < 2)
        return nullptr;
    if (!child)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nChild == NULL"));
    const int pos = indexOf(child);
    if (pos < 0)
        return nullptr;
    switch (how) {
    case STACKING::UP:
    case STACKING::DOWN: {
        const int target = how == STACKING::UP ? pos - 1 : pos + 1;
        // The first child cannot go UP (target -1) nor the last one DOWN (target equal to the
        // size).
        if (!checkRangeWithinChildren(target))
            return nullptr;
        XNode *other = nodes[static_cast<std::size_t>(target)];
        std::swap(nodes[static_cast<std::size_t>(pos)], nodes[static_cast<std::size_t>(target)]);
        child->nParent = this;
        other->nParent = this;
        return other;
    }
    case STACKING::TOP:
        // Erasing first keeps pos valid; inserting at the front would shift the child one place
        // back.
        nodes.erase(nodes.begin() + pos);
        nodes.insert(nodes.begin(), child);
        return nullptr;
    case STACKING::BOTTOM:
        nodes.erase(nodes.begin() + pos);
        appendChild(child);
        return nullptr;
    }
    return nullptr;
}

// Creates a child and links it, returning nullptr when the type is empty or the pair of type and
// name is taken. The returned node belongs to this one.
XNode *XNode::createNode(const QString &type, const QString &name, const XmlNodeCreator *creator)
{
    if (type.isEmpty()) {
        Logger::logFormatted<DEBUG>("XNode::createNode - type == '' not allowed, return nullptr");
        return nullptr;
    }
    // Tested up front so that the creator is not called for a node that would be refused anyway;
    // addNode still makes its own checks.
    if (containsNode_Type_Name(type, name)) {
        Logger::logFormatted<DEBUG>("XNode::createNode - name must be unique, return nullptr");
        return nullptr;
    }
    XNode *n = createRoot(type, name, creator);
    if (!addNode(n, false)) {
        delete n;
        return nullptr;
    }
    return n;
}

XNode *XNode::createRoot(const QString &type, const QString &name, const XmlNodeCreator *creator)
{
    XNode *n = creator ? creator->create(type) : new XNode();
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    // Set here in any case: the plain constructor leaves the type at "XNode", and a creator may
    // not have set it.
    n->setType(type);
    if (!name.isEmpty())
        n->setName(name);
    return n;
}

// Adds the contents of src to dest: children already in dest stay, and its text is replaced only
// if src has some. Unlike deepCopy it demands a creator.
void XNode::copyContents(const XNode *src, XNode *dest, const XmlNodeCreator *creator)
{
    if (!src)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nSrc == NULL"));
    if (!dest)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nDest == NULL"));
    if (!creator)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nodeCreator == NULL"));
    std::vector<std::pair<const XNode *, XNode *>> pending {{src, dest}};
    while (!pending.empty()) {
        const auto [s, d] = pending.back();
        pending.pop_back();
        s->copyAttributesTo(d);
        if (s->hasText())
            d->setText(s->strText);
        // Marks where this node's children start on the stack, so only they are reversed. Children
        // c1, c2 are pushed in that order and flipped to c2, c1, which makes c1 the next one
        // popped.
        const std::size_t first = pending.size();
        for (const XNode *c : s->nodes) {
            XNode *copy = creator->create(c->strType);
            if (!copy)
                nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nDest == NULL"));
            copy->setType(c->strType);
            // Linked before it is filled, so dest owns every copy from the moment it exists.
            d->appendChild(copy);
            pending.emplace_back(c, copy);
        }
        // Children are filled in document order.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
}

// The caller owns the copy, which has no parent even if this node has one.
XNode *XNode::deepCopy(const XmlNodeCreator *creator) const
{
    const XmlNodeCreator plain;
    const XmlNodeCreator *c = creator ? creator : &plain;
    XNode *top = c->create(strType);
    if (!top)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nDest == NULL"));
    top->setType(strType);
    copyContents(this, top, c);
    // The file name is carried over for the top node only; copyContents leaves it out for the
    // nodes below.
    top->strFile = strFile;
    return top;
}

bool XNode::containsNode(const XNode *node) const
{
    return _contains(nodes, node);
}

// Searches the descendants only; asked for this node itself, it answers false.
bool XNode::containsNodeRecursive(const XNode *node) const
{
    std::vector<const XNode *> pending(nodes.begin(), nodes.end());
    while (!pending.empty()) {
        const XNode *n = pending.back();
        pending.pop_back();
        if (n == node)
            return true;
        pending.insert(pending.end(), n->nodes.begin(), n->nodes.end());
    }
    return false;
}

bool XNode::hasChildWithName(const QString &name) const
{
    for (const XNode *n : nodes) {
        if (n->isName(name))
            return true;
    }
    return false;
}

bool XNode::containsNode_Type_Name(const QString &type, const QString &name) const
{
    for (const XNode *n : nodes) {
        if (n->strType == type && n->isName(name))
            return true;
    }
    return false;
}

// Takes a bare type or the form type@name: "item@a" matches a node of type item named a. A spec
// with an @ that does not split into two parts never matches.
bool XNode::isTypeName(const QString &spec) const
{
    if (!spec.contains(QLatin1Char('@')))
        return strType == spec;
    Tokenizer toks(spec, QStringLiteral("@"), false);
    if (toks.size() != 2) {
        Logger::logFormatted<DEBUG>("XNode::isTypeName, toks.size() != 2");
        return false;
    }
    return strType == toks.tokenAt(0) && isName(toks.tokenAt(1));
}

// An empty text on either side never matches. Without a line feed in the argument the comparison
// is exact; with one, only this node's text is normalised, so the argument must already be in that
// form.
bool XNode::isText(const QString &text) const
{
    if (strText.isEmpty() || text.isEmpty())
        return false;
    if (!text.contains(QLatin1Char('\n')))
        return strText == text;
    QString normal;
    normal.reserve(strText.size());
    bool afterLineFeed = false;
    for (const QChar c : strText) {
        if (c == QLatin1Char('\r'))
            continue;
        // The flag stays set while blanks are skipped, so indentation and blank lines after a line
        // feed vanish together. "a", CR, LF, two blanks, "b" becomes "a", LF, "b".
        if (afterLineFeed && c.isSpace())
            continue;
        afterLineFeed = c == QLatin1Char('\n');
        normal.append(c);
    }
    return normal == text;
}

// The pointers still belong to this node; the vector is only a selection in child order.
std::vector<XNode *> XNode::children_by_Type(const QString &type) const
{
    std::vector<XNode *> result;
    for (XNode *n : nodes) {
        if (n->strType == type)
            result.push_back(n);
    }
    return result;
}

std::vector<XNode *> XNode::getTypedChildren(const QString &type) const
{
    return children_by_Type(type);
}

unsigned int XNode::getCountTypedChildren(const QString &type) const
{
    unsigned int count = 0;
    for (const XNode *n : nodes) {
        if (n->strType == type)
            ++count;
    }
    return count;
}

// Appends to values without clearing it. Children lacking the key are skipped, so positions in the
// list need not match child positions.
bool XNode::getChildrenAttribute(const QString &key, QStringList &values) const
{
    bool any = false;
    for (const XNode *n : nodes) {
        if (n->hasAttribute(key)) {
            values.append(n->getString(key, QString()));
            any = true;
        }
    }
    return any;
}

// Returns the next sibling, or with sameType the next one of the child's type; nullptr if there is
// none or child is not in this node.
const XNode *XNode::nodeAfter(const XNode *child, bool sameType) const
{
    if (!child)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nChild == NULL"));
    const int pos = indexOf(child);
    if (pos < 0)
        return nullptr;
    for (std::size_t i = static_cast<std::size_t>(pos) + 1; i < nodes.size(); ++i) {
        if (!sameType || nodes[i]->strType == child->strType)
            return nodes[i];
    }
    return nullptr;
}

XNode *XNode::nodeAfter(const XNode *child, bool sameType)
{
    // The cast to const selects the other overload; without it this method would call itself
    // without end.
    return const_cast<XNode *>(static_cast<const XNode *>(this)->nodeAfter(child, sameType));
}

const XNode *XNode::nodeBefore(const XNode *child, bool sameType) const
{
    if (!child)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nChild == NULL"));
    const int pos = indexOf(child);
    // For a node that is not a child pos is -1, so the loop starts at -2 and does not run, giving
    // nullptr without a separate test.
    for (int i = pos - 1; i >= 0; --i) {
        const XNode *n = nodes[static_cast<std::size_t>(i)];
        if (!sameType || n->strType == child->strType)
            return n;
    }
    return nullptr;
}

XNode *XNode::nodeBefore(const XNode *child, bool sameType)
{
    return const_cast<XNode *>(static_cast<const XNode *>(this)->nodeBefore(child, sameType));
}

// The nearest node that has the key wins, starting with this one; def is used when no ancestor has
// it either.
QString XNode::getStringBottomUp(const QString &key, const QString &def) const
{
    for (const XNode *n = this; n; n = n->nParent) {
        if (n->hasAttribute(key))
            return n->getString(key, def);
    }
    return def;
}

// This node lies at the bottom of the stack and the root on top.
QStack<XNode *> XNode::getStackToRoot()
{
    QStack<XNode *> stack;
    for (XNode *n = this; n; n = n->nParent)
        stack.push(n);
    return stack;
}

// Records the path as child indexes, the deepest pushed first. For child 2 of the root's child 0
// it pushes 2, then 0, so that nodeFromStackPos pops 0 first. A root gives an empty stack.
void XNode::getNodePosition(QStack<int> &stack) const
{
    stack.clear();
    for (const XNode *n = this; n->nParent; n = n->nParent)
        stack.push(n->nParent->indexOf(n));
}

// Retraces a path from getNodePosition and should be called on the same root. The stack is used up
// on the way; an empty one returns this node, and an index that no longer fits returns nullptr.
XNode *XNode::nodeFromStackPos(QStack<int> &stack)
{
    XNode *n = this;
    while (!stack.isEmpty()) {
        const int pos = stack.pop();
        if (!n->checkRangeWithinChildren(pos))
            return nullptr;
        n = n->nodes[static_cast<std::size_t>(pos)];
    }
    return n;
}

// Calls visit for every descendant in document order, not for this node itself; direct children
// get depth 0. As each level copies the callable, state it holds by value is passed down but does
// not come back up.
void XNode::iterateTree(const std::function<bool(XNode *, unsigned int)> &visit)
{
    // One frame per open level; each level walks with its own copy of the callable.
    struct Frame
    {
        XNode *node;
        std::size_t next;
        std::function<bool(XNode *, unsigned int)> fn;
    };
    std::vector<Frame> frames;
    frames.push_back({this, 0, visit});
    while (!frames.empty()) {
        Frame &f = frames.back();
        if (f.next >= f.node->nodes.size()) {
            frames.pop_back();
            continue;
        }
        XNode *child = f.node->nodes[f.next++];
        const unsigned int depth = static_cast<unsigned int>(frames.size() - 1);
        // False ends the whole level: neither what lies below this child nor its later siblings
        // are visited, and the walk goes on one level up. The child is not touched again after
        // that.
        if (!f.fn(child, depth)) {
            frames.pop_back();
            continue;
        }
        // Copied before the push, which may reallocate the frames and leave f dangling.
        std::function<bool(XNode *, unsigned int)> copy = f.fn;
        frames.push_back({child, 0, std::move(copy)});
    }
}

// Reading a missing key also writes it, so the call can change the node; def plays no part once
// the attribute exists.
bool XNode::getSetBool(const QString &key, bool def)
{
    if (hasAttribute(key))
        return isBool(key, false);
    setBool(key, def);
    return def;
}

long long XNode::ID() const
{
    return getLong(keyNID(), -1);
}

bool XNode::hasID() const
{
    return hasAttribute(keyNID());
}

bool XNode::isID(long long id) const
{
    // hasID comes first because ID gives -1 for a missing attribute, and isID(-1) would otherwise
    // match nodes without any ID.
    return hasID() && ID() == id;
}

// IDs are unique among siblings only, and a node without a parent takes any value. Setting the ID
// a node already has succeeds, since the node itself is left out of the comparison.
bool XNode::setID(long long id)
{
    if (nParent) {
        for (const XNode *sibling : nParent->nodes) {
            if (sibling != this && sibling->isID(id)) {
                Logger::logFormatted<WARNING>("XNode::setID, id:$ already present !", id);
                return false;
            }
        }
    }
    setLong(keyNID(), id);
    return true;
}

// Looks at direct children only and returns the first match.
XNode *XNode::nodeFromID(long long id) const
{
    for (XNode *n : nodes) {
        if (n->isID(id))
            return n;
    }
    return nullptr;
}

std::vector<XNode *> XNode::nodesFromIDs()
{
    std::vector<XNode *> result;
    nodesFromIDs(result);
    return result;
}

// Appends to list and returns how many were added, which differs from its size if it was not
// empty.
unsigned int XNode::nodesFromIDs(std::vector<XNode *> &list) const
{
    unsigned int count = 0;
    for (XNode *n : nodes) {
        if (n->hasID()) {
            list.push_back(n);
            ++count;
        }
    }
    return count;
}

// True means that a duplicate was found. Each open level has its own set of seen keys, so item@a
// may occur once under every parent, but twice under one parent ends the walk.
bool XNode::checkDuplicateNames() const
{
    if (nodes.empty())
        return false;
    // The same order as a walk that checks each child's key, then descends into it.
    struct Frame
    {
        const XNode *node;
        std::size_t next;
        QSet<QString> seen;
    };
    std::vector<Frame> frames;
    frames.push_back({this, 0, {}});
    while (!frames.empty()) {
        Frame &f = frames.back();
        if (f.next >= f.node->nodes.size()) {
            frames.pop_back();
            continue;
        }
        // Taken out of the frame now, because the push below may move the frames and invalidate f.
        const XNode *child = f.node->nodes[f.next++];
        if (child->hasName()) {
            const QString key = child->strType + QLatin1Char('@') + child->getName();
            if (f.seen.contains(key)) {
                Logger::logFormatted<WARNING>("XNode::checkDuplicateNames - '$' already exists !",
                                              key);
                return true;
            }
            f.seen.insert(key);
        }
        if (child->hasChildren())
            frames.push_back({child, 0, {}});
    }
    return false;
}

bool XNode::initializeContents()
{
    // Nothing of its own to initialise; the walk only has to reach every node.
    return true;
}

// Feeds the text first, then each key and value; the node type does not enter the hash.
void XNode::_getMD5(MD5 &md5, bool recursive) const
{
    std::vector<const XNode *> pending {this};
    while (!pending.empty()) {
        const XNode *n = pending.back();
        pending.pop_back();
        if (!n->strText.isEmpty())
            md5.updateString(n->strText);
        for (const auto &kv : n->getAttributes()) {
            md5.updateString(kv.first);
            md5.updateString(kv.second);
        }
        // Pushed in reverse so that nodes are hashed in document order; another order would give
        // another digest for the same tree.
        if (recursive)
            pending.insert(pending.end(), n->nodes.rbegin(), n->nodes.rend());
    }
}

MD5 XNode::getMD5(bool recursive) const
{
    MD5 md5;
    _getMD5(md5, recursive);
    md5.finalize();
    return md5;
}

// Builds one line such as <item> [2] {a: '1', b: 'x'} "text", where the bracket shows the number
// of direct children.
QString XNode::contentLine(const KeyValueFormatter *format) const
{
    XStringStream out;
    out << "<" << strType << ">";
    out.appendF(" [$]", size());
    if (hasAttributes()) {
        out << " {";
        bool first = true;
        for (const auto &kv : getAttributes()) {
            if (!first)
                out << ", ";
            first = false;
            // Keys ending in "64" bypass the formatter so their decoded text is shown. A null
            // pointer or an empty formatter falls back to the plain form, as an empty one cannot
            // be called.
            if (kv.first.endsWith(QLatin1String("64")) || !format || !*format)
                out << kv.first << ": '" << shownValue(kv.first, kv.second) << "'";
            else
                out << (*format)(kv.first, kv.second);
        }
        out << "}";
    }
    if (!strText.isEmpty())
        out << " \"" << strText << "\"";
    return out.toString();
}

void XNode::showContents(unsigned int indent, unsigned int level, KeyValueFormatter format) const
{
    eachWithIndent(this, indent, [&](const XNode &n, unsigned int ind) {
        Logger::logFormatted(level, ind, "$", n.contentLine(&format));
    });
}

void XNode::show_pure_console(unsigned int indent) const
{
    eachWithIndent(this, indent, [](const XNode &n, unsigned int ind) {
        Logger::printToCout(createSpace(ind) + n.contentLine(nullptr));
    });
}

// Shorter form than contentLine: no child count, attribute values as stored without decoding, and
// the text trimmed, for example item, a='1', {text}.
QString XNode::toStringForQTreeView() const
{
    XStringStream out;
    out << strType;
    if (hasAttributes()) {
        out << ", ";
        bool first = true;
        for (const auto &kv : getAttributes()) {
            if (!first)
                out << ", ";
            first = false;
            out << kv.first << "='" << kv.second << "'";
        }
    }
    if (!strText.isEmpty())
        out.appendF(", {$}", strText.trimmed());
    return out.toString();
}

XNodeInfoCollector::~XNodeInfoCollector() = default;

void XNodeInfoCollector::collectXNodeContents() { }

XNodeInfoCollectorStandard XNodeInfoCollectorStandard::collectorStandard;

XNodeInfoCollectorStandard::~XNodeInfoCollectorStandard() = default;

QString XNodeInfoCollectorStandard::toString() const
{
    return node ? node->toStringForQTreeView() : QString();
}

// Returns only for a non-null node; otherwise the process ends with exit code 1, so code after the
// call may use the pointer.
void CHECK_NODE(const QString &, const XNode *node, const QString &)
{
    if (node)
        return;
    Logger::quit();
    xSleep(200);
    std::exit(1);
}

} // namespace orv
