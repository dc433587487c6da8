#pragma once

#include "prog/OpenWith.h"

#include <orv/NodeTreeModel.h>

#include <QString>

#include <variant>

namespace orv {
class XNode;
}

namespace orvFinder {

// A menu of the application tree; only menus have children.
class Menu
{
public:
    QString title;
    QString toolTip;
    QString icon;
    bool enabled = true;

    void from_XNode(const orv::XNode *n);
    void to_XNode(orv::XNode *n) const;
};

class Separator
{
public:
    void to_XNode(orv::XNode *n) const;
};

// The value of one node of the application tree; a new one is a menu.
using GuiNode = std::variant<Menu, OpenWith, Separator>;
using GNode = orv::xtv::Node<GuiNode>;

// Kinds of nodes; each is false for a null node.
bool isMenu(const GNode *node);
bool isOpenWith(const GNode *node);
bool isSeparator(const GNode *node);
bool isValid(const GNode *node);

} // namespace orvFinder
