/*
 * Renders trees, arrays and values as readable text in three ways: the show methods log at debug
 * level, the toStream methods write the same layout into a string stream, and the toString methods
 * return one line. For the first two, treeView sorts the entries by kind, heading prints the
 * simple values inline, and subtrees and arrays follow with four more blanks per level. Links are
 * followed in the logged form alone, where a stack per thread holds the trees now being shown and
 * ends cycles. The streamed form descends through subtrees and tree arrays and needs no such
 * stack.
 */
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <algorithm>

namespace orv {

namespace {

QString blanks(unsigned int n)
{
    return QString(int(n), QLatin1Char(' '));
}

// The trees being shown on this thread, so that links back into them end the descent.
std::vector<const XObject *> &showing()
{
    thread_local std::vector<const XObject *> stack;
    return stack;
}

// Puts an object on the stack for the length of a C++ scope, so the stack is balanced on early
// exits and exceptions too. Use it as a local variable: the destructor removes the last entry
// without looking at which one it is.
struct ShowScope
{
    explicit ShowScope(const XObject *o) { showing().push_back(o); }
    ~ShowScope() { showing().pop_back(); }
};

bool beingShown(const XObject *o)
{
    const auto &s = showing();
    return std::find(s.begin(), s.end(), o) != s.end();
}

// Follows a link unless its target is gone or already open further up. If A links to B and B links
// back to A, the output is A, then B, and the link back prints nothing. Only the current path
// counts: a tree linked twice from A is shown twice, since its scope has ended before the second
// link.
void showTarget(const XLink &link, const XTypeSupporter &types, unsigned int indent,
                const QString &name, long long index)
{
    const XObject *target = link.liveObject();
    if (target && !beingShown(target))
        target->show(types, indent, name, true, index);
}

// Joins the simple values as {key:type, text} with a comma between entries. The separator test
// works because each entry adds at least its braces, so s is empty only before the first one.
QString valuesText(const XTree_View &view, const XTypeSupporter &types)
{
    QString s;
    for (const auto &[key, value] : view.values) {
        if (!s.isEmpty())
            s += QStringLiteral(", ");
        s += QLatin1Char('{') + *key + QLatin1Char(':') + value->toStringExtended(types)
            + QLatin1Char('}');
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------- XObject

void XObject::show(const XTypeSupporter &, unsigned int indent, const QString &, bool,
                   long long) const
{
    Logger::logFormatted<DEBUG>(indent, str_XObject);
}

void XObject::toStream(XStringStream &out, const XTypeSupporter &, unsigned int indent,
                       const QString &, bool, long long) const
{
    out << blanks(indent) << str_XObject << '\n';
}

// ---------------------------------------------------------------- XTree

XTree_View XTree::treeView() const
{
    // The view holds pointers to the keys and values inside map, so it is valid only as long as
    // the map isn't changed. Each entry lands in exactly one list, in map order, and whatever is
    // neither tree, array nor link counts as a value.
    XTree_View view;
    for (const auto &[key, value] : map) {
        const XTree_View::Entry e(&key, &value);
        if (value.isTree())
            view.trees.push_back(e);
        else if (value.isArray())
            view.arrays.push_back(e);
        else if (value.isLink())
            view.links.push_back(e);
        else
            view.values.push_back(e);
    }
    return view;
}

// Builds the first line of a tree. With name "cfg" and index 3 it starts "cfg [003] + ", or "cfg
// [003] -> " when reached by a link, followed by the type name and the values without a blank
// between them. A negative index means the tree is not an array element. Derived types get
// "(XTree)" appended.
QString XTree::heading(const XTypeSupporter &types, const QString &name, bool asLink,
                       long long index) const
{
    QString s;
    if (!name.isEmpty())
        s += name + QLatin1Char(' ');
    if (index >= 0)
        s += prf("[%03lld] ", index);
    s += asLink ? QStringLiteral("->") : QStringLiteral("+");
    s += QLatin1Char(' ') + getTypeAsString();
    if (getTypeAsString() != str_XTree)
        s += QStringLiteral("(XTree)");
    return s + valuesText(treeView(), types);
}

void XTree::show(const XTypeSupporter &types, unsigned int indent, const QString &name, bool asLink,
                 long long index) const
{
    // Has to stand before the links are followed, so that a link from anywhere below back to this
    // tree is recognised.
    ShowScope scope(this);
    Logger::logFormatted<DEBUG>(indent, heading(types, name, asLink, index));
    const XTree_View view = treeView();
    for (const auto &[key, value] : view.trees)
        if (const XTree *sub = value->treePayload())
            sub->show(types, indent + 4, *key, false, -1);
    for (const auto &[key, value] : view.links)
        if (const XLink *link = value->linkPayload())
            showTarget(*link, types, indent + 4, *key, -1);
    for (const auto &[key, value] : view.arrays) {
        const XTreeArray *a = value->arrayPayload();
        if (!a)
            continue;
        // Tree types are tested first, because their elements are shown as trees of their own;
        // other arrays except link arrays become one line of text.
        if (types.isTreeType(a->type())) {
            a->showTrees(indent + 4, *key, a->size(), types);
        } else if (!a->isCategoryLink()) {
            a->showExtended(indent + 4, *key, types);
        } else {
            Logger::logFormatted<DEBUG>(indent + 4, "$ [$] XLinks =>>>", *key, a->size());
            // Targets are shown under the key of the array with their position as index. Elements
            // without a link are skipped but still count, so the printed index is the real one.
            for (unsigned long long i = 0; i < a->size(); ++i)
                if (const XLink *link = a->getPointerAt<XLink>(i))
                    showTarget(*link, types, indent + 8, *key, static_cast<long long>(i));
        }
    }
}

// Same layout as show, but links are not followed: single links don't appear at all, and a link
// array gives one line with its size. A change to the layout of show has to be repeated here.
void XTree::toStream(XStringStream &out, const XTypeSupporter &types, unsigned int indent,
                     const QString &name, bool asLink, long long index) const
{
    out << blanks(indent) << heading(types, name, asLink, index) << '\n';
    const XTree_View view = treeView();
    for (const auto &[key, value] : view.trees)
        if (const XTree *sub = value->treePayload())
            sub->toStream(out, types, indent + 4, *key, false, -1);
    for (const auto &[key, value] : view.arrays) {
        const XTreeArray *a = value->arrayPayload();
        if (!a)
            continue;
        if (types.isTreeType(a->type()))
            a->toStreamTrees(out, indent + 4, *key, a->size(), types);
        else if (!a->isCategoryLink())
            a->toStream_Extended(out, indent + 4, *key, types);
        else
            out << blanks(indent + 4) << xprintF("$ [$] XLinks =>>>\n", *key, a->size());
    }
}

// One line without descent: two subtrees and one value a give the type name, then "(SubTrees:2),
// {a:...}". Arrays and links are not mentioned.
QString XTree::toString(const XTypeSupporter &types) const
{
    QString s = getTypeAsString();
    if (s != str_XTree)
        s += QStringLiteral("(XTree)");
    const XTree_View view = treeView();
    if (!view.trees.empty())
        s += xprintF("(SubTrees:$)", view.trees.size());
    if (!view.values.empty())
        s += QStringLiteral(", ") + valuesText(view, types);
    return s;
}

QString XTree::toStringExtended(const XTypeSupporter &types) const
{
    QString s;
    for (const auto &[key, value] : map) {
        // A subtree is cut to its toString line, which merely counts its own subtrees, so the text
        // stays one level deep. That line uses basicTypes() and not the registry passed in.
        const XTree *sub = types.isTreeType(value.getType()) ? value.treePayload() : nullptr;
        const QString text =
            sub ? sub->toString(XTypeSupporter::basicTypes()) : value.toStringExtended(types);
        s += QLatin1Char('{') + key + QStringLiteral(": '") + text + QStringLiteral("'} ");
    }
    return s;
}

void XTree::showLinks(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>("XTree::get_by_type <$> recursive:$, includeArrayElements:$",
                                XLink::str_XLink, true, true);
    // The two flags ask for links in nested trees and for those inside arrays as well.
    const std::vector<XLink *> links = get_by_type<XLink>(true, true);
    Logger::logFormatted<DEBUG>(
        "XTree::get_by_type <$> recursive:$, includeArrayElements:$, Objects:$", XLink::str_XLink,
        true, true, links.size());
    Logger::logFormatted<DEBUG>(indent, "XTree::showLinks, link's:$", links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        // A link without a live target is listed too, with its position, so the numbering matches
        // the count logged above.
        const XObject *target = links[i]->liveObject();
        if (!target)
            Logger::logFormatted<DEBUG>(indent + 4, "XTree::showLinks, ln[$], object() == nullptr!",
                                        i);
        else
            Logger::logFormatted<DEBUG>(indent + 4, "XTree::showLinks, ln[$], path: '$'", i,
                                        target->path());
    }
}

// ---------------------------------------------------------------- XTreeArray

void XTreeArray::show(const XTypeSupporter &, unsigned int, const QString &, bool, long long) const
{
    Logger::logFormatted<DEBUG>("XTreeArray, type:<$>, size:$", elementType, count);
}

void XTreeArray::showExtended(unsigned int indent, const QString &name,
                              const XTypeSupporter &types) const
{
    Logger::logFormatted<DEBUG>(
        indent,
        xprintF("$: $ [$], ", name, elementType, format1000(static_cast<long long>(count)))
            + types.toString(*this));
}

void XTreeArray::showExtended(unsigned int indent, const XTypeSupporter &types) const
{
    Logger::logFormatted<DEBUG>(
        indent,
        xprintF("$ [$], ", elementType, format1000(static_cast<long long>(count)))
            + types.toString(*this));
}

// The heading states the full count even if n is smaller: with n = 2 and five elements it says 5
// and shows trees 0 and 1. An n beyond the end is harmless, as the loop also stops at the number
// of pointers.
void XTreeArray::showTrees(unsigned int indent, const QString &name, unsigned long long n,
                           const XTypeSupporter &types) const
{
    Logger::logFormatted<DEBUG>(indent, "$: array of $ [$]", name, elementType,
                                format1000(static_cast<long long>(count)));
    const std::vector<XTree *> trees = tree_pointers();
    for (unsigned long long i = 0; i < n && i < trees.size(); ++i)
        trees[i]->show(types, indent + 4, QString(), false, static_cast<long long>(i));
}

// Stream counterpart of showTrees with the same limits; it calls toStream on the elements, so
// links inside them are not followed.
void XTreeArray::toStreamTrees(XStringStream &out, unsigned int indent, const QString &name,
                               unsigned long long n, const XTypeSupporter &types) const
{
    out << blanks(indent)
        << xprintF("$: array of $ [$]\n", name, elementType,
                   format1000(static_cast<long long>(count)));
    const std::vector<XTree *> trees = tree_pointers();
    for (unsigned long long i = 0; i < n && i < trees.size(); ++i)
        trees[i]->toStream(out, types, indent + 4, QString(), false, static_cast<long long>(i));
}

void XTreeArray::toStream_Extended(XStringStream &out, unsigned int indent, const QString &name,
                                   const XTypeSupporter &types) const
{
    out << blanks(indent)
        << xprintF("$: $ [$], ", name, elementType, format1000(static_cast<long long>(count)))
        << types.toString(*this) << '\n';
}

QString XTreeArray::toString(const XTypeSupporter &) const
{
    return xprintF("XTreeArray<$>, category:$, elements:$", elementType,
                   XVal::categoryToString(elementCategory), count);
}

QString XTreeArray::toStringExtended(const XTypeSupporter &) const
{
    return xprintF("$ [$]", elementType, count);
}

// ---------------------------------------------------------------- XVal

QString XVal::toStringExtended(const XTypeSupporter &types) const
{
    // Checked before the payload is touched, since the conversions below need one.
    if (!pVal)
        return QStringLiteral("pVal == nullptr");
    QString s = type + QStringLiteral(", ");
    switch (cat) {
    case ARRAY:
        if (const XTreeArray *a = arrayPayload())
            s += types.arrayAsString(*a);
        break;
    case TREE:
        // Just a marker: callers that want the content of a subtree go through treePayload, as
        // XTree::toStringExtended does.
        s += QStringLiteral("XTREE?");
        break;
    case SIMPLE: {
        const QString text = types.val_simpleType_as_String(*this);
        // An empty text is taken to mean that the registry has no conversion for this type, and
        // the message names both.
        s += text.isEmpty() ? xprintF("XTypeSupporter@$<$> not supported!", types.getName(), type)
                            : text;
        break;
    }
    default:
        Logger::logFormatted<ERROR>("XVal::toStringExtended - wrong place her, category:$",
                                    unsigned(cat));
        break;
    }
    return s;
}

// Trees are logged at the given indent and arrays four blanks deeper; a value that is neither logs
// nothing.
void XVal::showExtended(unsigned int indent, const XTypeSupporter &types) const
{
    if (const XTree *t = treePayload())
        t->show(types, indent, QString(), false, -1);
    else if (const XTreeArray *a = arrayPayload())
        a->showExtended(indent + 4, types);
}

} // namespace orv
