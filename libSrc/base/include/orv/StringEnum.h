#pragma once

#include <orv/base_export.h>

#include <QString>

#include <vector>

namespace orv {

// A choice among fixed texts kept as one text "index,item,item,...", so that it fits into one
// attribute. The leading index is optional; empty pieces do not count.
class ORV_BASE_EXPORT StringEnum
{
public:
    StringEnum();
    explicit StringEnum(const QString &text);
    explicit StringEnum(const std::vector<QString> &items);
    StringEnum(const StringEnum &other);
    StringEnum &operator=(const StringEnum &other);

    virtual ~StringEnum();
    virtual bool isEnumString(const QString &text) const;
    virtual void show(unsigned int indent);
    virtual int index() const;
    virtual QString enumStr() const;
    virtual void setIndex(int i);

    void fromString(const QString &text) { this->text = text; }
    QString toString() const { return text; }
    std::vector<QString> getVectorStrings() const;

private:
    QString text;
};

// A text held in its base64 form (UTF-8 bytes, standard alphabet, "=" padding).
class ORV_BASE_EXPORT String64
{
public:
    String64();
    String64(const String64 &other);
    String64 &operator=(const String64 &other);
    String64 &operator=(QString plain);
    virtual ~String64();

    void fromString(const QString &plain);
    // The plain text.
    QString toString() const;
    QString getString64() const { return encoded; }
    void setString64(const QString &base64) { encoded = base64; }

private:
    QString encoded;
};

} // namespace orv
