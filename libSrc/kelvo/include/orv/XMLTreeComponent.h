#pragma once

#include <orv/BasicScrollChild.h>
#include <orv/ModelXMLFlatNodes.h>
#include <orv/XEventListener.h>
#include <orv/XNode.h>
#include <orv/XOrvEvent.h>
#include <orv/XRendererLine.h>
#include <orv/kelvo_export.h>

#include <QMouseEvent>
#include <QStack>
#include <QString>

#include <functional>
#include <vector>

class QFont;
class QPaintEvent;

namespace orv {

class XMLTreeConfig;
class XMouseEvent;

// The nodes a selection event of the XML tree reports. With deleteEvent set the value deletes
// its Qt event when it goes.
template<typename T>
class XSelectionEvent : public XOrvEvent<QWidget, QMouseEvent>
{
public:
    XSelectionEvent(const QWidget *widget, const QMouseEvent *event)
        : XOrvEvent<QWidget, QMouseEvent>(widget, event)
    { }
    XSelectionEvent(const XSelectionEvent &) = delete;
    XSelectionEvent &operator=(const XSelectionEvent &) = delete;
    ~XSelectionEvent()
    {
        if (deleteEvent)
            delete event();
    }

    std::vector<T> items;
    bool deleteEvent = false;
};

// "Selection 2 Nodes {type@name, type}".
ORV_KELVO_EXPORT QString xNodeSelectionAsString(const XSelectionEvent<XNode *> &e);

// A node tree painted as a scrollable list of lines, one per visible node, in an XScrollPane.
// The caller owns the tree and shows it again (or null) before deleting or restructuring it.
class ORV_KELVO_EXPORT XMLTreeComponent : public BasicScrollChild
{
    Q_OBJECT

public:
    using SelectionListener = XEventListener<std::function<void(const XSelectionEvent<XNode *> &)>>;
    using NodeListener = XEventListener<std::function<void(XNode *)>>;

    XMLTreeComponent();
    ~XMLTreeComponent() override;

    // A new configuration owned by the component, read from cfgNode when it is not null.
    void configFromXML(XNode *cfgNode);
    void setCfg(XMLTreeConfig *cfg, bool owns);
    // Without a configuration set, a default one owned by the component.
    XMLTreeConfig &cfg() const;
    ModelXMLFlatNodes *getModel() const { return model; }

    void setFont(const QFont &font);
    int get_line_height() const;

    // Owned from then on; the renderer it replaces is deleted. Null stops the program.
    void setRendererLine(XRendererLine *r);
    XRendererLine *getXRendererLine() const { return rendererLine; }
    void setIconRenderer(XRendererLine::IconRenderer renderer);
    void setIconMapper(IconMapper *mapper);
    IconMapper *getIconMapper() const;
    void setXNodeInfoCollector(XNodeInfoCollector *collector);
    XNodeInfoCollector *getXNodeInfoCollector() const;

    void setDragDropCallback(std::function<void(XNode *target, XNode *dragged)> callback);
    void setFDropAllowed(std::function<bool(const XNode *, const XNode *)> f);
    std::function<bool(const XNode *, const XNode *)> getFDropAllowed() const;
    void setInternalDragDropAllowed(bool on);
    bool isInternalDragDropAllowed() const;

    // Replaces the lines, hover and drag references and the selection; root shows collapsed.
    void showXMLNode(const XNode *root);
    XNode *rootNode() const { return nodeRoot; }
    bool hasContents() const;
    bool hasNode(XNode *n) const;
    bool containsNodeRecursive(const XNode *n) const;

    int getRows() const override;
    int getColumns() const override;
    unsigned getLinesPerClientRect() const override;

    void expand(XNode *n, bool open);
    void collapseRoot();

    void select(XNode *n, bool on, bool fire);
    void selectAll(bool on, bool fire);
    void clearSelection();
    XNode *getSelectedNode() const;
    std::vector<XNode *> getSelection() const { return vSelection; }
    // Reports the lines with the selected bit, in line order.
    void fireSelection(const QMouseEvent *e);
    void saveSelectedNode(XNode *n);
    void restoreSelectedNode();
    void scrollTo(XNode *n);

    void moveNode(XNode *nSel, STACKING how);

    SelectionListener listenersMouseOver;
    SelectionListener listenersSelection;
    SelectionListener listenersControlDoubleClick;
    NodeListener listenersRootShown;
    NodeListener listenersMiddleClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void updateScrollDimension();
    void collapse(XNode *n);
    void expand(XMLFlatNode *f);

    // Line height plus the configuration's line distance, never below one pixel.
    int lineStep() const;
    int indexFromMouse(const QPoint &p);
    void mousePress(const XMouseEvent &e);
    // Moves the marker to the line under the pointer; that line, or null when nothing changed.
    XMLFlatNode *markLine(const XMouseEvent &e, XMLFlatNode *&marked,
                          void (XMLFlatNode::*mark)(bool));
    void mouseMove(const XMouseEvent &e);
    void mouseDrag(const XMouseEvent &e);
    void mouseRelease(const XMouseEvent &e);
    void dropInternal(int row);
    void doubleClick(int row, bool control);
    // Removes the visible descendants of the line at index and marks it collapsed.
    void collapseLine(int index);
    void clearSelectedBits();

    bool internalDragDropAllowed = true;
    ModelXMLFlatNodes *model;
    XRendererLine *rendererLine;
    XMLFlatNode *fNodeMouseOver = nullptr;
    XMLFlatNode *fNodeDragOver = nullptr;
    XNodeInfoCollector *infoCollector;
    std::function<void(XNode *target, XNode *dragged)> dragDropCallback;
    std::function<bool(const XNode *, const XNode *)> fDropAllowed;
    std::vector<XNode *> vSelection;
    XNode *nodeRoot = nullptr;
    // Mutable: a component without configuration makes its default one when first asked.
    mutable XMLTreeConfig *_cfg = nullptr;
    mutable bool ownsCfg = true;
    QStack<int> savedPosition;

private:
    // Whether Control was held during the last wheel event; its direction list follows it.
    bool wheelWithControl = false;
};

} // namespace orv
