// Path queries, the stored pointer, find-or-create and load-edit-save transactions.

#include <orv/XNode.h>

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/Tokenizer.h>
#include <orv/XTokenizer.h>

#include <cstdint>
#include <memory>

namespace orv {

namespace {

// Takes a segment such as "Row" or "Row@a" and returns the first matching child in document order,
// or null. With an "@" the split must give exactly two pieces, so "Row@a@b" is logged and matches
// nothing.
const XNode *query_by_oneToken(const XNode *parent, const QString &segment)
{
    QString type = segment;
    QString name;
    const bool withName = segment.contains(QLatin1Char('@'));
    if (withName) {
        Tokenizer toks(segment, QStringLiteral("@"), false);
        if (toks.size() != 2) {
            Logger::logFormatted<DEBUG>("query_by_oneToken - wrong token '$'", segment);
            return nullptr;
        }
        type = toks.tokenAt(0);
        name = toks.tokenAt(1);
    }
    for (const XNode *child : parent->children()) {
        // The name counts only when the segment held an "@"; a bare "Row" accepts the first child
        // of that type, named or not.
        if (child->isType(type) && (!withName || child->isName(name)))
            return child;
    }
    return nullptr;
}

const XNode *query_by_tokenizer(const XNode *start, const XTokenizer &toks, unsigned int first)
{
    const XNode *current = start;
    // The test of current ends the walk at the first step that finds nothing, so later segments do
    // not reach a null node and the caller gets null.
    for (unsigned int i = first; i < toks.size() && current; ++i) {
        const QString segment = toks.stringAt(i);
        if (segment == QLatin1String(".."))
            current = current->parent();
        else
            current = query_by_oneToken(current, segment);
    }
    return current;
}

// An empty path gives the node itself and "/" gives the root. A relative path walks from the node
// with segment 0; "/Config/Row@a" starts at the root with segment 1, so "Row@a" is the first one
// looked up.
const XNode *query_by_tokenizer_first_tok(const XNode *node, const QString &path)
{
    const XTokenizer toks(path, QStringLiteral("/"), false, false);
    const bool absolute = !path.isEmpty() && path.at(0) == QLatin1Char('/');
    if (toks.size() == 0)
        return absolute ? node->root() : node;
    if (!absolute)
        return query_by_tokenizer(node, toks, 0);
    // A lone segment such as "/Config" has nothing left to walk: the node itself is returned if it
    // answers to that segment, otherwise the root.
    if (toks.size() == 1)
        return node->isTypeName(toks.stringAt(0)) ? node : node->root();
    // The first segment of an absolute path names the root and is not tested.
    return query_by_tokenizer(node->root(), toks, 1);
}

} // namespace

const XNode *XNode::query(const QString &path) const
{
    return query_by_tokenizer_first_tok(this, path);
}

XNode *XNode::query(const QString &path)
{
    // The cast to const picks the other overload; without it this method would call itself without
    // end.
    return const_cast<XNode *>(static_cast<const XNode *>(this)->query(path));
}

// Collects the nodes from here up to the root, then writes them in reverse, for example
// "/Config/Row@a". Siblings alike in type and name share one path, which query() resolves to the
// first of them.
QString XNode::getQuery() const
{
    std::vector<const XNode *> way;
    for (const XNode *n = this; n; n = n->nParent)
        way.push_back(n);
    QString path;
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
        path += QLatin1Char('/') + (*it)->strType;
        if ((*it)->hasName())
            path += QLatin1Char('@') + (*it)->getName();
    }
    return path;
}

void *XNode::pointer() const
{
    // The address is kept as a number in an ordinary attribute, so the node does not own what it
    // points to. A missing attribute reads as 0 and so as null.
    return reinterpret_cast<void *>(static_cast<std::uintptr_t>(getULong(pointerKey(), 0)));
}

void XNode::set_pointer(void *p)
{
    if (!p)
        removeAttrib(pointerKey());
    else
        setULong(pointerKey(),
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
}

// Starts at the root whichever node it is called on, and keeps its own stack, so a deep tree does
// not use up the call stack.
void XNode::remove_all_pointer()
{
    std::vector<XNode *> pending {root()};
    while (!pending.empty()) {
        XNode *n = pending.back();
        pending.pop_back();
        n->removeAttrib(pointerKey());
        // Pushed in reverse so that the first child is popped next, which gives document order.
        pending.insert(pending.end(), n->nodes.rbegin(), n->nodes.rend());
    }
}

XNode *XNode::getCreateNode(const QString &type, const QString &name, const XmlNodeCreator *creator)
{
    // Compared as plain type and name: a "/" or "@" in them is no path syntax here, so a
    // section that exists is always found instead of being created again.
    for (XNode *child : nodes) {
        // An empty name accepts the first child of the type, whatever that child is called.
        if (child->strType == type && (name.isEmpty() || child->isName(name)))
            return child;
    }
    return createNode(type, name, creator);
}

// Parses the file, lets edit change the tree and saves only if edit returns true; on false the
// file stays untouched. The tree is freed on return, so edit must not keep pointers into it.
bool XNode::transact(const QFileInfo &file, const std::function<bool(XNode *)> &edit)
{
    Logger::logFormatted<DEBUG>("XNode::transact <$>", qt::toString(file));
    const QString path = file.absoluteFilePath();
    if (!edit) {
        Logger::logFormatted<ERROR>("XNode::transact, callback not set for file '$'", path);
        return false;
    }
    std::unique_ptr<XNode> root(parseFile(file));
    if (!root) {
        Logger::logFormatted<ERROR>("XNode::transact, couldn't parse file '$'", path);
        return false;
    }
    if (!edit(root.get())) {
        Logger::logFormatted<ERROR>("XNode::transact, failed for '$'", path);
        return false;
    }
    const bool saved = root->saveNodeToXml(file, QString());
    Logger::logFormatted<DEBUG>("XNode::~transact <$> successful:$", qt::toString(file), saved);
    return saved;
}

bool XNode::transact(const QString &path, const std::function<bool(XNode *)> &edit)
{
    return transact(QFileInfo(path), edit);
}

} // namespace orv
