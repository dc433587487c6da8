#pragma once

#include <orv/XDialog.h>
#include <orv/kelvo_export.h>

#include <vector>

namespace orv {

class CommandLine;
class XLineEdit;
class XNode;
class XPanel;
class XProcess;
class XProgramStraight;

// Shows how a program will be started, lets the user edit program, command, parameters and
// extra environment, and ends with 0 (cancel), 100 (replace the process) or 200 (start a new
// process).
class ORV_KELVO_EXPORT DiaStartProcess : public XDialog
{
    Q_OBJECT

public:
    enum Result { PROCESS_CANCEL = 0, PROCESS_REPLACE = 100, PROCESS_NEW = 200 };

    explicit DiaStartProcess(QWidget *parent = nullptr);
    ~DiaStartProcess() override;

    QString orvType() override;
    void setupGui(const CommandLine &cmd);
    // The launcher the form describes; the environment is the process's with the edited
    // variables added or replaced.
    XProgramStraight fromGUI() const;
    // Asks the user for a new parameter name and adds an empty row for it.
    void addParameter();

    // The dialog on the program of the URL text; the new process for "Start new Process",
    // null otherwise. The dialog's bounds live in the element "Dialog" of nWin.
    static XProcess *start_or_restart_Process(QWidget *parent, XNode *nWin, const QString &strURL);

private:
    void addParameterRow(const QString &key, const QString &value, int labelWidth);

    XLineEdit *edProgram = nullptr;
    XLineEdit *edCommand = nullptr;
    XLineEdit *edEnv = nullptr;
    std::vector<XLineEdit *> parameterEditors;
    XPanel *panParameters = nullptr;
};

} // namespace orv
