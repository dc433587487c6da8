/*
 * Builds an editing form from an XML description, fills it from a data node and writes the fields
 * back to a node on request. Closing with OK requires that all editors parse, but it does not
 * write anything; contentsToNode does that. The Accept button writes to the data node and leaves
 * the dialog open, so a later Cancel does not undo it.
 */
#include <orv/XTypeDialog.h>

#include <orv/AbstractEditor.h>
#include <orv/EditorUserDefined.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XRecord.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XTools.h>

namespace orv {

XTypeDialog::XTypeDialog(XNode *description, XNode *data, bool withAccept, bool withCancel)
    : XDialog(nullptr)
    , nDescription(description)
    , nData(data)
{
    XMainPanel *content = create_main_panel(Qt::Vertical);
    panEdit = content->createPanelTypeEditors(true, false, XPanel::QMARGINS_INVALID);
    // The editors are created from the description first, since updateContents needs them in place
    // to fill in the data.
    panEdit->fromXML(nDescription, nullptr);
    panEdit->updateContents(nDescription, nData);

    content->createSpacer();
    content->createLine(false, 2, QColor(Qt::darkGreen));
    XPanel *row = content->createPanelHorizontal(false);
    XButton *ok = row->createButton(QStringLiteral("OK"), QString());
    ok->setDefault(true);
    *ok = [this] {
        Logger::logFormatted<TEST>("OK");
        accept();
    };
    if (withAccept) {
        *row->createButton(QStringLiteral("Accept"), QString()) = [this] {
            Logger::logFormatted<TEST>("Accept");
            // Nothing is written while a field fails to parse, so the node is not left half
            // updated.
            if (!checkParse())
                return;
            contentsToNode(nData, true);
            if (nData)
                nData->showContents(4, DEBUG, AbstractXRecord::kvAsString);
        };
    }
    if (withCancel) {
        *row->createButton(QStringLiteral("Cancel"), QString()) = [this] {
            Logger::logFormatted<TEST>("Cancel");
            reject();
        };
    }
    row->createSpacer();
}

XTypeDialog::~XTypeDialog() = default;

QString XTypeDialog::orvType()
{
    return QStringLiteral("XTypeDialog");
}

// Overrides the dialog's own accept: a failed parse leaves the dialog open.
void XTypeDialog::accept()
{
    if (checkParse())
        XDialog::accept();
}

bool XTypeDialog::checkParse() const
{
    Logger::logFormatted<DEBUG>("XTypeDialog::checkParse");
    return panEdit->parseAll();
}

void XTypeDialog::contentsToNode(XNode *node, bool createMissing)
{
    if (!node)
        nullPointerHandling("XTypeDialog", __LINE__, QStringLiteral("node == NULL"));
    // A field that fails to parse is marked and skipped, while the others are still written. With
    // createMissing false, a field "size" is dropped with a warning unless the node already has
    // that attribute.
    for (AbstractEditor *editor : panEdit->getEditors()) {
        const QString name = editor->objectName();
        if (!editor->parseField()) {
            Logger::logFormatted<WARNING>(4, "'$': PARSE PROBLEM", name);
            editor->flickerBackround(Qt::red, 1000);
            editor->setFocus();
            continue;
        }
        if (!createMissing && !node->hasAttribute(name)) {
            Logger::logFormatted<WARNING>(
                "XTypeDialog::contentsToNode, field '$' does not exist within:$", name,
                nData ? nData->toString() : QString());
            continue;
        }
        node->setString(name, editor->valueCurrentAsXMLString());
    }
}

EditorUserDefined *XTypeDialog::getUserDefinedEditor(const QString &name) const
{
    // The result is null if no editor has this name or if it is of another type.
    return qobject_cast<EditorUserDefined *>(panEdit->getEditorByName(name));
}

} // namespace orv
