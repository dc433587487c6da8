#pragma once

#include <orv/XMainPanel.h>
#include <orv/kelvo_export.h>

namespace orv {

class XButton;
class XCheckBox;
class XComboBox;
class XLineEdit;

// The central panel of the log window with its controls, all null until built.
class ORV_KELVO_EXPORT ContentLogPanel : public XMainPanel
{
    Q_OBJECT

public:
    static constexpr int levelBoxes = 12;

    ContentLogPanel();
    ~ContentLogPanel() override;

    // FATAL, ERROR, WARNING, INFO, DEBUG, TEST, COMMAND, XSEND, XRECEIVE, STATE, DESTRUCT, QEvent.
    XCheckBox *levels[levelBoxes] = {};
    XButton *buttonAlwaysOnTop = nullptr;
    XButton *buttonPause = nullptr;
    XButton *buttonAll = nullptr;
    XButton *buttonSel = nullptr;
    XButton *buttonExit = nullptr;
    XButton *buttonQuit = nullptr;
    XButton *buttonOptions = nullptr;
    XButton *buttonClear = nullptr;
    XButton *buttonApply = nullptr;
    // The time to the previous line and over the whole selection.
    XLineEdit *timeOne = nullptr;
    XLineEdit *timeAll = nullptr;
    XComboBox *comboTimeFormat = nullptr;
    XComboBox *comboSecondFormat = nullptr;
};

} // namespace orv
