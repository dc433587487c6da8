#pragma once

#include <orv/kelvo_export.h>

#include <orv/XNode.h>

#include <QColor>
#include <QString>

#include <vector>

namespace orv {

// An XML node for GUI code: colours from attributes and the children of its own kind.
class ORV_KELVO_EXPORT XNodeGui : public XNode
{
public:
    XNodeGui();
    ~XNodeGui() override;

    // The colour named by the attribute (a colour name or "#" and six hex digits); def when the
    // attribute is missing or names no colour.
    QColor color(const QString &key, const QColor &def) const;
    std::vector<XNodeGui *> guiNodes() const;

    // The parsed tree made of XNodeGui nodes unless another creator is given; null when the file
    // cannot be read or parsed. The caller owns the result.
    static XNodeGui *parseFile(const QString &file, const XmlNodeCreator *creator = nullptr);
};

// Makes an XNodeGui for every element type.
class ORV_KELVO_EXPORT CreatorXNodeGui : public XmlNodeCreator
{
public:
    ~CreatorXNodeGui() override;
    XNode *create(const QString &type) const override;
    QString toString() const override;
    virtual XNodeGui *createNodeGui(const QString &type) const;
};

} // namespace orv
