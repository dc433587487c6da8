#pragma once

#include <orv/AtomicBits.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class QDataStream;
class QFileInfo;
class QIODevice;

namespace orv {

class MD5;
class XByteArray;
class XDataStream;
class XLink;
class XMem;
class XStringStream;
class XTree;
class XTreeArray;
class XTypeSupporter;
struct XRamInfo;

// Category of a value, and of the elements of an array. The numbers are part of the stream.
enum XCategory : unsigned char { SIMPLE = 1, TREE = 2, ARRAY = 3, LINK = 4 };

// Owns one payload through a destroy function bound to this owner: the function destroys
// whatever p holds when it runs.
class ORV_BASE_EXPORT XDestructor
{
public:
    static bool flagDebug;

    XDestructor() = default;
    // Owners are handed over by pointer only; a copy would destroy what the source holds.
    XDestructor(const XDestructor &) = delete;
    XDestructor &operator=(const XDestructor &) = delete;
    ~XDestructor();

    // Destroys the payload once; a second call finds nothing.
    void kill();
    // Forgets the payload without destroying it.
    void setNull() { p = nullptr; }
    void *pointer() const { return p; }

    template<typename T>
    static XDestructor *create(T *p, bool isArray);

private:
    void *p = nullptr;
    std::function<void()> destroy;
};

// The names of the value types a tree knows, by category: simple, tree and array types.
class ORV_BASE_EXPORT XTypeSet
{
public:
    static const QString str_bool, str_int8, str_uint8, str_int16, str_uint16, str_int32,
        str_uint32, str_int64, str_uint64, str_float, str_double, str_Vector2, str_Vector3,
        str_Vector4, str_Matrix2, str_Matrix3, str_Matrix4, str_QString, str_XTree, str_XTreeArray,
        str_XLink, str_QPoint, str_QPointF, str_QSize, str_QSizeF, str_QRect, str_QRectF,
        str_QMargins, str_QMarginsF;

    XTypeSet();
    XTypeSet(const XTypeSet &) = default;
    XTypeSet(XTypeSet &&) = default;
    XTypeSet &operator=(const XTypeSet &) = default;
    XTypeSet &operator=(XTypeSet &&) = default;

    bool isTypeSimple(const QString &name) const { return sets[0].count(name) != 0; }
    bool isTypeTree(const QString &name) const { return sets[1].count(name) != 0; }
    bool isTypeArray(const QString &name) const { return sets[2].count(name) != 0; }
    bool isTypeLink(const QString &name) const { return name == str_XLink; }
    bool contains(const QString &name) const;
    void showTypes(unsigned int indent) const;

protected:
    bool _addType(const QString &name, unsigned int categoryIndex);

private:
    std::set<QString> sets[3];
};

// Base of the node classes: a flag word and the parent pointer (a back pointer, owning nothing).
class ORV_BASE_EXPORT XObject
{
public:
    static const QString str_XObject;
    static XAtomic<bool> atomicFlagDebug;

    XObject() = default;
    XObject(const XObject &other);
    XObject &operator=(const XObject &other);
    virtual ~XObject();

    virtual QString toString(const XTypeSupporter &types) const;
    virtual unsigned char category() const;
    virtual XTree *getTree(const QString &key);
    virtual XObject *objectByKey(const QString &key);
    virtual QString keyOf(const XObject *child) const;
    virtual QString path() const;
    virtual void show(const XTypeSupporter &types, unsigned int indent, const QString &name,
                      bool asLink, long long index) const;
    virtual void toStream(XStringStream &out, const XTypeSupporter &types, unsigned int indent,
                          const QString &name, bool asLink, long long index) const;

    XObject *parent() const { return pParent; }
    void setParent(XObject *parent);
    XObject *rootObject();
    const XObject *rootObject() const;
    bool isRoot() const { return pParent == nullptr; }
    unsigned int level() const;
    bool hasSameRoot(XObject *other) const;

    static void set_debug(bool on) { atomicFlagDebug.store(on); }
    static bool is_debug() { return atomicFlagDebug.load(); }

protected:
    void _swapObject(XObject &&other);
    // Exchanges the flag words only. Moves use it: a parent pointer tells where an object
    // lives, which moving contents does not change.
    void _swapFlags(XObject &other);
    // This object lies below ancestor (through trees and arrays).
    bool isBelow(const XObject *ancestor) const;
    void _setParentUnchecked(XObject *parent) { pParent = parent; }

    AtomicBits flags;

private:
    XObject *pParent = nullptr;
};

// One entry's value: a type name, a category and one heap payload owned through its XDestructor.
class ORV_BASE_EXPORT XVal
{
public:
    static bool flagDebug;

    XVal();
    XVal(XVal &&other) noexcept;
    XVal &operator=(XVal &&other) noexcept;
    XVal(const XVal &) = delete;
    XVal &operator=(const XVal &) = delete;
    virtual ~XVal();

    const QString &getType() const { return type; }
    void setType(const QString &t) { type = t; }
    bool isType(const QString &t) const { return type == t; }
    unsigned char getCategory() const { return cat; }
    void setCategory(unsigned char c) { cat = c; }
    bool isSimpleType() const { return cat == SIMPLE; }
    bool isTree() const { return cat == TREE; }
    bool isArray() const { return cat == ARRAY; }
    bool isLink() const { return cat == LINK; }
    static QString categoryToString(unsigned char category);

    const void *pointer() const { return pVal; }
    void *pointer() { return pVal; }
    bool hasPayload() const { return pVal != nullptr; }
    bool isSamePointer(const void *p) const;

    // The payload when it is of that kind (category and type name agree), else null.
    XTree *treePayload() const;
    XTreeArray *arrayPayload() const;
    XLink *linkPayload() const;
    // The payload as T when the type name is T's, else null.
    template<typename T>
    T *payloadAs() const;

    // Moves (copies) value into a new heap T and takes it as payload; the previous payload is
    // destroyed. The category is left to the caller. One object is made, so the flag must be false.
    template<typename T>
    void setValMove(T &&value, bool asArray = false);
    template<typename T>
    void setObject(const T &value, bool asArray = false);

    QString toString() const;
    QString toStringExtended(const XTypeSupporter &types) const;
    void showExtended(unsigned int indent, const XTypeSupporter &types) const;

    static void setDebug(bool on) { flagDebug = on; }
    static bool isDebug() { return flagDebug; }

private:
    void release(const char *caller);
    void take(void *payload, XDestructor *destroyer, const QString &typeName);

    QString type;
    void *pVal = nullptr;
    unsigned char cat = SIMPLE;
    XDestructor *owner = nullptr;
};

// A link to another tree of the same tree: the target pointer and the target's path (URL).
class ORV_BASE_EXPORT XLink : public XObject
{
public:
    static const QString str_XLink;

    XLink() = default;
    explicit XLink(const QString &url);
    explicit XLink(XObject *object);
    XLink(XLink &&other) noexcept;
    XLink &operator=(XLink &&other) noexcept;
    ~XLink() override;

    QString toString(const XTypeSupporter &types) const override;
    unsigned char category() const override { return LINK; }

    XObject *object() { return pObject; }
    const XObject *object() const { return pObject; }
    void setObject(XObject *object) { pObject = object; }
    const QString &url() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }
    bool isValid() const { return pObject != nullptr; }
    explicit operator bool() const { return isValid(); }
    // The target when it is still a node of the link's own tree, else null.
    XObject *liveObject() const;

    bool URL_to_pointer(XTree *owner);
    bool pointer_to_URL();

private:
    XObject *pObject = nullptr;
    QString m_url;
};

// Contiguous elements of one type, owned through an XDestructor.
class ORV_BASE_EXPORT XTreeArray : public XObject
{
public:
    static const QString str_XTreeArray;

    XTreeArray();
    // Moves keep both arrays' parents, as the tree moves do.
    XTreeArray(XTreeArray &&other) noexcept;
    XTreeArray &operator=(XTreeArray &&other) noexcept;
    ~XTreeArray() override;

    QString toString(const XTypeSupporter &types) const override;
    unsigned char category() const override { return elementCategory; }
    XTree *getTree(const QString &key) override;
    XObject *objectByKey(const QString &key) override;
    QString keyOf(const XObject *child) const override;
    void show(const XTypeSupporter &types, unsigned int indent, const QString &name, bool asLink,
              long long index) const override;

    const QString &type() const { return elementType; }
    bool isType(const QString &t) const { return elementType == t; }
    unsigned long long size() const { return count; }
    void *getArray() { return ar; }
    const void *getArray() const { return ar; }
    explicit operator bool() const { return count > 0; }
    void setCategory(unsigned char c) { elementCategory = c; }
    bool isCategorySimple() const { return elementCategory == SIMPLE; }
    bool isCategoryTree() const { return elementCategory == TREE; }
    bool isCategoryLink() const { return elementCategory == LINK; }
    bool isCategoryArray() const { return elementCategory == ARRAY; }
    void setParentToChildren();

    // Storage for n value-initialised elements of T.
    template<typename T>
    void createArray(unsigned long long n);
    // Takes over a block of n elements named typeName, owned by destroyer.
    void adopt(void *block, XDestructor *destroyer, const QString &typeName, unsigned long long n);
    std::vector<XTree *> tree_pointers() const;
    template<typename T>
    T *getPointerAt(unsigned long long index) const;

    QString toStringExtended(const XTypeSupporter &types) const;
    void showExtended(unsigned int indent, const QString &name, const XTypeSupporter &types) const;
    void showExtended(unsigned int indent, const XTypeSupporter &types) const;
    void showTrees(unsigned int indent, const QString &name, unsigned long long n,
                   const XTypeSupporter &types) const;
    void toStreamTrees(XStringStream &out, unsigned int indent, const QString &name,
                       unsigned long long n, const XTypeSupporter &types) const;
    void toStream_Extended(XStringStream &out, unsigned int indent, const QString &name,
                           const XTypeSupporter &types) const;

protected:
    void _deleteContents();

private:
    friend class XTree;
    void takeStorage(XTreeArray &other);
    // Element i as a node, for tree and link elements; null otherwise.
    XObject *nodeAt(unsigned long long i) const;

    void *ar = nullptr;
    QString elementType;
    XDestructor *destruct = nullptr;
    unsigned long long count = 0;
    unsigned char elementCategory = SIMPLE;
};

// The entries of a tree sorted by kind, for the text output; pointers into the tree.
struct ORV_BASE_EXPORT XTree_View
{
    using Entry = std::pair<const QString *, const XVal *>;
    std::vector<Entry> trees;
    std::vector<Entry> arrays;
    std::vector<Entry> links;
    std::vector<Entry> values;
};

// The typed value tree: values under text keys, in key order.
class ORV_BASE_EXPORT XTree : public XObject
{
public:
    static const QString str_XTree;
    static XAtomic<bool> flagDebug;

    XTree();
    // Takes other's entries, file name and flags; the new tree is a root, other keeps its parent.
    XTree(XTree &&other) noexcept;
    // Exchanges entries, file name and flags with other; other destroys this tree's former
    // entries. Both keep their parents. A tree below this one hands its entries over and goes
    // with this tree's former entries; a tree above this one is refused.
    XTree &operator=(XTree &&other) noexcept;
    ~XTree() override;

    QString toString(const XTypeSupporter &types) const override;
    unsigned char category() const override { return TREE; }
    XTree *getTree(const QString &key) override;
    XObject *objectByKey(const QString &key) override;
    QString keyOf(const XObject *child) const override;
    void show(const XTypeSupporter &types, unsigned int indent, const QString &name, bool asLink,
              long long index) const override;
    void toStream(XStringStream &out, const XTypeSupporter &types, unsigned int indent,
                  const QString &name, bool asLink, long long index) const override;
    virtual QString getTypeAsString() const;
    virtual QString getType() const;

    bool containsKey(const QString &key) const { return map.count(key) != 0; }
    bool isEmpty() const { return map.empty(); }
    bool isValid() const { return !map.empty(); }
    explicit operator bool() const { return isValid(); }
    unsigned int countChildren() const { return static_cast<unsigned int>(map.size()); }
    std::map<QString, XVal> &getMap() { return map; }
    const std::map<QString, XVal> &getMap() const { return map; }

    // A missing key gives a shared empty value; the read-only form never adds an entry, the
    // writable one adds an empty entry only when no found flag is given.
    const XVal &getVal(const QString &key, bool *found = nullptr) const;
    XVal &getVal(const QString &key, bool *found = nullptr);
    bool erase(const QString &key);
    void clear();

    void setString(const QString &key, const QString &value);
    template<typename T>
    void set(const QString &key, const T &value);
    // The stored value when it is a simple value of T's type, else the default.
    template<typename T>
    T get(const QString &key, const T &defaultValue) const;
    template<typename T>
    T &getRef(const QString &key, bool *ok = nullptr);
    bool isFlag(const QString &key, bool defaultValue) const;
    XTree *moveTree(const QString &key, XTree &&tree);
    void setArray(const QString &key, XTreeArray &&array);
    void set_XByteArray(const QString &key, const XByteArray &bytes);
    const XTreeArray &get_tree_array(const QString &key) const;
    XByteArray get_XByteArray(const QString &key) const;
    void set_parent_recursive();

    void setFilename(const QString &name) { fileName = name; }
    const QString &getFilename() const { return fileName; }
    bool isBoundToFile(bool checkExists) const;
    bool isPureXTree() const { return getTypeAsString() == str_XTree; }

    // Paths and links.
    template<typename T>
    T *getPointer(const QString &key) const;
    template<typename T>
    T *pointerFromPath(const QString &path);
    XTree *pointerFromPath(const QString &path) { return pointerFromPath<XTree>(path); }
    template<typename T>
    std::vector<T *> get_by_type(bool recursive, bool includeArrayElements) const;
    void setLink(const QString &key, const QString &path);
    void setLink(const QString &key, XTree *target);
    void URL_to_pointer();
    void pointer_to_URL();

    // Binary stream.
    bool writeToStream(XDataStream &stream) const;
    // Adds the entries of a tree stream; false (stream marked failed) on damaged data, with the
    // entries read before the damage added.
    bool readFromStream(XDataStream &stream);
    bool writeToDevice(QIODevice &device, const XTypeSupporter &types) const;
    // Replaces the content by the tree on the device. False on damaged data, keeping what was
    // read before the damage; false with an empty tree when the device holds another type.
    bool readFromDevice(QIODevice &device, const XTypeSupporter &types);

    // Containers.
    XMem createMem(const XTypeSupporter &types) const;
    XByteArray createByteArray(const XTypeSupporter &types) const;
    static XTree load(XMem &block, const XTypeSupporter &types);
    static XTree load(const QString &file, const XTypeSupporter &types);
    bool loadFromFile(const QString &file, const XTypeSupporter &types);
    bool save(const XTypeSupporter &types);
    bool saveAsFile(const QString &file, const XTypeSupporter &types);
    XByteArray write_to_compressed_bytes(const XTypeSupporter &types) const;
    // False, with an empty tree, when the frame is damaged or holds no tree.
    bool read_from_compressed_bytes(const XByteArray &bytes, const XTypeSupporter &types);
    bool save_as_compressed_file(const QString &file, const XTypeSupporter &types);
    bool save_as_compressed_file(const QFileInfo &file, const XTypeSupporter &types);
    bool load_from_compressed_file(const QString &file, const XTypeSupporter &types);
    bool load_from_compressed_file(const QFileInfo &file, const XTypeSupporter &types);
    QString create_string_base64(const XTypeSupporter &types) const;
    static XTree create_tree_from_base64(const QString &text, const XTypeSupporter &types);
    unsigned long long calc_mem_size(const XTypeSupporter &types) const;
    MD5 calc_MD5(const XTypeSupporter &types) const;
    QString calc_MD5Sum(const XTypeSupporter &types) const;
    XRamInfo createRamInfo(const XTypeSupporter &types, bool withMD5) const;
    void copy(XTree *target, const XTypeSupporter &types) const;
    XTree create_copy(const XTypeSupporter &types) const;

    // Text output.
    XTree_View treeView() const;
    QString toStringExtended(const XTypeSupporter &types) const;
    void showLinks(unsigned int indent) const;

protected:
    virtual void _move(XTree &other);
    void _swap(XTree &&other);

private:
    friend class XTreeArray;
    QString heading(const XTypeSupporter &types, const QString &name, bool asLink,
                    long long index) const;
    bool readFromStreamChecked(XDataStream &stream);

    std::map<QString, XVal> map;
    QString fileName;
};

// Stream operators: the tree stream of writeToStream and readFromStream.
ORV_BASE_EXPORT QDataStream &operator<<(XDataStream &stream, const XTree &tree);
ORV_BASE_EXPORT QDataStream &operator>>(XDataStream &stream, XTree &tree);

} // namespace orv

#include <orv/inline/XTree_inline.h>
