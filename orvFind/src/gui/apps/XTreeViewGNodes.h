#pragma once

#include "prog/GModel.h"

#include <orv/XTreeViewNode.h>

namespace orvFinder {

// The view of the application tree.
class XTreeViewGNodes : public orv::xtv::XTreeViewNode<GModel, GNode>
{
public:
    using XTreeViewNode::XTreeViewNode;
};

} // namespace orvFinder
