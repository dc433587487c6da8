#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// The base of every object that carries a name.
class ORV_BASE_EXPORT NameAble
{
public:
    NameAble();
    NameAble(const QString &name);
    // UTF-8; null gives an empty name.
    NameAble(const char *name);
    NameAble(const NameAble &other);
    NameAble &operator=(const NameAble &other);
    virtual ~NameAble();
    virtual QString toString();
    virtual QString orvType();

    QString getName() const { return name; }
    void setName(const QString &n) { name = n; }
    bool hasName() const { return !name.isEmpty(); }
    bool isName(const QString &text) const { return name == text; }

private:
    QString name;
};

} // namespace orv
