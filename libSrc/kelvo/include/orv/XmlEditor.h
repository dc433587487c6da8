#pragma once

#include <orv/Undo.h>
#include <orv/XEventListener.h>
#include <orv/XMLTreeComponent.h>
#include <orv/XPanel.h>

#include <QString>

#include <atomic>
#include <functional>

class QMenu;

namespace orv {

class Scheme;
class XMenu;
class XMLTreeComponent;
class XMLTreeConfig;
class XMouseEvent;
class XNode;
class XPanelTypeEditors;
class XScrollPane;
class XSplitter;
class XVScrollPanel;
class XmlNodeCreator;

// Edits an XML tree whose element types a catalogue describes: the tree on the left, the
// attributes of the selected element as typed editors on the right. Every change first stores a
// snapshot for undo (at most Undo::maxSteps). Undo writes the snapshot's content into the root
// object the editor shows, so the root pointer handed to setXmlNode stays valid; pointers to
// elements below the root do not survive an undo. A tree handed over by a host stays the host's;
// trees the editor parsed or created itself are deleted when replaced and with the editor.
class ORV_KELVO_EXPORT XmlEditor : public XPanel
{
    Q_OBJECT

public:
    using Header = std::function<void(const Scheme &, const XNode *, XPanelTypeEditors *)>;
    using Extension = std::function<void(const XNode *, XPanelTypeEditors *)>;
    using AttributeHook = std::function<QString(const QString &, XNode *)>;

    XmlEditor();
    ~XmlEditor() override;

    virtual void setDebug(bool on);
    QString toString() const override;

    void ini(XMLTreeConfig *cfg);
    void setXmlNode(XNode *node, const QString &fileName);
    void load();
    // Both answer whether the file was written; a failed write keeps the steps and the name.
    bool save();
    bool saveAs();

    XNode *rootNode() const;
    XNode *getSelectedNode() const;
    void clearSelection();
    XPanelTypeEditors *panelTypeEditors() const;
    XMLTreeComponent *getTreeComponent() const { return treeComponent; }

    XmlNodeCreator *getNodeCreator() const { return nodeCreator; }
    void setNodeCreator(XmlNodeCreator *creator) { nodeCreator = creator; }
    Header getEditor_header() const { return editor_header; }
    void setEditor_header(const Header &f) { editor_header = f; }
    Extension getEditor_extension() const { return editor_extension; }
    void setEditor_extension(const Extension &f) { editor_extension = f; }
    AttributeHook getOnEditNodeAttribute() const { return onEditNodeAttribute; }
    void setOnEditNodeAttribute(AttributeHook f) { onEditNodeAttribute = std::move(f); }

    int deviderPos() const;
    void moveDeviderIni(int pos);
    bool isSplitterOrientationVertical() const;
    void setSplitterOrientation(bool vertical);

    bool isDebug() const { return flagDebug.load(); }
    bool isDirty() const { return !undoStack.isEmpty(); }
    int countUndoItems() const { return undoStack.size(); }
    QString fileNameCurrent() const { return strFileNameCurrent; }
    void showRootOnConsole(unsigned int indent);

    void onSelectionTree(const XSelectionEvent<XNode *> &ev);
    // Refused (false, nothing changed) unless the catalogue allows the relation and the target is
    // neither the dragged element nor below it.
    bool dragDrop(XNode *nDrag, XNode *nTarget);
    void duplicateNode(XNode *nSel);
    // Detaches the element from its parent and deletes it once the view no longer shows it.
    void removeNode(XNode *nSel);
    void onConfirmation(XNode *node, XPanelTypeEditors *panEdit);
    void onOK();

    void onPrepareUndo();
    void onUndo();
    void onUndoReset();

    XEventListener<std::function<void()>> listenerUndoAdded;
    XEventListener<std::function<void()>> listenerUndoEmpty;

protected:
    void onContextMenu(const XMouseEvent &ev);
    // The menu the right click shows; null when none is offered. Owned by the caller.
    XMenu *createContextMenu();
    QMenu *onContextMenuMoveUpDown(QMenu *menu, XNode *nSel, XNode *parent);
    void onMoveNode(XNode *node, STACKING how);
    void addChild(XNode *nSel, const QString &childType);
    void createRootNode();

private:
    // The folder of the current file, else the home folder.
    QString dialogStart() const;
    bool writeTo(const QString &file);
    // Makes node the shown tree; deletes the tree it replaces when the editor owned it.
    void installTree(XNode *node, bool owned);

    XMLTreeConfig *cfgTree = nullptr;
    XNode *nTheRoot = nullptr;
    QString strFileNameCurrent;
    Undo undoStack;
    Header editor_header;
    Extension editor_extension;
    AttributeHook onEditNodeAttribute;
    XmlNodeCreator *nodeCreator = nullptr;
    std::atomic<bool> flagDebug {false};
    XMLTreeComponent *treeComponent = nullptr;
    XScrollPane *scrollPaneTree = nullptr;
    XVScrollPanel *scrollPanelEditors = nullptr;
    XSplitter *splitter = nullptr;
    bool ownsRoot = false;
};

} // namespace orv
