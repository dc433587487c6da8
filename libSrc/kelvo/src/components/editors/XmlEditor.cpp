/*
 * Shows an XML tree beside a panel of editors for the selected element and writes edits back into
 * that tree. ini() must run first: it builds both halves of the splitter and hooks up selection,
 * right click and drag and drop. A selection fills the panel from the type description in cfgTree,
 * OK hands the values to onConfirmation(), and the context menu and drops change the structure.
 * Apart from creating a root, those edits call onPrepareUndo() before they touch the tree, so
 * undoStack holds the earlier state. Loading, setting or saving a tree empties that stack.
 */
#include <orv/XmlEditor.h>

#include <orv/AbstractEditor.h>
#include <orv/DialogProviders.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XMLTreeComponent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XScrollPane.h>
#include <orv/XSplitter.h>
#include <orv/XVScrollPanel.h>

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace orv {

namespace {

void fatalIfNull(const void *p, const char *text)
{
    if (p == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QString::fromLatin1(text));
}

const QString xmlFilter = QStringLiteral("XML (*.xml)");

} // namespace

XmlEditor::XmlEditor()
    : XPanel(true)
{ }

XmlEditor::~XmlEditor()
{
    if (ownsRoot)
        delete nTheRoot;
}

void XmlEditor::setDebug(bool on)
{
    flagDebug.store(on);
}

QString XmlEditor::toString() const
{
    return QStringLiteral("XmlEditor");
}

// The tree, the editor panel and the splitter that the other methods work on are built here. cfg
// is read again at later selections, drops and menus, so it has to live as long as the editor is
// in use.
void XmlEditor::ini(XMLTreeConfig *cfg)
{
    fatalIfNull(cfg, "cfg == NULL");
    fatalIfNull(cfg->orvTypesXML, "cfg->orvTypesXML == NULL");
    setDebug(true);
    Logger::logFormatted<DEBUG>("XmlEditor::ini");
    cfgTree = cfg;

    treeComponent = new XMLTreeComponent();
    scrollPaneTree = new XScrollPane(treeComponent);
    treeComponent->setCfg(cfg, false);

    auto *panEdit = new XPanelTypeEditors(true);
    scrollPanelEditors = new XVScrollPanel(panEdit);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    scrollPanelEditors->setSizePolicy(policy);

    splitter = createSplitter(true, scrollPaneTree, scrollPanelEditors, true);

    treeComponent->listenerMousePress.add([this](const XMouseEvent &e) {
        if (!e.isRightButton(true))
            return;
        Logger::logFormatted<TEST>("XmlEditor::ini, right mouse button press ev:$", e.toString());
        onContextMenu(e);
    });
    treeComponent->listenersSelection.add(
        [this](const XSelectionEvent<XNode *> &ev) { onSelectionTree(ev); });
    // The callback gives the target first while dragDrop() takes the dragged node first, so the
    // two are swapped here.
    treeComponent->setDragDropCallback(
        [this](XNode *target, XNode *dragged) { dragDrop(dragged, target); });
}

// Swaps the shown tree and records who deletes it: the editor if owned is set, otherwise the
// caller. A null node does not count as owned. Passing the node that is already set deletes
// nothing and only renews the flag.
void XmlEditor::installTree(XNode *node, bool owned)
{
    fatalIfNull(treeComponent, "treeComponent == NULL");
    XNode *old = nTheRoot;
    bool oldOwned = ownsRoot;
    nTheRoot = node;
    ownsRoot = owned && node != nullptr;
    // The view changes over to the new tree before the old one is deleted, so it is not left
    // showing freed nodes.
    treeComponent->showXMLNode(node);
    if (oldOwned && old != node)
        delete old;
}

void XmlEditor::setXmlNode(XNode *node, const QString &fileName)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::setXmlNode");
    onUndoReset();
    installTree(node, false);
    strFileNameCurrent = fileName;
}

QString XmlEditor::dialogStart() const
{
    if (!strFileNameCurrent.isEmpty())
        return QFileInfo(strFileNameCurrent).absolutePath();
    return QDir::homePath();
}

void XmlEditor::load()
{
    QString file = DialogProviders::getOpenFileName(this, QStringLiteral("Load File"),
                                                    dialogStart(), xmlFilter);
    if (file.isEmpty())
        return;
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::load_thumb");
    onUndoReset();
    XNode *tree = XNode::parseFile(file, nodeCreator);
    if (tree == nullptr) {
        Logger::logFormatted<ERROR>("XmlEditor::load_thumb, problems parsing '$'", file);
        return;
    }
    installTree(tree, true);
    strFileNameCurrent = file;
}

// Both callers test rootNode() for null first, as root is used here without a check. A failed
// write is logged, shown to the user and returned as false, which keeps save() and saveAs() from
// clearing the undo steps.
bool XmlEditor::writeTo(const QString &file)
{
    XNode *root = rootNode();
    if (root->saveNodeToXml(file, QString()))
        return true;
    Logger::logFormatted<ERROR>("XmlEditor::save, could not write '$'", file);
    XBox::warn(this, QStringLiteral("Save File"),
               QStringLiteral("Could not write '%1'.").arg(file));
    return false;
}

bool XmlEditor::save()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::save");
    if (strFileNameCurrent.isEmpty())
        return false;
    if (rootNode() == nullptr) {
        Logger::logFormatted<TEST>("XmlEditor1::save, nRoot == nullptr");
        return false;
    }
    Logger::logFormatted<TEST>("XmlEditor1::save, strFileNameCurrent: '$'", strFileNameCurrent);
    if (!writeTo(strFileNameCurrent))
        return false;
    onUndoReset();
    return true;
}

bool XmlEditor::saveAs()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::saveAs");
    if (rootNode() == nullptr) {
        Logger::logFormatted<TEST>("XmlEditor1::saveAs, nRoot == nullptr");
        return false;
    }
    QString file = DialogProviders::getSaveFileName(this, QStringLiteral("Save File"),
                                                    dialogStart(), xmlFilter);
    if (file.isEmpty())
        return false;
    Logger::logFormatted<TEST>("XmlEditor1::saveAs, fileName: '$'", file);
    if (!writeTo(file))
        return false;
    strFileNameCurrent = file;
    onUndoReset();
    return true;
}

XNode *XmlEditor::rootNode() const
{
    return treeComponent ? treeComponent->rootNode() : nullptr;
}

XNode *XmlEditor::getSelectedNode() const
{
    return treeComponent ? treeComponent->getSelectedNode() : nullptr;
}

void XmlEditor::clearSelection()
{
    if (treeComponent)
        treeComponent->clearSelection();
}

XPanelTypeEditors *XmlEditor::panelTypeEditors() const
{
    auto *panEdit = scrollPanelEditors
        ? qobject_cast<XPanelTypeEditors *>(scrollPanelEditors->panelChildren())
        : nullptr;
    fatalIfNull(panEdit, "panEdit == NULL");
    return panEdit;
}

int XmlEditor::deviderPos() const
{
    return splitter ? splitter->deviderPos() : -1;
}

void XmlEditor::moveDeviderIni(int pos)
{
    if (splitter)
        splitter->moveDevider(pos, 1);
}

bool XmlEditor::isSplitterOrientationVertical() const
{
    return splitter && splitter->orientation() == Qt::Horizontal;
}

// The flag describes the divider line, while Qt's orientation is the direction in which the parts
// are lined up. A vertical divider has its parts side by side, hence Qt::Horizontal.
void XmlEditor::setSplitterOrientation(bool vertical)
{
    if (splitter)
        splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
}

void XmlEditor::showRootOnConsole(unsigned int indent)
{
    XNode *root = rootNode();
    if (root)
        Logger::logFormatted<DEBUG>(indent, "$", XNode::saveNodeToString(*root, QString()));
}

// Rebuilds the editor panel for a single selected element, in a fixed order: editor_header, the
// editors made from the type, editor_extension, a spacer and the OK button. The panel is emptied
// before the type is looked up, so an element of an unsupported type leaves it empty.
void XmlEditor::onSelectionTree(const XSelectionEvent<XNode *> &ev)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::onSelectionTree,  ev '$'",
                                    xNodeSelectionAsString(ev));
    if (ev.items.size() != 1)
        return;
    XNode *node = ev.items.front();
    XPanelTypeEditors *panEdit = panelTypeEditors();
    panEdit->removeAll(true);
    XOrvaneTypes *types = cfgTree->orvTypesXML;
    if (!types->hasChildType(node->getType())) {
        Logger::logFormatted<WARNING>("XmlEditor1::onContextMenu, type '$' not supported",
                                      node->getType());
        return;
    }
    XNode *nType = types->query(node->getType());
    fatalIfNull(nType, "nType == NULL");
    Scheme scheme;
    scheme.fromNode(nType);
    if (editor_header)
        editor_header(scheme, node, panEdit);
    panEdit->setFlagAutoLabel(false);
    panEdit->fromXML(nType, node);
    if (editor_extension)
        editor_extension(node, panEdit);
    panEdit->createSpacer();
    XButton *ok = panEdit->createButton(QStringLiteral("OK"), QString());
    ok->setMinimumHeight(50);
    // The click handler keeps node as a raw pointer, so this button has to go before the node
    // does. removeNode() and onUndo() empty the panel before they delete nodes.
    ok->listenerClick.add([this, node, panEdit]() { onConfirmation(node, panEdit); });
}

// Copies each editor's value into the attribute of node that bears the editor's object name. The
// undo step is prepared once, before the loop, so a single undo takes back the whole click. An
// editor that cannot parse its field flickers red, gets the focus and is left out, while the
// others are still written: with three editors and a bad second one, the first and third reach the
// node.
void XmlEditor::onConfirmation(XNode *node, XPanelTypeEditors *panEdit)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::onConfirmation");
    fatalIfNull(node ? node->root() : nullptr, "nRoot == NULL");
    onPrepareUndo();
    for (AbstractEditor *editor : panEdit->getEditors()) {
        const QString name = editor->objectName();
        if (!editor->parseField()) {
            Logger::logFormatted<WARNING>(4, "XmlEditor::onConfirmation, '$': PARSE PROBLEM", name);
            editor->flickerBackround(Qt::red, 1000);
            editor->setFocus();
            continue;
        }
        const QString text = editor->valueCurrentAsXMLString();
        if (isDebug())
            Logger::logFormatted<DEBUG>("XmlEditor::onConfirmation, parsed, '$': '$'", name, text);
        node->setString(name, text);
        if (onEditNodeAttribute) {
            QString shown = onEditNodeAttribute(name, node);
            if (!shown.isEmpty())
                editor->setStringCurrent(shown);
        }
    }
    if (treeComponent)
        treeComponent->update();
}

void XmlEditor::onOK()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::onOK");
    if (!treeComponent || treeComponent->getSelection().size() != 1)
        return;
    onConfirmation(treeComponent->getSelection().front(), panelTypeEditors());
}

// Moves nDrag below nTarget and returns whether it did. The type relation and the cycle check come
// first, so a refused drop changes neither the tree nor the undo steps.
bool XmlEditor::dragDrop(XNode *nDrag, XNode *nTarget)
{
    fatalIfNull(nDrag, "nDrag == NULL");
    fatalIfNull(nTarget, "nTarget == NULL");
    Logger::logFormatted<TEST>("XmlEditor::dragDrop '$' -> '$'", nDrag->getType(),
                               nTarget->getType());
    if (!cfgTree->checkTypeRelation(nTarget->getType(), nDrag->getType()))
        return false;
    // A drop onto the element itself or below it would make a cycle.
    for (const XNode *n = nTarget; n != nullptr; n = n->parent())
        if (n == nDrag)
            return false;
    // The root has no parent, but it does not get here with a target from its own tree: such a
    // target is the root or lies below it, and the loop above has returned.
    XNode *nParentDrag = nDrag->parent();
    fatalIfNull(nParentDrag, "nParentDrag == NULL");
    onPrepareUndo();
    // The root is fetched while nDrag is still attached; once nDrag is out of its parent, its own
    // root() no longer leads to the whole tree.
    XNode *root = nDrag->root();
    nParentDrag->removeNode(nDrag, false);
    nTarget->addNode(nDrag, false);
    treeComponent->showXMLNode(root);
    treeComponent->expand(root, false);
    treeComponent->expand(nTarget, true);
    treeComponent->select(nDrag, true, true);
    treeComponent->update();
    return true;
}

void XmlEditor::duplicateNode(XNode *nSel)
{
    fatalIfNull(nSel, "nSel == NULL");
    XNode *parent = nSel->parent();
    fatalIfNull(parent, "nParent == NULL");
    onPrepareUndo();
    XNode *root = treeComponent->rootNode();
    treeComponent->saveSelectedNode(parent);
    XNode *copy = nSel->deepCopy(nodeCreator);
    // The unique name is made while the copy is still outside the parent, and the copy is renamed
    // before addNode(), so it does not go in under the name of nSel.
    const QString newName = parent->createUniqueName(nSel->getName());
    Logger::logFormatted<DEBUG>("XmlEditor::onContextMenu, duplicate '$' => '$'", nSel->getName(),
                                newName);
    copy->setName(newName);
    parent->addNode(copy, false);
    treeComponent->showXMLNode(root);
    treeComponent->restoreSelectedNode();
    treeComponent->select(parent, false, true);
    treeComponent->expand(parent, true);
    treeComponent->select(copy, true, true);
    treeComponent->update();
}

// Takes nSel out of its parent and deletes it. The undo step is made while nSel is still in place,
// since it records the whole tree and the selected element's position. An undo brings back a copy,
// so a pointer to nSel stays invalid even then.
void XmlEditor::removeNode(XNode *nSel)
{
    fatalIfNull(nSel, "nSel == NULL");
    XNode *parent = nSel->parent();
    fatalIfNull(parent, "nParent == NULL");
    onPrepareUndo();
    treeComponent->saveSelectedNode(parent);
    parent->removeNode(nSel, false);
    treeComponent->showXMLNode(treeComponent->rootNode());
    treeComponent->restoreSelectedNode();
    treeComponent->update();
    // The view and the editors no longer point at the element: now it can go.
    panelTypeEditors()->removeAll(true);
    delete nSel;
}

void XmlEditor::onMoveNode(XNode *node, STACKING how)
{
    onPrepareUndo();
    treeComponent->moveNode(node, how);
}

void XmlEditor::addChild(XNode *nSel, const QString &childType)
{
    onPrepareUndo();
    treeComponent->saveSelectedNode(nullptr);
    XNode *child = nSel->createNode(childType, QString(), nodeCreator);
    treeComponent->showXMLNode(treeComponent->rootNode());
    treeComponent->restoreSelectedNode();
    treeComponent->select(nSel, false, true);
    treeComponent->expand(nSel, true);
    if (child)
        treeComponent->select(child, true, true);
    treeComponent->update();
}

// The root type comes from the type description, and without one nothing happens. The editor owns
// the new root. No undo step is made, because a step needs an existing tree to copy.
void XmlEditor::createRootNode()
{
    XNode *type = cfgTree->orvTypesXML->getTheRootNode();
    if (type == nullptr)
        return;
    installTree(XNode::createRoot(type->getType(), QString(), nodeCreator), true);
}

// Builds the menu for the current state, or returns null when there is nothing to offer: no root
// type for an empty editor, no or several selected elements, or an unsupported type. These returns
// come before an XMenu is made, so none is left behind. The caller has to dispose of the result,
// as onContextMenu() does.
XMenu *XmlEditor::createContextMenu()
{
    fatalIfNull(cfgTree->orvTypesXML, "cfgTree->orvTypesXML == NULL");
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::onContextMenu");
    XOrvaneTypes *types = cfgTree->orvTypesXML;
    if (nTheRoot == nullptr) {
        XNode *rootType = types->getTheRootNode();
        if (rootType == nullptr)
            return nullptr;
        auto *menu = new XMenu(this);
        XAction *a = menu->createAction(
            QStringLiteral("create_growable <%1> Node").arg(rootType->getType()));
        a->listeners.add([this]() { createRootNode(); });
        return menu;
    }
    const std::vector<XNode *> sel = treeComponent->getSelection();
    if (sel.empty())
        return nullptr;
    if (sel.size() > 1) {
        if (isDebug())
            Logger::logFormatted<DEBUG>("XmlEditor::onContextMenu, multiSel");
        return nullptr;
    }
    XNode *nSel = sel.front();
    fatalIfNull(nSel, "nSel == NULL");
    if (!types->hasChildType(nSel->getType())) {
        Logger::logFormatted<WARNING>("XmlEditor1::onContextMenu, type '$' not supported",
                                      nSel->getType());
        return nullptr;
    }
    XNode *nType = types->query(nSel->getType());
    fatalIfNull(nType, "nType == NULL");
    Scheme scheme;
    scheme.fromNode(nType);

    auto *menu = new XMenu(this);
    XMenu *add = menu->createSubMenu(QStringLiteral("add"));
    int added = 0;
    for (const Child *child : scheme.getChilds()) {
        const QString childType = child->getTheType();
        // A child type that has reached its limit gets no entry. With countMax() of 1 and one such
        // child, 1 >= 1 skips it; with no such child, 0 >= 1 is false and the entry is made.
        if (nSel->getCountTypedChildren(childType) >= child->countMax())
            continue;
        QIcon icon;
        Scheme cs = types->getScheme(childType);
        if (cs.owner() != nullptr)
            icon = QIcon(cfgTree->resourcePrefix + "/"
                         + cs.owner()->getString(QStringLiteral("icon"), QString()));
        XAction *a = menu->createAction(add, icon, childType);
        a->listeners.add([this, nSel, childType]() { addChild(nSel, childType); });
        ++added;
    }
    add->setEnabled(added > 0);

    XNode *parent = nSel->parent();
    menu->addSeparator();
    XAction *remove = menu->createAction(QStringLiteral("remove"));
    remove->setEnabled(parent != nullptr);
    remove->listeners.add([this, nSel]() { removeNode(nSel); });
    menu->addSeparator();
    XAction *dup = menu->createAction(QStringLiteral("duplicate"));
    dup->setEnabled(parent != nullptr);
    dup->listeners.add([this, nSel]() { duplicateNode(nSel); });
    menu->addSeparator();
    QMenu *move = onContextMenuMoveUpDown(menu, nSel, parent);
    move->setEnabled(parent != nullptr && parent->size() > 1);
    return menu;
}

// The position of nSel among its siblings decides which moves are enabled. With three children
// last is 2: index 0 enables down and bottom, index 1 enables all four, index 2 enables top and
// up. Without a parent, or when nSel is not found in it, the submenu stays empty.
QMenu *XmlEditor::onContextMenuMoveUpDown(QMenu *menu, XNode *nSel, XNode *parent)
{
    QMenu *move = menu->addMenu(QStringLiteral("move"));
    if (parent == nullptr)
        return move;
    fatalIfNull(nSel, "nSel == NULL");
    const int index = parent->indexOf(nSel);
    if (index < 0) {
        Logger::logFormatted<WARNING>("XmlEditor::onContextMenuMoveUpDown, index < 0");
        return move;
    }
    const int last = static_cast<int>(parent->size()) - 1;
    struct Entry
    {
        const char *text;
        STACKING how;
        bool enabled;
    };
    const Entry entries[] = {{"top", STACKING::TOP, index > 0},
                             {"up", STACKING::UP, index > 0},
                             {"down", STACKING::DOWN, index < last},
                             {"bottom", STACKING::BOTTOM, index < last}};
    for (const Entry &e : entries) {
        QAction *a = move->addAction(QString::fromLatin1(e.text));
        a->setShortcut(QKeySequence());
        a->setEnabled(e.enabled);
        STACKING how = e.how;
        connect(a, &QAction::triggered, this, [this, nSel, how]() { onMoveNode(nSel, how); });
    }
    return move;
}

void XmlEditor::onContextMenu(const XMouseEvent &ev)
{
    XMenu *menu = createContextMenu();
    if (menu == nullptr)
        return;
    menu->exec(ev.posGlobal());
    // The chosen entry runs 200 ms later and is dropped if its menu is gone by then, so the
    // menu stays until that run is over.
    QTimer::singleShot(1000, menu, &QObject::deleteLater);
}

// Stores the state before a change, so it must be called before the tree is touched. A step is a
// deep copy of the whole tree plus the position of the selected element; a pointer would not do,
// because onUndo() replaces the nodes below the root. With no or several elements selected no step
// is stored, and listenerUndoAdded fires only if push() returns true.
void XmlEditor::onPrepareUndo()
{
    if (isDebug())
        Logger::logFormatted<TEST>("XmlEditor::onPrepareUndo");
    if (nTheRoot == nullptr) {
        Logger::logFormatted<WARNING>("XmlEditor1::onPrepareUndo, nTheRoot == nullptr");
        return;
    }
    const std::vector<XNode *> sel = treeComponent->getSelection();
    if (sel.size() != 1)
        return;
    UndoItem item;
    item.snapshot = nTheRoot->deepCopy(nullptr);
    sel.front()->getNodePosition(item.position);
    if (undoStack.push(std::move(item)))
        listenerUndoAdded.fire();
}

void XmlEditor::onUndo()
{
    if (isDebug()) {
        Logger::logFormatted<TEST>("XmlEditor1::onUndo");
        Logger::logFormatted<TEST>("undoStack.size():$", undoStack.size());
    }
    if (undoStack.isEmpty() || nTheRoot == nullptr) {
        Logger::logFormatted<TEST>(4, "UNDO - nothing to do");
        listenerUndoEmpty.fire();
        return;
    }
    Logger::logFormatted<TEST>(4, "UNDO - undoStack stack size:$", undoStack.size());
    UndoItem step = undoStack.pop();
    // The snapshot's content goes into the root object itself, so the root pointer a host
    // holds stays valid.
    treeComponent->showXMLNode(nullptr);
    // The OK handler in this panel may hold a pointer to one of the nodes removed next, so the
    // panel is emptied first.
    panelTypeEditors()->removeAll(true);
    const std::vector<XNode *> current = nTheRoot->children();
    nTheRoot->removeNodes(current, true);
    nTheRoot->setType(step.snapshot->getType());
    nTheRoot->setText(step.snapshot->getText());
    XNode::moveAttributes(nTheRoot, step.snapshot);
    XNode::moveChildren(nTheRoot, step.snapshot);
    delete step.snapshot;
    treeComponent->showXMLNode(nTheRoot);
    // The position was recorded in the same state that has just been restored, so it leads to the
    // copy of the element selected back then. If it yields no node, the selection is skipped.
    XNode *element = nTheRoot->nodeFromStackPos(step.position);
    if (element) {
        treeComponent->expand(element, true);
        treeComponent->select(element, true, true);
    }
    if (undoStack.isEmpty())
        listenerUndoEmpty.fire();
}

void XmlEditor::onUndoReset()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XmlEditor::onUndoReset");
    // The steps belong to one tree: kept after a change of tree, an undo would fill the new root
    // with the old content.
    undoStack.clear();
    listenerUndoEmpty.fire();
}

} // namespace orv
