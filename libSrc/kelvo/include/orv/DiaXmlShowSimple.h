#pragma once

#include <orv/XDialog.h>
#include <orv/kelvo_export.h>

namespace orv {

class XNode;
class XTextEdit;

// Shows an element with all its descendants as XML text.
class ORV_KELVO_EXPORT DiaXmlShowSimple : public XDialog
{
    Q_OBJECT

public:
    DiaXmlShowSimple();
    ~DiaXmlShowSimple() override;

    QString orvType() override;
    // Replaces the text with the element's whole XML text.
    void setShowNode(const XNode *node);
    XTextEdit *textEdit() const { return ed; }

private:
    XTextEdit *ed = nullptr;
};

} // namespace orv
