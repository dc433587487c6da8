#pragma once

#include <orv/XWidget2D.h>
#include <orv/kelvo_export.h>

namespace orv {

class XScrollPane;

// The painted content of an XScrollPane: it tells the pane how many rows and columns it scrolls
// through and paints the part the bars select.
class ORV_KELVO_EXPORT BasicScrollChild : public XWidget2D
{
    Q_OBJECT

public:
    BasicScrollChild();
    ~BasicScrollChild() override;

    virtual int getRows() const = 0;
    virtual int getColumns() const = 0;
    // How many rows fit into the child.
    virtual unsigned getLinesPerClientRect() const;
    virtual XScrollPane *getScrollPane();
    // The pane's bar values; 0 with a WARNING line while no pane holds the child.
    virtual int getPosH() const;
    virtual int getPosV() const;

private:
    friend class XScrollPane;
    XScrollPane *scrollPane = nullptr;
};

} // namespace orv
