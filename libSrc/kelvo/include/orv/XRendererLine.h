#pragma once

#include <orv/ModelXMLFlatNodes.h>
#include <orv/kelvo_export.h>

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace orv {

class XMLTreeComponent;
class XNode;
class XPainter;

// Draws over a line's text, for instance search hits.
struct ORV_KELVO_EXPORT HighLighter
{
    virtual void highLight(XPainter &painter, const QString &text, const QRect &line) = 0;
    virtual ~HighLighter();
};

// Chooses another icon per node; mappers are never deleted through this interface.
struct ORV_KELVO_EXPORT IconMapper
{
    virtual QIcon mapIcon(const XNode *node) = 0;

protected:
    ~IconMapper() = default;
};

// Row 0 of the model (the root line) or any other row.
enum LinePos : int { LINE_POS_FIRST = 0, LINE_POS_OTHER = 1 };

// Draws one line of an XMLTreeComponent: state background, plus or minus sign, icon and text.
class ORV_KELVO_EXPORT XRendererLine
{
public:
    using IconRenderer = std::function<void(XPainter &, FLAT_NODE_STATE, const XNode *,
                                            const QIcon &, const QPoint &)>;

    explicit XRendererLine(XMLTreeComponent *tree);
    XRendererLine(const XRendererLine &) = default;
    XRendererLine &operator=(const XRendererLine &) = default;
    virtual ~XRendererLine();

    // Row row of the tree's model into line; paint's width is the width of the state
    // background and of the text rectangle.
    virtual void drawLine(XPainter &painter, const QRect &paint, const QRect &line,
                          const QPoint &pointer, LinePos pos, int row);

    // An empty function switches icons off; the text then takes the icon's place.
    void setIconRenderer(IconRenderer renderer);
    void setIconMapper(IconMapper *mapper);
    IconMapper *getIconMapper() const;
    void setHighLighter(HighLighter *highLighter);
    HighLighter *getHighLighter() const;

    // The icon at 16 x 16, crossed out in red when the node is disabled and in blue when it is
    // hidden.
    static void drawIconDefault(XPainter &painter, FLAT_NODE_STATE state, const XNode *node,
                                const QIcon &icon, const QPoint &point);

protected:
    XMLTreeComponent *tree;
    IconRenderer iconRenderer;
    HighLighter *highLighter = nullptr;
    IconMapper *iconMapper = nullptr;
};

} // namespace orv
