/*
 * Shows the text form of an XML node in a dialog with a text editor and a close button;
 * setShowNode can be called repeatedly and replaces the text each time.
 */
#include <orv/DiaXmlShowSimple.h>

#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XTextEdit.h>

namespace orv {

DiaXmlShowSimple::DiaXmlShowSimple()
    : XDialog(nullptr)
{
    XMainPanel *content = create_main_panel(Qt::Vertical);
    content->setMargins(0, 0, 0, 0);
    ed = content->add(new XTextEdit(QString(), QString()), true);
    XPanel *row = content->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    row->createSpacer();
    *row->createButton(QStringLiteral("&close"), QString()) = [this] {
        close();
    };
}

DiaXmlShowSimple::~DiaXmlShowSimple() = default;

QString DiaXmlShowSimple::orvType()
{
    return QStringLiteral("DiaXmlShowSimple");
}

void DiaXmlShowSimple::setShowNode(const XNode *node)
{
    // A null node empties the editor and is not dereferenced.
    ed->setPlainText(node ? node->allAsString(0) : QString());
}

} // namespace orv
