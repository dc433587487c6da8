/*
 * Paints one row of the XML tree: state background, optional highlights, fold sign, icon and text,
 * in that order, so later parts lie on top. drawLine takes the node from the tree's flat model,
 * and the colours and offsets from its config. The icon goes through the replaceable iconRenderer,
 * after iconMapper has had the chance to swap it. Mapper and highlighter are optional and are
 * tested for null at each use.
 */
#include <orv/XRendererLine.h>

#include <orv/Logger.h>
#include <orv/XMLTreeComponent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XNode.h>
#include <orv/XPainter.h>

#include <QPen>
#include <QPixmap>
#include <QTextOption>

namespace orv {

HighLighter::~HighLighter() = default;

XRendererLine::XRendererLine(XMLTreeComponent *component)
    : tree(component)
    , iconRenderer(&XRendererLine::drawIconDefault)
{ }

XRendererLine::~XRendererLine() = default;

// An empty function is allowed: drawLine then draws no icon and starts the text where the icon
// would have been.
void XRendererLine::setIconRenderer(IconRenderer renderer)
{
    iconRenderer = std::move(renderer);
}

void XRendererLine::setIconMapper(IconMapper *mapper)
{
    iconMapper = mapper;
}

IconMapper *XRendererLine::getIconMapper() const
{
    return iconMapper;
}

void XRendererLine::setHighLighter(HighLighter *h)
{
    highLighter = h;
}

HighLighter *XRendererLine::getHighLighter() const
{
    return highLighter;
}

void XRendererLine::drawLine(XPainter &painter, const QRect &paint, const QRect &line,
                             const QPoint &pointer, LinePos pos, int row)
{
    Q_UNUSED(pointer)
    Q_UNUSED(pos)
    const ModelXMLFlatNodes *model = tree->getModel();
    if (row >= model->size()) {
        Logger::logFormatted<WARNING>("XRendererLine::drawLine - index:$", row);
        return;
    }
    const XMLFlatNode *f = model->getAt(row);
    if (!f)
        return;
    const XNode *node = f->node;
    if (!node) {
        Logger::logFormatted<TEST>("index:$, n == nullptre", row);
        return;
    }
    XMLTreeConfig &cfg = tree->cfg();
    const int depth = int(node->getDepth());
    const QIcon icon = cfg.iconByType(node->getType(), cfg.iconDefault);
    const int lineHeight = tree->get_line_height();

    painter.setPen(cfg.vg);
    const QRect state(line.x(), line.y(), paint.width(), lineHeight);
    // The states can overlap and each fill covers the one before, so selection wins over
    // drag-over, and drag-over wins over mouse-over.
    if (f->isMouseOver()) {
        painter.fillRect(state, cfg.bgMouseOver);
        painter.setPen(cfg.vgMouseOver);
    }
    if (f->isDragOver()) {
        painter.fillRect(state, cfg.colBGMouseDrag);
        painter.setPen(cfg.colVGMouseDrag);
    }
    if (f->isSelected()) {
        painter.fillRect(state, cfg.bgSelect);
        painter.setPen(cfg.vgSelect);
    }

    // The sign takes 60 percent of the row height and is centred in it: a height of 20 gives size
    // 12 and dy 4. Each depth level moves it 20 pixels to the right, so depth 2 adds 40.
    const int size = lineHeight * 60 / 100;
    const int dy = (lineHeight - size) / 2;
    const int signX = line.x() + cfg.xOffsetSign + 20 * depth;
    const QRect sign(signX, line.y() + dy, size, size);
    painter.setAntiAlias(true);

    QString text;
    if (XNodeInfoCollector *collector = tree->getXNodeInfoCollector()) {
        collector->setNode(node);
        collector->collectXNodeContents();
        text = collector->toString();
    } else {
        text = node->toStringForQTreeView();
    }
    // Runs before drawText, so that whatever it paints lies beneath the letters.
    if (highLighter)
        highLighter->highLight(painter, text, line);

    if (node->size() > 0)
        painter.drawPixmap(sign,
                           (f->isCollapsed() ? cfg.iconPlus : cfg.iconMinus).pixmap(size, size));

    const int iconX = signX + cfg.xOffsetIcon;
    int textX = iconX;
    if (iconRenderer) {
        QIcon shown = icon;
        if (iconMapper) {
            const QIcon mapped = iconMapper->mapIcon(node);
            // A null icon from the mapper means no override, and the icon chosen by type stays.
            if (!mapped.isNull())
                shown = mapped;
        }
        iconRenderer(painter, f->state(), node, shown, QPoint(iconX, line.y() + dy));
        textX = iconX + cfg.xOffsetText;
    }
    const QRect textRect(textX, line.y() + 2 * cfg.yOffsetSign, paint.width(), lineHeight);
    painter.drawText(QRectF(textRect), text, QTextOption());
}

void XRendererLine::drawIconDefault(XPainter &painter, FLAT_NODE_STATE state, const XNode *node,
                                    const QIcon &icon, const QPoint &point)
{
    Q_UNUSED(state)
    painter.drawPixmap(point, icon.pixmap(16, 16, QIcon::Normal, QIcon::Off));
    if (!node)
        return;
    const auto cross = [&painter, &point](Qt::GlobalColor color, double width) {
        // The pen is put back after the cross because drawLine goes on to draw the text with the
        // same painter.
        const QPen before = painter.pen();
        painter.setPen(QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(point, point + QPoint(16, 16));
        painter.drawLine(point + QPoint(16, 0), point + QPoint(0, 16));
        painter.setPen(before);
    };
    // Only nodes that carry the flag can be crossed out. The wide red cross comes first, so a node
    // that is both disabled and invisible shows the thin blue one on top of it.
    if (node->hasEnabledFlag() && !node->isEnabled(false))
        cross(Qt::red, 3.0);
    if (node->hasVisibleFlag() && !node->isVisible(false))
        cross(Qt::blue, 1.0);
}

} // namespace orv
