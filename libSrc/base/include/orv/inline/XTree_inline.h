/*
 * Ties C++ types to the tree's run-time type names, so that a payload kept behind an untyped
 * pointer can be handed back typed. Storing goes through XVal, which pairs a heap object with a
 * deleter made for its exact type and with its type name; reading compares that name with
 * xTypeName<T>() before it casts. The lookups in XTree build on this check and answer a miss or a
 * mismatch with a default, a shared object or null. Path lookup and collecting by type go on into
 * nested trees and arrays.
 */
#pragma once

// Templates of the typed value tree: type names, payload owners, typed access.

#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XTree.h>

#include <QString>

#include <new>
#include <type_traits>
#include <typeinfo>

// Declarations are enough here: the name table only needs these types as template arguments, so
// their full headers are not pulled in.
class QMargins;
class QMarginsF;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QSize;
class QSizeF;

namespace orv {

class Matrix2;
class Matrix3;
class Matrix4;
class Vector2;
class Vector3;
class Vector4;

namespace detail {

// The registered name of a payload type; other types go by their run-time name.
template<typename T>
struct XTypeNameOf
{
    // typeid names are implementation-defined and mangled on some compilers, hence deMangle. long
    // and unsigned long have no entry in the list below and end up here, apart from long long even
    // where both have 64 bits.
    static QString name() { return deMangle(typeid(T).name()); }
};

// The name must be the same wherever a payload is stored and read, because the text comparison in
// payloadAs and getPointerAt is what guards their casts.
#define ORV_XTREE_TYPE_NAME(T, constant) \
    template<> \
    struct XTypeNameOf<T> \
    { \
        static const QString &name() { return constant; } \
    };
ORV_XTREE_TYPE_NAME(bool, XTypeSet::str_bool)
ORV_XTREE_TYPE_NAME(char, XTypeSet::str_int8)
ORV_XTREE_TYPE_NAME(unsigned char, XTypeSet::str_uint8)
ORV_XTREE_TYPE_NAME(short, XTypeSet::str_int16)
ORV_XTREE_TYPE_NAME(unsigned short, XTypeSet::str_uint16)
ORV_XTREE_TYPE_NAME(int, XTypeSet::str_int32)
ORV_XTREE_TYPE_NAME(unsigned int, XTypeSet::str_uint32)
ORV_XTREE_TYPE_NAME(long long, XTypeSet::str_int64)
ORV_XTREE_TYPE_NAME(unsigned long long, XTypeSet::str_uint64)
ORV_XTREE_TYPE_NAME(float, XTypeSet::str_float)
ORV_XTREE_TYPE_NAME(double, XTypeSet::str_double)
ORV_XTREE_TYPE_NAME(Vector2, XTypeSet::str_Vector2)
ORV_XTREE_TYPE_NAME(Vector3, XTypeSet::str_Vector3)
ORV_XTREE_TYPE_NAME(Vector4, XTypeSet::str_Vector4)
ORV_XTREE_TYPE_NAME(Matrix2, XTypeSet::str_Matrix2)
ORV_XTREE_TYPE_NAME(Matrix3, XTypeSet::str_Matrix3)
ORV_XTREE_TYPE_NAME(Matrix4, XTypeSet::str_Matrix4)
ORV_XTREE_TYPE_NAME(QString, XTypeSet::str_QString)
ORV_XTREE_TYPE_NAME(QPoint, XTypeSet::str_QPoint)
ORV_XTREE_TYPE_NAME(QPointF, XTypeSet::str_QPointF)
ORV_XTREE_TYPE_NAME(QSize, XTypeSet::str_QSize)
ORV_XTREE_TYPE_NAME(QSizeF, XTypeSet::str_QSizeF)
ORV_XTREE_TYPE_NAME(QRect, XTypeSet::str_QRect)
ORV_XTREE_TYPE_NAME(QRectF, XTypeSet::str_QRectF)
ORV_XTREE_TYPE_NAME(QMargins, XTypeSet::str_QMargins)
ORV_XTREE_TYPE_NAME(QMarginsF, XTypeSet::str_QMarginsF)
ORV_XTREE_TYPE_NAME(XTree, XTree::str_XTree)
ORV_XTREE_TYPE_NAME(XTreeArray, XTreeArray::str_XTreeArray)
ORV_XTREE_TYPE_NAME(XLink, XLink::str_XLink)
ORV_XTREE_TYPE_NAME(XObject, XObject::str_XObject)
#undef ORV_XTREE_TYPE_NAME

template<typename T>
inline constexpr bool IsXNode = std::is_base_of_v<XObject, T>;

} // namespace detail

// const and volatile are stripped first, so int and const int share one name. References are not
// stripped, so callers pass the bare type, as setValMove does with its V.
template<typename T>
QString xTypeName()
{
    return detail::XTypeNameOf<std::remove_cv_t<T>>::name();
}

// ---------------------------------------------------------------- XDestructor

template<typename T>
XDestructor *XDestructor::create(T *p, bool isArray)
{
    XDestructor *d = new XDestructor;
    d->p = p;
    // The lambda keeps T for later, so the cast back before the delete runs the right destructor.
    // It reads d->p when it is called, not now, so a pointer cleared in the meantime makes it do
    // nothing.
    d->destroy = [d, isArray]() {
        if (!d->p)
            return;
        if (flagDebug)
            Logger::logFormatted<TEST>(isArray ? "...destroy Array of type '$'"
                                               : "...destroy Object of type '$'",
                                       xTypeName<T>());
        // Must match the allocation: createArray uses new T[n] and passes true, the single-object
        // setters use plain new and pass false. Mixing the two forms is undefined behaviour.
        if (isArray)
            delete[] static_cast<T *>(d->p);
        else
            delete static_cast<T *>(d->p);
    };
    return d;
}

// ---------------------------------------------------------------- XVal

template<typename T>
T *XVal::payloadAs() const
{
    // Names must match exactly; there is no step to a base class or a wider number. An int payload
    // asked for as double gives null, and so does a tree asked for as XObject, which is why
    // getPointer handles XObject itself.
    if (!pVal || type != xTypeName<T>())
        return nullptr;
    if constexpr (std::is_same_v<T, XTree>)
        return treePayload();
    else if constexpr (std::is_same_v<T, XTreeArray>)
        return arrayPayload();
    else
        return static_cast<T *>(pVal);
}

// V drops the reference and const that T may carry, so stored name and deleter belong to the plain
// type. V must be default-constructible and assignable, while setObject needs a copy constructor.
template<typename T>
void XVal::setValMove(T &&value, bool)
{
    using V = std::remove_cv_t<std::remove_reference_t<T>>;
    // The new object is made first: value may live inside the payload that goes.
    V *p = new V();
    *p = std::move(value);
    release("XVal::setValMove, destruc ????");
    take(p, XDestructor::create<V>(p, false), xTypeName<V>());
}

template<typename T>
void XVal::setObject(const T &value, bool)
{
    // Copied before the release, since value may refer into the payload about to go. If the copy
    // throws, the old payload is still in place.
    T *p = new T(value);
    release("XVal::setObject, destruc ????");
    take(p, XDestructor::create<T>(p, false), xTypeName<T>());
}

// ---------------------------------------------------------------- XTreeArray

template<typename T>
void XTreeArray::createArray(unsigned long long n)
{
    // The old contents go first, then new T[n]() value-initialises the elements, so an array of
    // int starts as zeros. With n = 0 the category is not set here.
    _deleteContents();
    T *block = new T[n]();
    adopt(block, XDestructor::create<T>(block, true), xTypeName<T>(), n);
    if constexpr (std::is_same_v<T, XTree>) {
        if (n)
            elementCategory = TREE;
    } else if constexpr (std::is_same_v<T, XLink>) {
        if (n)
            elementCategory = LINK;
    }
    setParentToChildren();
}

// Valid indexes run from 0 to count - 1; with count = 3, index 3 gives null. The type test guards
// the pointer arithmetic at the end, which steps by sizeof(T) and is right only for the stored
// element type.
template<typename T>
T *XTreeArray::getPointerAt(unsigned long long index) const
{
    if (elementType != xTypeName<T>()) {
        Logger::logFormatted<ERROR>("XTreeArray::getPointerAt, wrong type<$>, expected <$>",
                                    xTypeName<T>(), elementType);
        return nullptr;
    }
    if (index >= count || !ar) {
        Logger::logFormatted<ERROR>("XTreeArray::getPointerAt, out of range,  index:$, size():$",
                                    index, count);
        return nullptr;
    }
    return static_cast<T *>(ar) + index;
}

// ---------------------------------------------------------------- XTree

template<typename T>
void XTree::set(const QString &key, const T &value)
{
    // The copy is complete before the map is touched, so value may refer to something stored under
    // this same key. An existing entry is replaced whatever its type.
    XVal v;
    v.setObject<T>(value);
    map[key] = std::move(v);
}

// Returns a copy and converts nothing: a key holding the int 5 gives defaultValue when asked for
// as double. A missing key, an array or a tree is logged in debug mode only, a plain type mismatch
// in either mode.
template<typename T>
T XTree::get(const QString &key, const T &defaultValue) const
{
    const auto it = map.find(key);
    if (it == map.end()) {
        if (is_debug())
            Logger::logFormatted<DEBUG>("XTree::get<$>, '$' not found, return default object:'$'",
                                        xTypeName<T>(), key, defaultValue);
        return defaultValue;
    }
    const XVal &v = it->second;
    if (v.isArray()) {
        if (is_debug())
            Logger::logFormatted<WARNING>("XTree::get<$>, object is Array, return tDefault",
                                          xTypeName<T>());
        return defaultValue;
    }
    if (v.isTree()) {
        if (is_debug())
            Logger::logFormatted<WARNING>("XTree::get<$>, object is Tree, return tDefault",
                                          xTypeName<T>());
        return defaultValue;
    }
    const T *p = v.payloadAs<T>();
    if (!p) {
        Logger::logFormatted<WARNING>("XTree::get<$>, '$' holds type <$>, return tDefault",
                                      xTypeName<T>(), key, v.getType());
        return defaultValue;
    }
    return *p;
}

// QString and bool do not use the general template. These declarations must be seen before the
// first use, or that use would instantiate the general one.
template<>
ORV_BASE_EXPORT QString XTree::get<QString>(const QString &key, const QString &defaultValue) const;
template<>
ORV_BASE_EXPORT bool XTree::get<bool>(const QString &key, const bool &defaultValue) const;

template<typename T>
T &XTree::getRef(const QString &key, bool *ok)
{
    // One object per T backs the failed lookups, so the returned reference is valid even then;
    // only ok tells it from a stored value.
    static T shared {};
    const auto it = map.find(key);
    if (it == map.end()) {
        if (ok)
            *ok = false;
        if (is_debug())
            Logger::logFormatted<ERROR>("XTree::getRef, '$' not found - return default object",
                                        key);
        return shared;
    }
    T *p = it->second.payloadAs<T>();
    if (!p) {
        if (ok)
            *ok = false;
        Logger::logFormatted<WARNING>("XTree::getRef, '$' holds type <$>, want type <$>", key,
                                      it->second.getType(), xTypeName<T>());
        return shared;
    }
    if (ok)
        *ok = true;
    return *p;
}

template<typename T>
T *XTree::getPointer(const QString &key) const
{
    const auto it = map.find(key);
    if (it == map.end()) {
        if (is_debug())
            Logger::logFormatted<DEBUG>("XTree::getPointer, key:'$',not found !", key);
        return nullptr;
    }
    const XVal &v = it->second;
    if (is_debug())
        Logger::logFormatted<DEBUG>("XTree::getPointer<$>, key:'$', found, type <$>",
                                    xTypeName<T>(), key, v.getType());
    // An entry of link type is given out only when XLink itself is asked for; even XObject gets
    // null.
    if (v.isType(XLink::str_XLink) && !std::is_same_v<T, XLink>) {
        Logger::logFormatted<WARNING>(
            "XTree::getPointer, 1-WRONG TYPE, key:'$', type:'$', want type:'$',", key, v.getType(),
            xTypeName<T>());
        return nullptr;
    }
    if (v.isType(XTreeArray::str_XTreeArray)
        && !std::is_same_v<T, XTreeArray> && !std::is_same_v<T, XObject>) {
        Logger::logFormatted<WARNING>(
            "XTree::getPointer, 2-WRONG TYPE, key:'$', type:'$', want type:'$',", key, v.getType(),
            xTypeName<T>());
        return nullptr;
    }
    T *p = nullptr;
    // payloadAs would refuse XObject because no node is stored under that name, so the node kinds
    // are tried in turn and converted to their base.
    if constexpr (std::is_same_v<T, XObject>) {
        if (XTree *t = v.treePayload())
            p = t;
        else if (XTreeArray *a = v.arrayPayload())
            p = a;
        else
            p = v.linkPayload();
    } else {
        p = v.payloadAs<T>();
    }
    if (!p && v.hasPayload())
        Logger::logFormatted<WARNING>(
            "XTree::getPointer, 3-WRONG TYPE, key:'$', type:'$', want type:'$',", key, v.getType(),
            xTypeName<T>());
    return p;
}

namespace detail {
// Walks a path to the node before its last key; the last token is handed back.
ORV_BASE_EXPORT XObject *walkPath(XTree *start, const QString &path, QString &lastToken,
                                  bool &done);
ORV_BASE_EXPORT bool arrayIndexFromToken(const XTreeArray &array, const QString &token,
                                         unsigned long long &index);
} // namespace detail

// walkPath stops at the node before the last key. For keys a, b, c it returns the node at b with
// last = c, and the final step is made here according to whether that node is a tree or an array.
// With done set, the returned node is itself the target.
template<typename T>
T *XTree::pointerFromPath(const QString &path)
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("XTree::pointerFromPath<$>, q: '$'", xTypeName<T>(), path);
    QString last;
    bool done = false;
    XObject *node = detail::walkPath(this, path, last, done);
    if (!node)
        return nullptr;
    const auto wrongKind = [&path]() -> T * {
        Logger::logFormatted<WARNING>(
            "XTree::pointerFromPath<$>, '$' leads to another kind of node", xTypeName<T>(), path);
        return nullptr;
    };
    if (done) {
        // The walk ended on a node: it must be of the class asked for.
        T *p = nullptr;
        // Decided at compile time because dynamic_cast to a type such as int* would not compile.
        if constexpr (detail::IsXNode<T>)
            p = dynamic_cast<T *>(node);
        return p ? p : wrongKind();
    }
    if (XTree *t = dynamic_cast<XTree *>(node))
        return t->getPointer<T>(last);
    if (XTreeArray *a = dynamic_cast<XTreeArray *>(node)) {
        unsigned long long index = 0;
        if (!detail::arrayIndexFromToken(*a, last, index))
            return nullptr;
        // Node elements are cast by class, so asking for XObject works on an array of trees.
        // getPointerAt compares element names and would refuse that.
        if constexpr (detail::IsXNode<T>) {
            T *p = dynamic_cast<T *>(a->nodeAt(index));
            return p ? p : wrongKind();
        } else {
            return a->getPointerAt<T>(index);
        }
    }
    Logger::logFormatted<DEBUG>("LAST TOKEN, PROBLEMS !");
    return nullptr;
}

// Collects pointers into the live tree, not copies, and matches by exact type name. A tree with
// one int and an array of three ints gives one pointer for int, or four with includeArrayElements.
// The start tree itself is not in the result.
template<typename T>
std::vector<T *> XTree::get_by_type(bool recursive, bool includeArrayElements) const
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("XTree::get_by_type <$> recursive:$, includeArrayElements:$",
                                    xTypeName<T>(), recursive, includeArrayElements);
    std::vector<T *> found;
    const QString name = xTypeName<T>();
    // A std::function because the lambda calls itself by name, which a plain auto lambda cannot
    // do.
    std::function<void(const XTree &)> visit = [&](const XTree &tree) {
        for (const auto &[key, v] : tree.map) {
            if (v.isType(name)) {
                if (T *p = v.template payloadAs<T>())
                    found.push_back(p);
            } else if (includeArrayElements) {
                if (XTreeArray *a = v.arrayPayload(); a && a->isType(name) && a->getArray())
                    for (unsigned long long i = 0; i < a->size(); ++i)
                        found.push_back(static_cast<T *>(a->getArray()) + i);
            }
            if (!recursive)
                continue;
            // Entered after the entry itself was tested, so a matching sub-tree comes before its
            // own contents.
            if (const XTree *sub = v.treePayload())
                visit(*sub);
            else if (const XTreeArray *a = v.arrayPayload(); a && a->isCategoryTree())
                for (XTree *element : a->tree_pointers())
                    visit(*element);
        }
    };
    visit(*this);
    if (is_debug())
        Logger::logFormatted<DEBUG>(
            "XTree::get_by_type <$> recursive:$, includeArrayElements:$, Objects:$", xTypeName<T>(),
            recursive, includeArrayElements, found.size());
    return found;
}

} // namespace orv
