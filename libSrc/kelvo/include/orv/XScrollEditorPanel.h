#pragma once

#include <orv/kelvo_export.h>

#include <QScrollArea>

namespace orv {

class XPanelTypeEditors;

// A vertical panel of editors in a scroll area; the panel takes the size of its contents
// whenever an editor is added.
class ORV_KELVO_EXPORT XScrollEditorPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit XScrollEditorPanel(QWidget *parent = nullptr);
    ~XScrollEditorPanel() override;

    XPanelTypeEditors *getPanelEditor() const { return panel; }
    // Minimum and maximum width of the panel.
    void adaptWidth(int width);
    // Scrolls to the end of the panel's contents.
    void ensureLastWidgetIsVisible();

private:
    XPanelTypeEditors *panel = nullptr;
};

} // namespace orv
