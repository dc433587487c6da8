/*
 * Keeps a set of named values as text in one sorted map and offers typed reading and writing over
 * it. The abstract class fixes the operations other code can rely on, and XRecord implements them
 * over its map and adds conversions for geometry, bytes, arrays and resources. Text enters through
 * the parsers, which hand their pairs to the virtual setString, the path the added typed setters
 * take too. A derived class that overrides setString therefore sees these writes, while code that
 * touches the protected map directly bypasses it.
 */
#pragma once

#include <orv/StringEnum.h>
#include <orv/base_export.h>

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QByteArray;

namespace orv {

// Forward declarations are enough here because these types appear only in references, return types
// and a static declaration. Code that calls get_mem or getRes receives the object by value and
// needs the full definition of XMem or Res.
class XStringStream;
class XMem;
struct Res;

// The interface of every attribute record: 34 operations in a fixed order, the first table of
// every record class. It owns nothing, so it needs no virtual destructor of its own.
class ORV_BASE_EXPORT AbstractXRecord
{
public:
    using KeyValueFormatter = std::function<QString(const QString &key, const QString &value)>;

    // The default formatter of one attribute: "key: 'value'".
    static const KeyValueFormatter kvAsString;

    AbstractXRecord() = default;

    // The order of these declarations decides the slots of the virtual table. Inserting, removing
    // or moving one shifts those after it, so code built against the old order would call the
    // wrong operation until it is rebuilt. The formatter has no default argument; pass kvAsString
    // for the default form.
    virtual void showContents(unsigned int indent, unsigned int level,
                              KeyValueFormatter formatter) const = 0;
    virtual QString toString() const = 0;
    virtual QString toStringAttributes() const = 0;
    virtual QString realTypeAsString() const = 0;
    virtual void setBool(const QString &key, bool value) = 0;
    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void setShort(const QString &key, short value) = 0;
    virtual void setInt(const QString &key, int value) = 0;
    virtual void setUInt(const QString &key, unsigned int value) = 0;
    // Takes long long rather than long, so the value has 64 bits even on platforms where long has
    // 32. A value such as 5000000000 fits here but not in setInt, whose 32-bit range ends at
    // 2147483647.
    virtual void setLong(const QString &key, long long value) = 0;
    virtual void setULong(const QString &key, unsigned long long value) = 0;
    virtual void setFloat(const QString &key, float value) = 0;
    virtual void setDouble(const QString &key, double value) = 0;
    // The fallback has no default argument in this group, so the caller has to name one at each
    // call.
    virtual QString getString(const QString &key, const QString &def) const = 0;
    virtual short getShort(const QString &key, short def) const = 0;
    virtual int getInt(const QString &key, int def) const = 0;
    virtual unsigned int getUInt(const QString &key, unsigned int def) const = 0;
    virtual long long getLong(const QString &key, long long def) const = 0;
    virtual unsigned long long getULong(const QString &key, unsigned long long def) const = 0;
    virtual float getFloat(const QString &key, float def) const = 0;
    virtual double getDouble(const QString &key, double def) const = 0;
    virtual unsigned int countAttributes() const = 0;
    virtual bool hasAttributes() const = 0;
    virtual bool hasAttribute(const QString &key) const = 0;
    virtual bool isString(const QString &key, const QString &value) const = 0;
    virtual bool hasKey(const QString &key) const = 0;
    virtual void setName(const QString &name) = 0;
    virtual bool isName(const QString &name) const = 0;
    virtual QString getName() const = 0;
    virtual bool hasName() const = 0;
    virtual bool isEnabled(bool def) const = 0;
    virtual void setEnabled(bool value) = 0;
    virtual void clear() = 0;
    // Not const, unlike the other queries of this interface, so it cannot be called through a
    // const record. Use hasAttributes or countAttributes there.
    virtual bool isEmpty() = 0;

protected:
    // Protected and not virtual: deleting through an AbstractXRecord pointer does not compile.
    // Delete through an XRecord pointer instead, whose destructor is virtual.
    ~AbstractXRecord() = default;
    // Protected copying keeps outside code from assigning one record to another through the
    // interface, which would leave the attributes behind because this base holds none.
    AbstractXRecord(const AbstractXRecord &) = default;
    AbstractXRecord &operator=(const AbstractXRecord &) = default;
};

// Named text attributes kept in key order (QString's operator<, case-sensitive), with typed
// access on top. Every XML element is one; so are argument lists, MIME parameters and headers.
struct ORV_BASE_EXPORT XRecord : public AbstractXRecord
{
    // Defaults of the geometry getters.
    static const QRect QRECT_DEFAULT;
    static const QRectF QRECT_F_DEFAULT;
    static const QPoint QPOINT_DEFAULT;
    static const QPointF QPOINT_F_DEFAULT;
    static const QSize QSIZE_DEFAULT;
    static const QSizeF QSIZE_F_DEFAULT;
    static const QMargins QMARGINS_DEFAULT;
    // A static member may be declared while its type is still incomplete; its definition needs the
    // full Res.
    static const Res RES_DEFAULT;

    // The copy and move operations are declared explicitly because a class with its own destructor
    // gets no implicit moves and would silently copy instead.
    XRecord();
    XRecord(const XRecord &other);
    // The noexcept matters to containers: a std::vector of records moves its elements when it
    // grows, but would copy them if this move could throw.
    XRecord(XRecord &&other) noexcept;
    XRecord &operator=(const XRecord &other);
    XRecord &operator=(XRecord &&other) noexcept;

    void showContents(unsigned int indent, unsigned int level,
                      KeyValueFormatter formatter) const override;
    QString toString() const override;
    QString toStringAttributes() const override;
    QString realTypeAsString() const override;
    void setBool(const QString &key, bool value) override;
    void setString(const QString &key, const QString &value) override;
    void setShort(const QString &key, short value) override;
    void setInt(const QString &key, int value) override;
    void setUInt(const QString &key, unsigned int value) override;
    void setLong(const QString &key, long long value) override;
    void setULong(const QString &key, unsigned long long value) override;
    void setFloat(const QString &key, float value) override;
    void setDouble(const QString &key, double value) override;
    QString getString(const QString &key, const QString &def) const override;
    short getShort(const QString &key, short def) const override;
    int getInt(const QString &key, int def) const override;
    unsigned int getUInt(const QString &key, unsigned int def) const override;
    long long getLong(const QString &key, long long def) const override;
    unsigned long long getULong(const QString &key, unsigned long long def) const override;
    float getFloat(const QString &key, float def) const override;
    double getDouble(const QString &key, double def) const override;
    unsigned int countAttributes() const override;
    bool hasAttributes() const override;
    bool hasAttribute(const QString &key) const override;
    bool isString(const QString &key, const QString &value) const override;
    bool hasKey(const QString &key) const override;
    void setName(const QString &name) override;
    bool isName(const QString &name) const override;
    QString getName() const override;
    bool hasName() const override;
    bool isEnabled(bool def) const override;
    void setEnabled(bool value) override;
    void clear() override;
    bool isEmpty() override;

    // Makes deletion through an XRecord pointer run the destructor of the derived class. The
    // virtual functions declared from here on are not part of AbstractXRecord and need an XRecord
    // to be called.
    virtual ~XRecord();

    // separated false: key="value" pairs; separated true: key=value items cut at ";" (and at
    // line ends as well when lineBreaks is true).
    virtual void fromString(const QString &text, bool separated, bool lineBreaks);
    virtual void fromEnvironment();
    virtual QString toStringEnv() const;
    virtual QString toStringCmd() const;
    virtual void setVisible(bool value);
    virtual void reset();

    // Gives a reference to the live map, not a copy: it shows later changes and must not outlive
    // the record. Removing the attribute an iterator stands on invalidates that iterator, so a
    // loop that removes attributes should run over keys(), which returns its own vector.
    const std::map<QString, QString> &getAttributes() const { return attributes; }
    std::vector<QString> keys() const;
    QString firstKey() const;
    void removeAttrib(const QString &key);
    void copyAttributesTo(XRecord *table) const;
    // Not const, unlike getString, so it needs a record that may be modified.
    QString getSetString(const QString &key, const QString &def);
    bool hasEnabledFlag() const;
    bool hasVisibleFlag() const;
    // Not virtual, although setVisible is; a derived class that redefines it is not reached
    // through an XRecord pointer. isEnabled, by contrast, is virtual.
    bool isVisible(bool def) const;

    // Typed forms; each is stored as text through setString and read back through getString.
    bool getBool(const QString &key, bool def) const;
    // Like getBool, absent from AbstractXRecord, which declares only setBool; reading a truth
    // value needs an XRecord.
    bool isBool(const QString &key, bool def) const;

    // Read the value back with getBase64String; getString on the same key gives the text as it is
    // stored.
    void setBase64String(const QString &key, const QString &text);
    QString getBase64String(const QString &key, const QString &def) const;
    void setString64(const QString &key, const String64 &value);
    void setStringEnum(const QString &key, const StringEnum &value);
    StringEnum getStringEnum(const QString &key, const StringEnum &def) const;
    QString getExistingFile(const QString &key, const QString &def) const;

    void setQByteArray(const QString &key, const QByteArray &bytes);
    // Takes no fallback, so when a missing key must be told apart from empty data, test for the
    // key first.
    QByteArray getQByteArray(const QString &key) const;
    void set_mem(const QString &key, const XMem &mem);
    XMem get_mem(const QString &key) const;
    void set_string_array(const QString &key, const std::vector<QString> &strings);
    std::vector<QString> get_string_array(const QString &key) const;
    std::vector<QString> getArrayString(const QString &key) const;
    // The pointer carries no length of its own, so n must not exceed the number of floats behind
    // it.
    void setArrayFloat(const QString &key, const float *values, unsigned int n);
    // The caller owns out and must provide room for n floats, 16 bytes for n = 4 with 4-byte
    // floats. Check the result before using the values.
    bool getArrayFloat(const QString &key, float *out, unsigned int n) const;
    bool hasArray(const QString &key) const;

    void setQPoint(const QString &key, const QPoint &value);
    // Without a second argument the shared constant is the fallback; the other geometry getters
    // follow the same pattern.
    QPoint getQPoint(const QString &key, const QPoint &def = QPOINT_DEFAULT) const;
    void setQPointF(const QString &key, const QPointF &value);
    QPointF getQPointF(const QString &key, const QPointF &def = QPOINT_F_DEFAULT) const;
    void setQRect(const QString &key, const QRect &value);
    QRect getQRect(const QString &key, const QRect &def = QRECT_DEFAULT) const;
    void setQRectF(const QString &key, const QRectF &value);
    QRectF getQRectF(const QString &key, const QRectF &def = QRECT_F_DEFAULT) const;
    void setQSize(const QString &key, const QSize &value);
    QSize getQSize(const QString &key, const QSize &def = QSIZE_DEFAULT) const;
    void setQSizeF(const QString &key, const QSizeF &value);
    QSizeF getQSizeF(const QString &key, const QSizeF &def = QSIZE_F_DEFAULT) const;
    void setQMargins(const QString &key, const QMargins &value);
    QMargins getQMargins(const QString &key, const QMargins &def = QMARGINS_DEFAULT) const;
    void setRes(const QString &key, const Res &value);
    Res getRes(const QString &key, const Res &def) const;
    Res getRes(const QString &key) const;

protected:
    using AttributeWriter = std::function<void(XStringStream &out, const QString &key,
                                               const QString &value, bool last)>;
    // The flag passed to the writer marks the final attribute, so it can leave out a trailing
    // separator: a=1 and b=2 become "a=1; b=2" when "; " is written only while last is false.
    QString attributesLoop(const AttributeWriter &fn) const;

    // Holds one value per key, compared by UTF-16 code units: "B" (66) comes before "a" (97), and
    // "10" before "9". In derived classes look keys up with find, since operator[] inserts an
    // empty value for a missing key.
    std::map<QString, QString> attributes;
};

// key="value" key2="value2": stores each pair through the record's setString.
ORV_BASE_EXPORT void parseAttributesClassic(const QString &text, XRecord &record);
// key=value; key2="value 2" with the given item separators.
ORV_BASE_EXPORT void parseAttributesSeparated(const QString &text, XRecord &record,
                                              const QString &separators);

} // namespace orv
