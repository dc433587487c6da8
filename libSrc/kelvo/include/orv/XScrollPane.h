#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

class QScrollBar;

namespace orv {

class BasicScrollChild;
class XLabel;

// Where XScrollPane::scrollToPos(SCROLL_POS) puts the vertical bar.
enum SCROLL_POS : int {
    SCROLL_POS_TOP = 0,
    SCROLL_POS_BOTTOM = 1,
    // The maximum less half a page.
    SCROLL_POS_HALF_PAGE = 2,
    // The maximum less a page, plus 2.
    SCROLL_POS_LAST_PAGE = 3,
};

// Two scroll bars of its own around one painted child. The bars count in the child's rows and
// columns; nothing moves, the child repaints from the bar positions.
class ORV_KELVO_EXPORT XScrollPane : public XPanel
{
    Q_OBJECT

public:
    explicit XScrollPane(BasicScrollChild *child);
    ~XScrollPane() override;

    // Bars from 0 to the child's rows - 1 and columns - 1; whoever changes the child's extent
    // calls it.
    virtual void updateScrollDimension();

    int getPosV() const;
    int getPosH() const;
    // Outside the bar's range nothing changes.
    void scrollToPosV(int row);
    void scrollToPosH(int column);
    void scrollToPos(int column, int row);
    void scrollToPos(SCROLL_POS pos);
    void scrollRelative(int rows);
    int scroll_page_step_v() const;
    void set_scroll_page_step_v(int step);

    void showScrollBarVertical(bool on);
    // The corner label goes with the horizontal bar.
    void showScrollBarHorizontal(bool on);
    bool isScrollBarVerticalVisible() const;
    bool isScrollBarHorizontalVisible() const;
    void setCheckScrollBarVisibilty(bool on);
    bool isCheckScrollBarVisibilty() const;

    QString toString() const override;

protected:
    void setupScrollChild();

    QScrollBar *scrollBarV;
    QScrollBar *scrollBarH;
    XLabel *labelCorner;
    XPanel *pan1;
    XPanel *pan2;
    bool flagCheckVisibility = false;
    BasicScrollChild *scrollChild;
};

} // namespace orv
