/*
 * Holds a tree of named, typed values in memory. XTree maps string keys to XVal, which keeps an
 * untyped payload pointer, a type name, a category and an XDestructor that knows how to free the
 * payload. Payloads that are trees, arrays or links derive from XObject and carry a raw pointer to
 * their parent, so code that moves or stores them has to set parents again through
 * set_parent_recursive() and setParentToChildren(). Paths are built upwards with parent and
 * keyOf(), and resolved downwards by walkPath() with objectByKey(). A link keeps both a path and a
 * pointer, and its pointer is checked against the live tree before use.
 */
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Tokenizer.h>
#include <orv/XByteArray.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QFileInfo>

#include <cstring>
#include <unordered_set>

namespace orv {

// These names are run-time type tags: a value stores one as text, and the payload getters compare
// it before casting the untyped pointer. Changing a spelling changes which stored values are
// recognised.
const QString XTypeSet::str_bool = QStringLiteral("bool");
const QString XTypeSet::str_int8 = QStringLiteral("int8");
const QString XTypeSet::str_uint8 = QStringLiteral("uint8");
const QString XTypeSet::str_int16 = QStringLiteral("int16");
const QString XTypeSet::str_uint16 = QStringLiteral("uint16");
const QString XTypeSet::str_int32 = QStringLiteral("int32");
const QString XTypeSet::str_uint32 = QStringLiteral("uint32");
const QString XTypeSet::str_int64 = QStringLiteral("int64");
const QString XTypeSet::str_uint64 = QStringLiteral("uint64");
const QString XTypeSet::str_float = QStringLiteral("float");
const QString XTypeSet::str_double = QStringLiteral("double");
const QString XTypeSet::str_Vector2 = QStringLiteral("Vector2");
const QString XTypeSet::str_Vector3 = QStringLiteral("Vector3");
const QString XTypeSet::str_Vector4 = QStringLiteral("Vector4");
const QString XTypeSet::str_Matrix2 = QStringLiteral("Matrix2");
const QString XTypeSet::str_Matrix3 = QStringLiteral("Matrix3");
const QString XTypeSet::str_Matrix4 = QStringLiteral("Matrix4");
const QString XTypeSet::str_QString = QStringLiteral("QString");
const QString XTypeSet::str_XTree = QStringLiteral("XTree");
const QString XTypeSet::str_XTreeArray = QStringLiteral("XTreeArray");
const QString XTypeSet::str_XLink = QStringLiteral("XLink");
const QString XTypeSet::str_QPoint = QStringLiteral("QPoint");
const QString XTypeSet::str_QPointF = QStringLiteral("QPointF");
const QString XTypeSet::str_QSize = QStringLiteral("QSize");
const QString XTypeSet::str_QSizeF = QStringLiteral("QSizeF");
const QString XTypeSet::str_QRect = QStringLiteral("QRect");
const QString XTypeSet::str_QRectF = QStringLiteral("QRectF");
const QString XTypeSet::str_QMargins = QStringLiteral("QMargins");
const QString XTypeSet::str_QMarginsF = QStringLiteral("QMarginsF");

// treePayload(), arrayPayload() and linkPayload() compare against these class constants, while
// getType() returns the XTypeSet one, so both spellings of a type have to stay equal.
const QString XObject::str_XObject = QStringLiteral("XObject");
const QString XTree::str_XTree = QStringLiteral("XTree");
const QString XTreeArray::str_XTreeArray = QStringLiteral("XTreeArray");
const QString XLink::str_XLink = QStringLiteral("XLink");

// The debug switches are independent: debugOn() reads only the XObject one, XTree's move
// assignment reads XTree::flagDebug, and XVal and XDestructor test their own.
XAtomic<bool> XObject::atomicFlagDebug(false);
XAtomic<bool> XTree::flagDebug(false);
bool XVal::flagDebug = false;
bool XDestructor::flagDebug = false;

namespace {
bool debugOn()
{
    return XObject::atomicFlagDebug.load();
}
} // namespace

// ---------------------------------------------------------------- XDestructor

XDestructor::~XDestructor()
{
    // Destruction does not free the payload. Whoever owns an XDestructor has to call kill() first
    // and delete it afterwards.
    if (flagDebug)
        Logger::logFormatted<DEBUG>(4u, "XDestructor::~XDestructor");
}

// Runs the destroy function at most once per payload: p is cleared at the end, so a second call
// returns early. Without a destroy function the payload stays allocated and is merely forgotten
// here.
void XDestructor::kill()
{
    if (!p) {
        if (flagDebug)
            Logger::logFormatted<DEBUG>(4u, "XDestructor::kill, p == nullptr");
        return;
    }
    if (flagDebug)
        Logger::logFormatted<DEBUG>(4u, "XDestructor::kill, call destroy()");
    if (destroy)
        destroy();
    else
        Logger::logFormatted<ERROR>("XDestructor::kill, no destroy function, payload kept");
    p = nullptr;
}

// ---------------------------------------------------------------- XTypeSet

XTypeSet::XTypeSet()
{
    // The index given to _addType picks the set: 0 for simple types, 1 for trees, 2 for arrays.
    // showTypes() relies on the same order for its headings.
    for (const QString *name :
         {&str_bool,      &str_int8,    &str_uint8,   &str_int16,   &str_uint16,  &str_int32,
          &str_uint32,    &str_int64,   &str_uint64,  &str_float,   &str_double,  &str_Vector2,
          &str_Vector3,   &str_Vector4, &str_Matrix2, &str_Matrix3, &str_Matrix4, &str_QPoint,
          &str_QPointF,   &str_QRect,   &str_QRectF,  &str_QSize,   &str_QSizeF,  &str_QMargins,
          &str_QMarginsF, &str_QString})
        _addType(*name, 0);
    _addType(str_XTree, 1);
    _addType(str_XTreeArray, 2);
}

bool XTypeSet::contains(const QString &name) const
{
    return isTypeSimple(name) || isTypeTree(name) || isTypeArray(name);
}

// Returns false for a category above 2, before it could index past the three sets, and for a name
// the set already holds. A duplicate, such as adding "bool" to category 0 twice, leaves the set as
// it was and prints the message three times with growing indent.
bool XTypeSet::_addType(const QString &name, unsigned int categoryIndex)
{
    if (categoryIndex > 2)
        return false;
    if (!sets[categoryIndex].insert(name).second) {
        const QString text =
            xprintF("TypeSet::_addType,category:$, already contains '$'", categoryIndex, name);
        Logger::printToCout(text);
        Logger::printToCout(QLatin1Char(' ') + text);
        Logger::printToCout(QStringLiteral("  ") + text);
        return false;
    }
    return true;
}

void XTypeSet::showTypes(unsigned int indent) const
{
    static const char *const headings[3] = {"SIMPLE $ types", "TREE $ types", "ARRAY $ types"};
    Logger::logFormatted<DEBUG>(indent, QStringLiteral("TypeSet"));
    for (int i = 0; i < 3; ++i) {
        // Puts an empty log line between groups, so none comes before the first.
        if (i)
            Logger::logFormatted<DEBUG>();
        Logger::logFormatted<DEBUG>(indent + 4, headings[i], sets[i].size());
        for (const QString &name : sets[i])
            Logger::logFormatted<DEBUG>(indent + 8, name);
    }
    Logger::logFormatted<DEBUG>(indent, QStringLiteral("~TypeSet"));
}

// ---------------------------------------------------------------- XObject

XObject::XObject(const XObject &other)
    : flags(other.flags.flags())
    , pParent(other.pParent)
{ }

// The copy names the same parent, but that parent does not know the copy: keyOf() compares
// addresses, so it finds no key for it.
XObject &XObject::operator=(const XObject &other)
{
    flags.assignFlags(other.flags.flags());
    pParent = other.pParent;
    return *this;
}

XObject::~XObject() = default;

// From here to keyOf() are the defaults for an object without children: category SIMPLE and null
// or empty lookups. XTree and XTreeArray override the lookups.
QString XObject::toString(const XTypeSupporter &) const
{
    return str_XObject;
}
unsigned char XObject::category() const
{
    return SIMPLE;
}
XTree *XObject::getTree(const QString &)
{
    return nullptr;
}
XObject *XObject::objectByKey(const QString &)
{
    return nullptr;
}
QString XObject::keyOf(const XObject *) const
{
    return QString();
}

// A null parent is treated as a failure, not as a request to detach. Only the child's side is set;
// the parent's map or array is not touched.
void XObject::setParent(XObject *parent)
{
    if (!parent)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("parent == NULL"));
    pParent = parent;
}

// Exchanges the parents as well as the flags. Move operations use _swapFlags() alone, because
// there the object stays in its own place in the tree and only its contents change.
void XObject::_swapObject(XObject &&other)
{
    _swapFlags(other);
    std::swap(pParent, other.pParent);
}

void XObject::_swapFlags(XObject &other)
{
    const unsigned int mine = flags.flags();
    flags.assignFlags(other.flags.flags());
    other.flags.assignFlags(mine);
}

// The test is strict: an object is not below itself, and a null ancestor gives false. Move
// operations use it to refuse or reorder moves between an object and its own ancestor or
// descendant.
bool XObject::isBelow(const XObject *ancestor) const
{
    for (const XObject *o = pParent; o; o = o->pParent)
        if (o == ancestor)
            return true;
    return false;
}

// Climbs until an object has no parent, so an object that was never attached is its own root.
XObject *XObject::rootObject()
{
    XObject *o = this;
    while (o->pParent)
        o = o->pParent;
    return o;
}

const XObject *XObject::rootObject() const
{
    return const_cast<XObject *>(this)->rootObject();
}

// Counts the steps to the root: the root is 0, its direct children are 1, and an element of an
// array directly under the root is 2, because the array is a level of its own.
unsigned int XObject::level() const
{
    unsigned int n = 0;
    for (const XObject *o = pParent; o; o = o->pParent)
        ++n;
    return n;
}

bool XObject::hasSameRoot(XObject *other) const
{
    if (!other)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pOther == NULL"));
    if (other == this) {
        Logger::logFormatted<WARNING>("XObject::hasSameRoot, SAME object");
        return true;
    }
    return rootObject() == other->rootObject();
}

// Climbs from this object to the root, asking each parent for the key of its child and prepending
// it. Element 2 of the array "a" in the root gives "/a/2"; the root itself gives an empty string.
// The result depends on correct parent pointers.
QString XObject::path() const
{
    QStringList keys;
    for (const XObject *o = this; o->pParent; o = o->pParent)
        keys.prepend(o->pParent->keyOf(o));
    QString p;
    for (const QString &k : keys)
        p += QLatin1Char('/') + k;
    return p;
}

// ---------------------------------------------------------------- XVal

XVal::XVal()
{
    if (flagDebug)
        Logger::logFormatted<TEST>("XVal::XVal");
}

XVal::XVal(XVal &&other) noexcept
    : type(std::move(other.type))
    , pVal(other.pVal)
    , cat(other.cat)
    , owner(other.owner)
{
    if (flagDebug)
        Logger::logFormatted<TEST>("XVal::XVal - MOVE");
    // The source is left without payload and owner, so its destructor has nothing to free.
    other.type = QString();
    other.pVal = nullptr;
    other.owner = nullptr;
}

// Takes the payload over and then destroys the one held before. The swap leaves the former type
// name in other, but with a null pVal its payload getters return null.
XVal &XVal::operator=(XVal &&other) noexcept
{
    if (this == &other)
        return *this;
    if (flagDebug)
        Logger::logFormatted<TEST>("XVal::operator= MOVE");
    // other is done with before the old payload goes: it may be a value inside that payload.
    XDestructor *old = owner;
    pVal = other.pVal;
    owner = other.owner;
    cat = other.cat;
    std::swap(type, other.type);
    other.pVal = nullptr;
    other.owner = nullptr;
    if (old) {
        if (flagDebug)
            Logger::logFormatted<TEST>(4u, "XVal::operator= MOVE - destruct !");
        // kill() has to come before the delete, since ~XDestructor() leaves the payload alone.
        old->kill();
        delete old;
    }
    return *this;
}

// Frees the payload only if there is an owner. Without one the value merely refers to memory that
// belongs to somebody else.
XVal::~XVal()
{
    if (flagDebug)
        Logger::logFormatted<TEST>("XVal::~XVal, destruction start_global");
    if (owner) {
        if (pVal) {
            if (flagDebug)
                Logger::logFormatted<TEST>(4u, "XVal::~XVal, DESTRUCT");
            owner->kill();
        }
        delete owner;
    }
    if (flagDebug)
        Logger::logFormatted<TEST>("XVal::~XVal, destruction finished");
}

QString XVal::categoryToString(unsigned char category)
{
    switch (category) {
    case SIMPLE:
        return QStringLiteral("SIMPLE");
    case TREE:
        return QStringLiteral("TREE");
    case ARRAY:
        return QStringLiteral("ARRAY");
    case LINK:
        return QStringLiteral("LINK");
    default:
        return QStringLiteral("UNKNOWN-CATEGORY");
    }
}

bool XVal::isSamePointer(const void *p) const
{
    if (!p)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    return p == pVal;
}

// Pointer, category and type name all have to agree before the cast, because a void pointer
// carries no type that the language could check. Any mismatch gives null, so callers can use this
// as the test for "is a tree".
XTree *XVal::treePayload() const
{
    return pVal && cat == TREE && type == XTree::str_XTree ? static_cast<XTree *>(pVal) : nullptr;
}

XTreeArray *XVal::arrayPayload() const
{
    return pVal && cat == ARRAY && type == XTreeArray::str_XTreeArray
        ? static_cast<XTreeArray *>(pVal)
        : nullptr;
}

// Unlike the tree and array getters this does not look at the category, because a link may be
// stored in a value whose category is SIMPLE.
XLink *XVal::linkPayload() const
{
    return pVal && type == XLink::str_XLink ? static_cast<XLink *>(pVal) : nullptr;
}

// Frees an owned payload and empties the value. A payload without owner is left in place, and type
// and category are not reset in either case.
void XVal::release(const char *caller)
{
    if (!owner)
        return;
    if (flagDebug)
        Logger::logFormatted<ERROR>(caller);
    if (pVal)
        owner->kill();
    delete owner;
    owner = nullptr;
    pVal = nullptr;
}

// Overwrites pointer and owner without freeing them, so a former payload has to be released first.
// The category is not set here; callers such as moveTree() set it with setCategory().
void XVal::take(void *payload, XDestructor *destroyer, const QString &typeName)
{
    pVal = payload;
    owner = destroyer;
    type = typeName;
}

QString XVal::toString() const
{
    return toStringExtended(XTypeSupporter::basicTypes());
}

// ---------------------------------------------------------------- XLink

XLink::XLink(const QString &url)
    : m_url(url)
{ }
XLink::XLink(XObject *object)
    : pObject(object)
{ }

// Takes flags, target and URL, but not the parent: the new link belongs wherever it is stored, and
// the code that stores it sets the parent.
XLink::XLink(XLink &&other) noexcept
    : XObject()
{
    _swapFlags(other);
    std::swap(pObject, other.pObject);
    std::swap(m_url, other.m_url);
}

// Nothing is freed, only exchanged, so assigning a link to itself does no harm. The former target
// and URL end up in other.
XLink &XLink::operator=(XLink &&other) noexcept
{
    _swapFlags(other);
    std::swap(pObject, other.pObject);
    std::swap(m_url, other.m_url);
    return *this;
}

XLink::~XLink() = default;

QString XLink::toString(const XTypeSupporter &) const
{
    return str_XLink;
}

namespace {
// Every tree of the tree below root, root included.
void collectTrees(const XTree *tree, std::unordered_set<const XObject *> &out)
{
    // Recursion goes into subtrees and arrays of trees but does not follow links. Links may point
    // back up the tree, and following them could run in circles.
    out.insert(tree);
    for (const auto &entry : tree->getMap()) {
        if (const XTree *sub = entry.second.treePayload())
            collectTrees(sub, out);
        else if (const XTreeArray *a = entry.second.arrayPayload(); a && a->isCategoryTree())
            for (const XTree *t : a->tree_pointers())
                collectTrees(t, out);
    }
}
} // namespace

// Returns the target only if its address is found among the trees below the link's root. The
// stored pointer is compared, not dereferenced, until that is settled. Each call walks the whole
// tree, so the cost grows with its size.
XObject *XLink::liveObject() const
{
    if (!pObject)
        return nullptr;
    // The target is only trusted while it is a tree of the link's own tree: a target that was
    // erased or moved away since is not dereferenced.
    const XTree *root = dynamic_cast<const XTree *>(rootObject());
    // The topmost object is no XTree when the link has not been placed in a tree yet, for example
    // while it is still a local variable; there is nothing to compare against then.
    if (!root)
        return nullptr;
    std::unordered_set<const XObject *> live;
    collectTrees(root, live);
    return live.count(pObject) ? pObject : nullptr;
}

// Looks up the stored URL from owner, or from owner's root if it starts with "/", and accepts only
// a tree as target. On failure the previous pointer is kept.
bool XLink::URL_to_pointer(XTree *owner)
{
    if (!owner)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pTreeSomeOwner == NULL"));
    if (m_url.isEmpty()) {
        Logger::logFormatted<WARNING>("XLink::URL_to_pointer, url == \"\" ");
        return false;
    }
    XTree *target = owner->pointerFromPath<XTree>(m_url);
    if (!target) {
        Logger::logFormatted<WARNING>("XLink::URL_to_pointer, url '$' not found", m_url);
        return false;
    }
    pObject = target;
    return true;
}

// Replaces the URL with the target's current absolute path, which brings it up to date after keys
// or positions have changed. If the target is no longer live the old URL stays.
bool XLink::pointer_to_URL()
{
    XObject *target = liveObject();
    if (!target) {
        Logger::logFormatted<DEBUG>("XLink::pointer_to_URL, pObject == nullptr");
        return false;
    }
    m_url = target->path();
    return true;
}

// ---------------------------------------------------------------- XTreeArray

XTreeArray::XTreeArray()
{
    if (debugOn())
        Logger::logFormatted<TEST>("XTreeArray::XTreeArray");
}

// Overwrites ar and destruct without freeing them, so this array has to be empty at that point.
// The elements keep their addresses, but their parent pointers still name other until the last
// step.
void XTreeArray::takeStorage(XTreeArray &other)
{
    _swapFlags(other);
    std::swap(elementType, other.elementType);
    std::swap(elementCategory, other.elementCategory);
    ar = other.ar;
    destruct = other.destruct;
    count = other.count;
    other.ar = nullptr;
    other.destruct = nullptr;
    other.count = 0;
    setParentToChildren();
}

XTreeArray::XTreeArray(XTreeArray &&other) noexcept
    : XObject()
{
    if (debugOn())
        Logger::logFormatted<TEST>("XTreeArray::XTreeArray, MOVE");
    takeStorage(other);
}

// Handles three relations. If other holds this array, the move is refused, since the array would
// end up inside its own elements. If other lies inside this array, its storage is rescued before
// the elements go. Otherwise the old contents are freed and the storage is taken over.
XTreeArray &XTreeArray::operator=(XTreeArray &&other) noexcept
{
    if (this == &other)
        return *this;
    if (debugOn())
        Logger::logFormatted<TEST>("XTreeArray::operator=, MOVE");
    if (isBelow(&other)) {
        Logger::logFormatted<ERROR>(
            "XTreeArray::operator=, the moved array holds this array, nothing moved");
        return *this;
    }
    if (other.isBelow(this)) {
        // other goes with this array's elements: take its storage first.
        XTreeArray taken(std::move(other));
        // From here on other no longer exists, as it was part of the freed elements; only taken
        // may be used.
        _deleteContents();
        takeStorage(taken);
        return *this;
    }
    _deleteContents();
    takeStorage(other);
    return *this;
}

XTreeArray::~XTreeArray()
{
    _deleteContents();
}

// Destroys the elements and leaves an array of length 0. Element type and category stay as they
// were. Since the pointers are cleared, calling it again does nothing.
void XTreeArray::_deleteContents()
{
    const bool debug = debugOn();
    if (debug) {
        Logger::logFormatted<TEST>("XTreeArray::_deleteContents");
        if (destruct)
            Logger::logFormatted<TEST>(4u, "XTreeArray::destruct != nullptr");
        if (ar)
            Logger::logFormatted<TEST>(4u, "XTreeArray::ar != nullptr");
    }
    if (destruct && ar) {
        if (debug)
            Logger::logFormatted<TEST>("XTreeArray::_deleteContents, delete []array");
        destruct->kill();
    } else if (debug) {
        Logger::logFormatted<TEST>("XTreeArray::_deleteContents");
    }
    // Removes the helper object itself; the elements were freed by kill() above.
    delete destruct;
    destruct = nullptr;
    ar = nullptr;
    count = 0;
}

// Takes ownership of block and destroyer after freeing the former contents. The block has to be
// one contiguous array of n elements of the named type. Element category and the parents of the
// elements are not set here, and nodeAt() needs the category to find any node.
void XTreeArray::adopt(void *block, XDestructor *destroyer, const QString &typeName,
                       unsigned long long n)
{
    _deleteContents();
    ar = block;
    destruct = destroyer;
    elementType = typeName;
    count = n;
}

// Gives element i as an XObject, or null if the index is out of range or the elements are not
// trees or links.
XObject *XTreeArray::nodeAt(unsigned long long i) const
{
    if (!ar || i >= count)
        return nullptr;
    // The pointer is cast to the concrete type before adding i, because the step has to be the
    // size of an XTree. Adding i to an XObject pointer would land inside an element.
    if (elementCategory == TREE && elementType == XTree::str_XTree)
        return static_cast<XTree *>(ar) + i;
    if (elementCategory == LINK && elementType == XLink::str_XLink)
        return static_cast<XLink *>(ar) + i;
    return nullptr;
}

void XTreeArray::setParentToChildren()
{
    for (unsigned long long i = 0; i < count; ++i) {
        XObject *node = nodeAt(i);
        // All elements share one type, so a null at the first index means that none of them is a
        // node and the loop can end.
        if (!node)
            return;
        node->setParent(this);
        // A tree element may have changed hands together with its content, so the parents below it
        // are renewed too. Links have no children.
        if (elementCategory == TREE)
            static_cast<XTree *>(node)->set_parent_recursive();
    }
}

// Returns pointers into the array's own block, valid until the contents are freed or replaced. An
// array of another element type gives an empty list.
std::vector<XTree *> XTreeArray::tree_pointers() const
{
    std::vector<XTree *> out;
    if (!ar || elementType != XTree::str_XTree)
        return out;
    for (unsigned long long i = 0; i < count; ++i)
        out.push_back(static_cast<XTree *>(ar) + i);
    return out;
}

// Finds the child by address and returns its index as decimal text, the same form objectByKey()
// reads back. Null is caught first: for simple elements nodeAt() returns null, and a null child
// would match index 0.
QString XTreeArray::keyOf(const XObject *child) const
{
    if (!child)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pChild == NULL"));
    for (unsigned long long i = 0; i < count; ++i)
        if (nodeAt(i) == child)
            return QString::number(i);
    return QString();
}

// Reads the key as a decimal index: "3" gives the fourth element. Text that is no number gives
// null without a message, while a number at or above count is logged. Arrays of simple elements
// are refused, as they contain no objects.
XObject *XTreeArray::objectByKey(const QString &key)
{
    if (key.isEmpty())
        return nullptr;
    if (elementCategory == SIMPLE) {
        Logger::logFormatted<ERROR>("XTreeArray::objectByKey, wrong type <$>", elementType);
        return nullptr;
    }
    bool ok = false;
    const unsigned long long index = key.toULongLong(&ok, 10);
    if (!ok)
        return nullptr;
    if (index >= count) {
        Logger::logFormatted<ERROR>("XTreeArray::objectByKey, index:$ out of range 0-$", index,
                                    count);
        return nullptr;
    }
    return nodeAt(index);
}

XTree *XTreeArray::getTree(const QString &)
{
    for (int i = 0; i < 3; ++i)
        Logger::logFormatted<DEBUG>("XTreeArray::getTree, AHA");
    return nullptr;
}

// ---------------------------------------------------------------- XTree

XTree::XTree()
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XTree::XTree");
}

XTree::XTree(XTree &&other) noexcept
    : XObject()
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XTree::XTree()  MOVE");
    // Swapping a std::map exchanges the nodes without moving the values in them, so payload
    // addresses stay valid. Only the children's parent pointers, which still name other, need
    // renewing.
    map.swap(other.map);
    std::swap(fileName, other.fileName);
    _swapFlags(other);
    set_parent_recursive();
}

// In the normal case contents, file name and flags are exchanged and each tree keeps its own
// parent. A move from an ancestor is refused, because this tree would then contain itself; a move
// from a descendant needs a special order.
XTree &XTree::operator=(XTree &&other) noexcept
{
    if (this == &other)
        return *this;
    if (flagDebug.load())
        Logger::logFormatted<DEBUG>("XTree::operator=  MOVE");
    if (isBelow(&other)) {
        Logger::logFormatted<ERROR>(
            "XTree::operator=, the moved tree holds this tree, nothing moved");
        return *this;
    }
    if (other.isBelow(this)) {
        // other goes with this tree's former entries: take what it holds first.
        std::map<QString, XVal> former;
        former.swap(map);
        map.swap(other.map);
        fileName = other.fileName;
        flags.assignFlags(other.flags.flags());
        // Destroys the former entries and other with them, so file name and flags have to be
        // copied before this line.
        former.clear();
        set_parent_recursive();
        return *this;
    }
    map.swap(other.map);
    std::swap(fileName, other.fileName);
    _swapFlags(other);
    set_parent_recursive();
    // other now holds this tree's former entries, whose parents still point here.
    other.set_parent_recursive();
    return *this;
}

XTree::~XTree()
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XTree::~XTree");
}

QString XTree::getTypeAsString() const
{
    return QStringLiteral("XTree");
}
QString XTree::getType() const
{
    return XTypeSet::str_XTree;
}

// Replaces the entries with those of other. The former ones end up in taken and are destroyed on
// return. File name and flags are not moved, and the children name other as parent until
// set_parent_recursive() runs.
void XTree::_move(XTree &other)
{
    // Taken first: other may be one of the entries that go.
    std::map<QString, XVal> taken;
    taken.swap(other.map);
    map.swap(taken);
}

// Exchanges the parents as well, unlike move assignment. The children's parent pointers are not
// renewed here.
void XTree::_swap(XTree &&other)
{
    map.swap(other.map);
    std::swap(fileName, other.fileName);
    _swapObject(std::move(other));
}

// Never adds an entry. A missing key gives a shared empty value, and the error is logged only if
// the caller passed no flag to test.
const XVal &XTree::getVal(const QString &key, bool *found) const
{
    static const XVal empty;
    const auto it = map.find(key);
    if (found)
        *found = it != map.end();
    if (it != map.end())
        return it->second;
    if (!found)
        Logger::logFormatted<ERROR>("XTree::getVal, key '$' not found - attention !", key);
    return empty;
}

// Without the flag, a missing key is added as an empty value so that the returned reference can be
// written to. With the flag, the tree stays unchanged.
XVal &XTree::getVal(const QString &key, bool *found)
{
    const auto it = map.find(key);
    if (it != map.end()) {
        if (found)
            *found = true;
        return it->second;
    }
    Logger::logFormatted<ERROR>("XTree::get, key '$' ???", key);
    if (found) {
        // The caller tests the flag: hand out a scratch value instead of adding an entry.
        *found = false;
        thread_local XVal scratch;
        // Clears whatever an earlier caller wrote into the scratch value. The returned reference
        // is therefore good only until the next miss on the same thread.
        scratch = XVal();
        return scratch;
    }
    Logger::logFormatted<ERROR>("XTree::getVal, key '$' not found - attention !", key);
    return map[key];
}

// Destroys the value with everything it owns, so raw pointers into it become invalid. Links to an
// erased subtree are caught by XLink::liveObject().
bool XTree::erase(const QString &key)
{
    if (map.erase(key))
        return true;
    Logger::logFormatted<WARNING>("XTree::erase, key <$> not found", key);
    return false;
}

void XTree::clear()
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XTree::clear");
    // Removes only the entries; file name, flags and parent stay.
    map.clear();
}

void XTree::setString(const QString &key, const QString &value)
{
    XVal v;
    // An explicit copy is made because setValMove() takes its argument over and value is const.
    v.setValMove(QString(value));
    map[key] = std::move(v);
}

// Returns the stored string only if the value really holds a QString; nothing is converted, so a
// number under the key gives the default. Trees and arrays are sorted out first and reported only
// in debug mode, whereas another wrong type is always logged.
template<>
QString XTree::get<QString>(const QString &key, const QString &defaultValue) const
{
    const auto it = map.find(key);
    if (it == map.end()) {
        if (debugOn())
            Logger::logFormatted<DEBUG>(
                "XTree::get<QString> - specialized, '$' not found, return default object:'$'", key,
                defaultValue);
        return defaultValue;
    }
    const XVal &v = it->second;
    if (v.isArray()) {
        if (debugOn())
            Logger::logFormatted<WARNING>(
                "XTree::get<QString> - specialized,, object is Array, return tDefault");
        return defaultValue;
    }
    if (v.isTree()) {
        if (debugOn())
            Logger::logFormatted<WARNING>(
                "XTree::get<QString> - specialized,, object is Tree, return tDefault");
        return defaultValue;
    }
    if (const QString *s = v.payloadAs<QString>())
        return *s;
    Logger::logFormatted<WARNING>("XTree::get<QString> - specialized, but type is <$>",
                                  v.getType());
    return defaultValue;
}

// Works like the QString version and converts nothing: an int32 of 1 is not taken as true but
// gives the default. A wrong type is reported only in debug mode.
template<>
bool XTree::get<bool>(const QString &key, const bool &defaultValue) const
{
    const auto it = map.find(key);
    if (it == map.end()) {
        if (debugOn())
            Logger::logFormatted<DEBUG>(
                "XTree::get<bool> - specialized, '$' not found, return default object:'$'", key,
                defaultValue);
        return defaultValue;
    }
    const XVal &v = it->second;
    if (v.isArray()) {
        if (debugOn())
            Logger::logFormatted<WARNING>(
                "XTree::get<bool> - specialized, object is Array, return tDefault");
        return defaultValue;
    }
    if (v.isTree()) {
        if (debugOn())
            Logger::logFormatted<WARNING>(
                "XTree::get<bool> - specialized, object is Tree, return tDefault");
        return defaultValue;
    }
    if (const bool *b = v.payloadAs<bool>())
        return *b;
    if (debugOn())
        Logger::logFormatted<WARNING>("XTree::get<bool> - specialized, but type is <$>",
                                      v.getType());
    return defaultValue;
}

// Looks up a bool as get<bool> does, but logs a wrong type even when debugging is off.
bool XTree::isFlag(const QString &key, bool defaultValue) const
{
    const auto it = map.find(key);
    if (it == map.end()) {
        if (debugOn())
            Logger::logFormatted<DEBUG>("XTree::isFlag, key:'$' does not exist !", key);
        return defaultValue;
    }
    if (const bool *b = it->second.payloadAs<bool>())
        return *b;
    Logger::logFormatted<DEBUG>("XTree::isFlag, key:'$', wrong type:'$'", key,
                                it->second.getType());
    return defaultValue;
}

// Stores the content of tree under key, replacing a former value, and returns the stored tree, or
// null if refused. The pointer stays valid until that entry is replaced or erased.
XTree *XTree::moveTree(const QString &key, XTree &&tree)
{
    if (debugOn())
        Logger::logFormatted<DEBUG>("XTree::moveTree, type: <$>", str_XTree);
    // Storing an ancestor inside its own descendant would close a circle of owners, so it is
    // refused before anything is moved.
    if (isBelow(&tree)) {
        Logger::logFormatted<ERROR>("XTree::moveTree, key '$': the moved tree holds this tree",
                                    key);
        return nullptr;
    }
    XVal v;
    v.setValMove(std::move(tree));
    v.setCategory(TREE);
    // The old entry is replaced only after tree has been moved into v. Lifting "b" out of "a" and
    // storing it as "a" works for this reason: the content of b is already in v when the old "a"
    // is destroyed.
    XVal &stored = map[key];
    stored = std::move(v);
    set_parent_recursive();
    return stored.treePayload();
}

// Follows the same order as moveTree(): refuse an array that holds this tree, move the array out,
// then replace the entry.
void XTree::setArray(const QString &key, XTreeArray &&array)
{
    if (isBelow(&array)) {
        Logger::logFormatted<ERROR>("XTree::setArray, key '$': the array holds this tree", key);
        return;
    }
    XVal v;
    v.setValMove(std::move(array));
    v.setCategory(ARRAY);
    XVal &stored = map[key];
    stored = std::move(v);
    // The stored array is a new object at a new address, so it needs this tree as parent, and its
    // elements need the stored array as theirs.
    if (XTreeArray *a = stored.arrayPayload()) {
        a->setParent(this);
        a->setParentToChildren();
    }
}

// Stores the bytes as an array of char. The length is kept separately, so zero bytes inside the
// data survive. Empty input still creates an entry, only the copy is skipped.
void XTree::set_XByteArray(const QString &key, const XByteArray &bytes)
{
    XTreeArray a;
    a.createArray<char>(static_cast<unsigned long long>(bytes.size()));
    if (bytes.size())
        std::memcpy(a.getArray(), bytes.constData(), static_cast<size_t>(bytes.size()));
    setArray(key, std::move(a));
}

// A missing key or a value of another kind is logged and gives a shared empty array, so callers
// can go on with size 0 instead of testing for null.
const XTreeArray &XTree::get_tree_array(const QString &key) const
{
    static const XTreeArray empty;
    const auto it = map.find(key);
    if (it == map.end()) {
        Logger::logFormatted<ERROR>("XTree::get_tree_array, <$> not found !", key);
        return empty;
    }
    const XTreeArray *a = it->second.arrayPayload();
    if (!a) {
        Logger::logFormatted<ERROR>(
            "XTree::get_tree_array, <$> found, but not a XTreeArray !, type is <<$>>", key,
            XVal::categoryToString(it->second.getCategory()));
        return empty;
    }
    return *a;
}

// Uses the element count as the byte count, which fits the char arrays that set_XByteArray()
// creates. A missing or empty array gives an empty result.
XByteArray XTree::get_XByteArray(const QString &key) const
{
    const XTreeArray &a = get_tree_array(key);
    if (!a.getArray() || !a.size())
        return XByteArray();
    return XByteArray(static_cast<const char *>(a.getArray()), static_cast<int>(a.size()));
}

// Makes this tree the parent of its subtrees, links and filled arrays, and goes down into subtrees
// and array elements. Needed whenever entries came from another tree, because path(), isBelow()
// and rootObject() rely on these pointers. Simple values have no parent and are passed over.
void XTree::set_parent_recursive()
{
    for (auto &entry : map) {
        XVal &v = entry.second;
        if (XTree *sub = v.treePayload()) {
            sub->setParent(this);
            sub->set_parent_recursive();
        } else if (XLink *link = v.linkPayload()) {
            link->setParent(this);
        } else if (XTreeArray *a = v.arrayPayload()) {
            if (a->size() == 0)
                continue;
            a->setParent(this);
            a->setParentToChildren();
        }
    }
}

// Without checkExists a non-empty file name is enough. With it, the name has to refer to an
// existing file; a directory does not count.
bool XTree::isBoundToFile(bool checkExists) const
{
    if (fileName.isEmpty())
        return false;
    return !checkExists || QFileInfo(fileName).isFile();
}

// ---------------------------------------------------------------- keys, paths, links

QString XTree::keyOf(const XObject *child) const
{
    if (!child)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pChild == NULL"));
    // The search is by address over all entries, so its cost grows with their number. Simple
    // values are left out, as they are no objects of the tree.
    for (const auto &entry : map)
        if (!entry.second.isSimpleType() && entry.second.pointer() == child)
            return entry.first;
    // A link stored with category SIMPLE is still a child of the tree.
    for (const auto &entry : map)
        if (entry.second.linkPayload() == child)
            return entry.first;
    return QString();
}

// Returns trees, arrays and links only. A simple value exists under its key but is no XObject, so
// it gives null and a path cannot lead through it.
XObject *XTree::objectByKey(const QString &key)
{
    const auto it = map.find(key);
    if (it == map.end()) {
        if (debugOn())
            Logger::logFormatted<DEBUG>("XTree::objectByKey, key:'$',not found !", key);
        return nullptr;
    }
    const XVal &v = it->second;
    if (XTree *t = v.treePayload())
        return t;
    if (XTreeArray *a = v.arrayPayload())
        return a;
    if (XLink *l = v.linkPayload())
        return l;
    Logger::logFormatted<DEBUG>("XTree::objectByKey, key:'$', unexpected type<$>", key,
                                v.getType());
    return nullptr;
}

XTree *XTree::getTree(const QString &key)
{
    return getPointer<XTree>(key);
}

namespace detail {

// Walks a path up to its last name. With done set, the returned object is the target itself;
// otherwise it is the container in which the caller has to look up lastToken. Separators arrive as
// tokens of their own, so "/a/b" becomes "/", "a", "/", "b": start at the root, enter a, skip the
// separator, and return a with lastToken "b". An empty path gives null.
XObject *walkPath(XTree *start, const QString &path, QString &lastToken, bool &done)
{
    done = false;
    Tokenizer tok;
    tok.scan(path, QStringLiteral("/"), true);
    std::vector<QString> tokens;
    while (tok.hasMoreToken())
        tokens.push_back(tok.nextToken());
    if (tokens.empty())
        return nullptr;
    XObject *node = start;
    const size_t n = tokens.size();
    // Ends as soon as a step finds nothing; null is then returned and done stays false.
    for (size_t i = 0; i < n && node; ++i) {
        const QString &t = tokens[i];
        const bool last = i + 1 == n;
        // Only a leading separator means the root; without it the walk begins at start.
        if (i == 0 && t == QLatin1String("/")) {
            node = start->rootObject();
            if (!node) {
                Logger::logFormatted<ERROR>("XTree::pointerFromPath, rootObject() == nullptr ? ");
                return nullptr;
            }
            if (last)
                done = true;
            continue;
        }
        // A separator within the path changes nothing. At the end it marks the object reached so
        // far as the target, so "a/" gives a itself.
        if (t == QLatin1String("/")) {
            if (last)
                done = true;
            continue;
        }
        if (t == QLatin1String("..")) {
            // Going above the root gives null, which ends the walk. From an array element this
            // step leads to the array, not to the tree that holds it.
            node = node->parent();
            if (last && node)
                done = true;
            continue;
        }
        if (!last) {
            node = node->objectByKey(t);
            continue;
        }
        // The last name is not resolved here: objectByKey() gives null for simple values, so the
        // lookup is left to the caller.
        lastToken = t;
    }
    return node;
}

// Turns a path token into an index and returns true only if it lies within the array; on false,
// index must not be used.
bool arrayIndexFromToken(const XTreeArray &array, const QString &token, unsigned long long &index)
{
    bool ok = false;
    index = token.toULongLong(&ok, 10);
    // Computed as a signed number so that an empty array shows -1 in the messages. Unsigned, 0 - 1
    // would wrap round to a huge value.
    const long long top = static_cast<long long>(array.size()) - 1;
    if (!ok) {
        Logger::logFormatted<ERROR>("XTreeArray::getPointer, index:'$' must be a number 0...$", 0,
                                    top);
        return false;
    }
    if (index >= array.size()) {
        Logger::logFormatted<ERROR>("XTreeArray::getPointer, index:$ out of range 0...$", index,
                                    top);
        return false;
    }
    return true;
}

} // namespace detail

void XTree::setLink(const QString &key, const QString &path)
{
    // Resolved before the map is touched, so a path that leads to no tree leaves an existing entry
    // under key as it was.
    XTree *target = pointerFromPath<XTree>(path);
    if (!target) {
        Logger::logFormatted<ERROR>("XTree::setLink, path '$' not found", path);
        return;
    }
    XLink link(target);
    // The path is kept as given, so a relative one stays relative. The overload taking a pointer
    // stores the absolute path instead.
    link.setURL(path);
    XVal v;
    v.setValMove(std::move(link));
    v.setCategory(LINK);
    XVal &stored = map[key];
    stored = std::move(v);
    // The parent is set on the stored link, not on the local one, which has been moved from.
    // Without it the link could not reach its root and liveObject() would return null.
    stored.linkPayload()->setParent(this);
}

// Accepts any tree, but the URL counts from the target's own root. If that is not also this tree's
// root, liveObject() will not find the target.
void XTree::setLink(const QString &key, XTree *target)
{
    if (!target)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pTree == NULL"));
    XLink link(target);
    link.setURL(target->path());
    XVal v;
    v.setValMove(std::move(link));
    v.setCategory(LINK);
    XVal &stored = map[key];
    stored = std::move(v);
    stored.linkPayload()->setParent(this);
}

// Resolves the URLs of the collected links with this tree as the starting point: relative ones
// begin here, those with a leading "/" at the root. A link whose URL leads nowhere keeps its
// former pointer.
void XTree::URL_to_pointer()
{
    for (XLink *link : get_by_type<XLink>(true, true))
        link->URL_to_pointer(this);
}

// The reverse direction: writes the targets' current paths into the links. A link without a live
// target keeps its URL. Each link searches the whole tree for its target, so many links in a large
// tree take time.
void XTree::pointer_to_URL()
{
    for (XLink *link : get_by_type<XLink>(true, true))
        link->pointer_to_URL();
}

} // namespace orv
