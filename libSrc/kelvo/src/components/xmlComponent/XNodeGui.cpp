/*
 * Loads an XML file into a node tree through a creator, by default CreatorXNodeGui with plain
 * XNodeGui nodes, and reads colours and child nodes of that type back from it.
 */
#include <orv/XNodeGui.h>

#include <orv/Logger.h>

namespace orv {

XNodeGui::XNodeGui()
{
    if (atomicFlagDebug)
        Logger::logFormatted<TEST>("XNodeGui::XNodeGui()");
}

XNodeGui::~XNodeGui()
{
    if (atomicFlagDebug)
        Logger::logFormatted<TEST>("XNodeGui::~XNodeGui()");
}

QColor XNodeGui::color(const QString &key, const QColor &def) const
{
    if (!hasAttribute(key))
        return def;
    // Text that QColor cannot read gives an invalid colour, so "#ff0000" yields red while a
    // misspelt name falls back to def.
    const QColor color(getString(key, QString()));
    return color.isValid() ? color : def;
}

std::vector<XNodeGui *> XNodeGui::guiNodes() const
{
    std::vector<XNodeGui *> out;
    for (XNode *child : children()) {
        if (auto *gui = dynamic_cast<XNodeGui *>(child))
            out.push_back(gui);
    }
    return out;
}

XNodeGui *XNodeGui::parseFile(const QString &file, const XmlNodeCreator *creator)
{
    const CreatorXNodeGui local;
    XNode *root = XNode::parseFile(file, creator ? creator : &local);
    if (!root)
        return nullptr;
    auto *gui = dynamic_cast<XNodeGui *>(root);
    if (!gui) {
        Logger::logFormatted<ERROR>("XNodeGui::parseFile, root of <<<$>>> is no XNodeGui", file);
        // The root is owned here until it is returned. In this branch gui is null, so the tree is
        // deleted to avoid a leak and the caller gets nullptr.
        delete root;
    }
    return gui;
}

CreatorXNodeGui::~CreatorXNodeGui() = default;

XNode *CreatorXNodeGui::create(const QString &type) const
{
    return createNodeGui(type);
}

QString CreatorXNodeGui::toString() const
{
    return QStringLiteral("CreatorXNodeGui");
}

XNodeGui *CreatorXNodeGui::createNodeGui(const QString &type) const
{
    Logger::logFormatted<TEST>("CreatorXNodeGui::createNodeGui, strType '$'", type);
    auto *node = new XNodeGui;
    node->setType(type);
    return node;
}

} // namespace orv
