#pragma once

#include "prog/OpenWith.h"

#include <orv/XPanel.h>

namespace orv {
class XButton;
class XCheckBox;
class XLineEdit;
} // namespace orv

namespace orvFinder {

// The values of one application of the application tree, with pickers for its program, icon and
// working folder. The fields stay greyed out until an application is shown.
class PanelOpenWith : public orv::XPanel
{
    Q_OBJECT

public:
    PanelOpenWith();
    ~PanelOpenWith() override;

    void from_OpenWith(const OpenWith &ow);
    // A record with the defaults and the panel's values, texts trimmed.
    OpenWith to_OpenWith() const;

    // The pickers behind the buttons.
    void on_select_path();
    void on_select_icon();
    void on_select_working_dir();

    orv::XPanel *inner = nullptr;
    orv::XLineEdit *editName = nullptr;
    orv::XLineEdit *editTitle = nullptr;
    orv::XLineEdit *editPath = nullptr;
    orv::XLineEdit *editArguments = nullptr;
    orv::XButton *buttonIcon = nullptr;
    orv::XLineEdit *editIcon = nullptr;
    orv::XCheckBox *checkTerminal = nullptr;
    orv::XCheckBox *checkKeepTerminalOpen = nullptr;
    orv::XCheckBox *checkShowOutput = nullptr;
    orv::XLineEdit *editWorkingDir = nullptr;
    orv::XLineEdit *editEnv = nullptr;
    orv::XLineEdit *editToolTip = nullptr;
    orv::XCheckBox *checkEnabled = nullptr;
};

} // namespace orvFinder
