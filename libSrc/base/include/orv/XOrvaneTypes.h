#pragma once

#include <orv/XNode.h>
#include <orv/base_export.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orv {

class Scheme;

// One child type a described type accepts, with how many of it ("*" or "n": no limit).
class ORV_BASE_EXPORT Child : public XNode
{
public:
    Child() = default;
    QString toString() const override;

    QString getTheType() const;
    unsigned int countMin() const;
    unsigned int countMax() const;
};

// One attribute of a described type: its key, value type, default, range, choices and labels.
class ORV_BASE_EXPORT Attr : public XNode
{
public:
    Attr() = default;
    QString getName() const override;

    QString getParentType() const;
    QString getDefault() const;
    QString getCombo() const;
    QString getMin() const;
    QString getMax() const;
    QString toolTip() const;
    bool hasDefault() const;
    bool hasCombo() const;
    bool hasMin() const;
    bool hasMax() const;
    bool isReadOnly() const;
    bool isEnabled() const;
    bool isUserDefined() const;
    void setDefault(const QString &text);
    void setCombo(const QString &text);
    void setLabel(const QString &text);
    void setMin(const QString &text);
    void setMax(const QString &text);
    void setToolTip(const QString &text);
    void setReadOnly(bool value);

    using XNode::isEnabled;
};

// A type description: each child element describes one type by its element type.
class ORV_BASE_EXPORT XOrvaneTypes : public XNode
{
public:
    XOrvaneTypes() = default;
    QString toString() const override;

    std::vector<QString> getAllTypes() const;
    bool hasChildType(const QString &type) const;
    Scheme getScheme(const QString &type);
    // The first described type, or null for a description without types.
    XNode *getTheRootNode();
    bool checkTypeRelation(const QString &parentType, const QString &childType) const;
    bool checkDescription();
    bool checkTypes(const QSet<QString> &known) const;
    bool checkTypes(std::function<bool(const QString &)> callBack) const;
};

// Makes the description's own node classes for "XOrvaneTypes", "Child" and "Attr".
class ORV_BASE_EXPORT XOrvaneTypeCreator : public XmlNodeCreator
{
public:
    XOrvaneTypeCreator() = default;
    ~XOrvaneTypeCreator() override;
    XNode *create(const QString &type) const override;
};

// What a description says about one type; refers to the description's nodes without owning
// them.
class ORV_BASE_EXPORT Scheme
{
public:
    Scheme() = default;
    Scheme(const Scheme &) = default;
    Scheme(Scheme &&) = default;
    Scheme &operator=(const Scheme &) = default;
    Scheme &operator=(Scheme &&) = default;

    bool fromNode(const XNode *n);
    void defaultiesToNode(XNode *n) const;
    bool isValid() const;
    const XNode *owner() const { return nOwner; }
    QString pathIconSmall() const;
    QString pathIconBig() const;
    void show(unsigned int indent) const;

    const std::vector<Child *> &getChilds() const { return childs; }
    const std::vector<Attr *> &getAttrs() const { return attrs; }

private:
    const XNode *nOwner = nullptr;
    std::vector<Child *> childs;
    std::vector<Attr *> attrs;
};

} // namespace orv
