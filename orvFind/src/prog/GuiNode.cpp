/*
 * Converts a menu to and from its XML element and tells node kinds apart by the index of the
 * GuiNode variant (0 Menu, 1 OpenWith, 2 Separator), so a change in the order of its alternatives
 * must be matched here.
 */
#include "prog/GuiNode.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XNode.h>

using namespace orv;

namespace orvFinder {

void Menu::from_XNode(const XNode *n)
{
    if (!n) {
        Logger::logFormatted<ERROR>("OpenWith::from_XNode, n == nullptr");
        return;
    }
    title = n->getString("title", QString());
    toolTip = n->getString("toolTip", QString());
    icon = n->getString("icon", QString());
    // An element without this attribute gives an enabled menu.
    enabled = n->isBool("enabled", true);
}

void Menu::to_XNode(XNode *n) const
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, "n == NULL");
    n->setString("title", title);
    n->setString("toolTip", toolTip);
    n->setString("icon", icon);
    n->setEnabled(enabled);
}

void Separator::to_XNode(XNode *n) const
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, "n == NULL");
}

bool isMenu(const GNode *node)
{
    return node && node->data.index() == 0;
}

bool isOpenWith(const GNode *node)
{
    return node && node->data.index() == 1;
}

bool isSeparator(const GNode *node)
{
    return node && node->data.index() == 2;
}

bool isValid(const GNode *node)
{
    // A variant left valueless by an exception has index variant_npos, far above 2, and fails
    // here.
    return node && node->data.index() < 3;
}

} // namespace orvFinder
