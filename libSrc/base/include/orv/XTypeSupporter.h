#pragma once

#include <orv/NameAble.h>
#include <orv/XTree.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class XDataStream;

// The registry through which value trees are written, read and printed by type name. Every
// caller uses the one process-wide instance basicTypes(), named "Standard".
class ORV_BASE_EXPORT XTypeSupporter : public NameAble
{
public:
    static const XTypeSupporter &basicTypes();

    XTypeSupporter();
    XTypeSupporter(const XTypeSupporter &other);
    XTypeSupporter &operator=(const XTypeSupporter &other);
    ~XTypeSupporter() override;

    bool hasType(const QString &type) const { return types.contains(type); }
    bool isSimpleType(const QString &type) const { return types.isTypeSimple(type); }
    bool isTreeType(const QString &type) const { return types.isTypeTree(type); }
    bool isArrayType(const QString &type) const { return types.isTypeArray(type); }
    bool isLink(const QString &type) const { return types.isTypeLink(type); }
    // A name with handlers for values and arrays.
    bool isRegistered(const QString &type) const;
    // Whether writeVal can write the value whole, so that it reads back.
    bool canWrite(const XVal &value) const;
    void showKnownTypes(unsigned int indent) const;

    using NameAble::toString;
    virtual QString arrayAsString(const XTreeArray &array) const;
    virtual bool showArray(const XTreeArray &array, unsigned int indent) const;
    virtual QString toString(const XTreeArray &array) const;

protected:
    friend class XDataStream;
    friend class XVal;

    virtual bool writeVal(XDataStream &stream, const XVal &value) const;
    virtual bool readVal(XDataStream &stream, const QString &type, XVal &value) const;
    virtual bool readTreeArray(XDataStream &stream, const QString &elementType, XVal &value,
                               unsigned long long count) const;
    virtual QString val_simpleType_as_String(const XVal &value) const;
    virtual bool writeArray(XDataStream &stream, const XTreeArray &array) const;
    virtual bool readArray(XDataStream &stream, const QString &elementType,
                           unsigned long long count, XVal &value) const;
    virtual bool writeTree(XDataStream &stream, const XVal &value) const;
    virtual bool readTree(XDataStream &stream, XVal &value, const QString &type) const;

private:
    XTypeSet types;
};

} // namespace orv
