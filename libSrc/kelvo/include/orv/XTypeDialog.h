#pragma once

#include <orv/XDialog.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

class EditorUserDefined;
class XNode;
class XPanelTypeEditors;

// Edits the attributes of one element with the typed editors its description names. Both
// elements stay the caller's and must outlive the dialog; "OK" writes nothing, the host writes
// the values with contentsToNode once the dialog has ended.
class ORV_KELVO_EXPORT XTypeDialog : public XDialog
{
    Q_OBJECT

public:
    XTypeDialog(XNode *description, XNode *data, bool withAccept, bool withCancel);
    ~XTypeDialog() override;

    QString orvType() override;
    // Ends the dialog only when every editor reads.
    void accept() override;
    // The first editor that does not read is marked and focused.
    bool checkParse() const;
    // Each editor that reads writes its value into the attribute of its name; without
    // createMissing only attributes the element has already.
    void contentsToNode(XNode *node, bool createMissing);

    XPanelTypeEditors *getPanelEditors() const { return panEdit; }
    // The user-defined editor of that attribute, else null.
    EditorUserDefined *getUserDefinedEditor(const QString &name) const;

private:
    XNode *nDescription;
    XNode *nData;
    XPanelTypeEditors *panEdit = nullptr;
};

} // namespace orv
