/*
 * Answers a scrolled child's questions about its pane: the position getters forward to scrollPane
 * and, while it is null, log a warning and return 0, so a child may be asked before it belongs to
 * a pane.
 */
#include <orv/BasicScrollChild.h>

#include <orv/Logger.h>
#include <orv/XScrollPane.h>

namespace orv {

BasicScrollChild::BasicScrollChild() = default;

BasicScrollChild::~BasicScrollChild() = default;

unsigned BasicScrollChild::getLinesPerClientRect() const
{
    return 1;
}

XScrollPane *BasicScrollChild::getScrollPane()
{
    return scrollPane;
}

int BasicScrollChild::getPosH() const
{
    if (!scrollPane) {
        Logger::logFormatted<WARNING>("BasicScrollChild::getPosH(), scroll == nullptr");
        return 0;
    }
    return scrollPane->getPosH();
}

int BasicScrollChild::getPosV() const
{
    if (!scrollPane) {
        Logger::logFormatted<WARNING>("BasicScrollChild::getPosV(), scroll == nullptr");
        return 0;
    }
    return scrollPane->getPosV();
}

} // namespace orv
