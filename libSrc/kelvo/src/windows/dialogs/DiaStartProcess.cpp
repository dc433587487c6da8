/*
 * Lets the user edit a command line and then replace the running process or start a new one.
 * start_or_restart_Process parses a URL into a command line, setupGui turns that into editors, and
 * the dialog's result code decides what happens to the command that fromGUI reads back. The
 * parameter rows can grow and shrink while the dialog is open; parameterEditors lists the editors
 * still in use, and the object name of each holds its key. Hence setupGui must come before
 * addParameter and fromGUI.
 */
#include <orv/DiaStartProcess.h>

#include <orv/CommandLine.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XBox.h>
#include <orv/XBoxInput.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XProgramStraight.h>
#include <orv/XRecord.h>
#include <orv/XTools.h>

#include <QPointer>

#include <algorithm>
#include <memory>

namespace orv {

namespace {

const QSize iconSize(16, 16);

// Returns the button so that the caller can assign its click handler in the same statement.
XButton *imageButton(XPanel *panel, const QString &icon, const QString &text)
{
    XButton *button = panel->createButton(text, QString());
    button->setImageIcon(icon, iconSize);
    return button;
}

// A bold, right-aligned label of width 100 and a line edit, in a row named like the label.
XLineEdit *namedRow(XPanel *panel, const QString &label, const QString &text)
{
    XPanel *row = panel->createPanelHorizontal(false);
    row->setObjectName(label);
    XLabel *caption = row->createLabel(label, true);
    caption->setMinimumWidth(100);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row->add(new XLineEdit(text, QString()), true);
}

} // namespace

// No widgets are created here; they need the command line that setupGui receives.
DiaStartProcess::DiaStartProcess(QWidget *parent)
    : XDialog(parent)
{ }

DiaStartProcess::~DiaStartProcess() = default;

QString DiaStartProcess::orvType()
{
    return QStringLiteral("DiaStartProcess");
}

void DiaStartProcess::setupGui(const CommandLine &cmd)
{
    XMainPanel *content = create_main_panel(Qt::Vertical);
    content->setSpacing(2);
    edProgram = namedRow(content, QStringLiteral("Program:"), cmd.getProgram());
    edCommand = namedRow(content, QStringLiteral("Command:"), cmd.getCommand());

    // Parameters get a panel of their own, so that rows added later land below the existing ones
    // and above the environment field.
    panParameters = content->createPanelVertical(false);
    panParameters->setSpacing(2);
    panParameters->setMargins(0, 0, 0, 0);
    panParameters->setSunken();
    XPanel *head = panParameters->createPanelHorizontal(false);
    XLabel *caption = head->createLabel(QStringLiteral("Parameter"), true);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->createSpacer();
    *imageButton(head, QStringLiteral(":/res/icons/list-add.png"), QString()) = [this] {
        addParameter();
    };
    // The panel must exist by now, because addParameterRow appends to panParameters.
    for (const CommandLineItem &item : cmd.getItems())
        addParameterRow(item.key, item.value, 100);

    XPanel *environment = content->createPanelHorizontal(false);
    environment->setSunken();
    environment->setMargins(0, 0, 0, 0);
    // The field starts empty: it holds only what the user wants to apply on top of the inherited
    // environment.
    edEnv = namedRow(environment, QStringLiteral("Environment:"), QString());

    content->createSpacer();
    XPanel *buttons = content->createPanelHorizontal(false);
    *imageButton(buttons, QStringLiteral(":/res/icons/ok-apply.png"),
                 QStringLiteral("Replace Process")) = [this] {
        // done closes the dialog and makes exec return this code, on which
        // start_or_restart_Process switches.
        done(PROCESS_REPLACE);
    };
    *imageButton(buttons, QStringLiteral(":/res/icons/ok-apply.png"),
                 QStringLiteral("Start new Process")) = [this] {
        done(PROCESS_NEW);
    };
    buttons->createSpacer();
    *imageButton(buttons, QStringLiteral(":/res/icons/dialog-cancel.png"),
                 QStringLiteral("Cancel")) = [this] {
        done(PROCESS_CANCEL);
    };
}

// Adds one row and registers its editor. Names are not checked here; addParameter does that for
// names typed by the user.
void DiaStartProcess::addParameterRow(const QString &key, const QString &value, int labelWidth)
{
    XPanel *row = panParameters->createPanelHorizontal(false);
    // The row carries the key for the duplicate search in addParameter, the editor carries it for
    // fromGUI.
    row->setObjectName(key);
    XLabel *label = row->createLabel(key, false);
    label->setMinimumWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *edit = row->add(new XLineEdit(value, QString()), true);
    edit->setObjectName(key);
    parameterEditors.push_back(edit);
    XButton *remove = imageButton(row, QStringLiteral(":/res/icons/list-remove.png"), QString());
    // Both guards become null when their widget is deleted. The editor is captured as a plain
    // pointer, which is enough because it is only compared with the list entries and not
    // dereferenced.
    QPointer<XPanel> guardRow(row);
    QPointer<DiaStartProcess> guardDialog(this);
    *remove = [guardRow, guardDialog, edit] {
        // The removal is deferred because the clicked button sits inside the row: deleting the row
        // at once would destroy the button while its own handler is still running.
        XTools::run_in_gui_thread(
            [guardRow, guardDialog, edit] {
                // The dialog may have ended meanwhile.
                if (!guardRow || !guardDialog)
                    return;
                // The editor leaves the list before its row is removed, so that fromGUI cannot
                // meet a pointer to a deleted widget.
                auto &editors = guardDialog->parameterEditors;
                editors.erase(std::remove(editors.begin(), editors.end(), edit), editors.end());
                guardDialog->panParameters->removeWidget(guardRow, true);
            },
            200);
    };
}

void DiaStartProcess::addParameter()
{
    const QString name = XBoxInput::get_text(this, QStringLiteral("New Parameter"), QString(),
                                             QStringLiteral("Parameter name:"));
    // An empty name, as after an empty input, adds nothing.
    if (name.isEmpty())
        return;
    // The rows themselves serve as the list of names in use, so a removed name can be used again.
    // The comparison is case-sensitive: with "port" present, "Port" is still accepted.
    for (int i = 0; i < panParameters->countChildren(); ++i) {
        QWidget *child = panParameters->widgetAt(i);
        if (child && child->objectName() == name) {
            XBox::warn(panParameters, QStringLiteral("Error"),
                       QStringLiteral("name of Parameter ist not unique !"));
            return;
        }
    }
    addParameterRow(name, QString(), 100);
}

// Reads the current widget texts into a new program object; the dialog must still exist, but it
// may already be closed.
XProgramStraight DiaStartProcess::fromGUI() const
{
    if (!edProgram)
        nullPointerHandling("DiaStartProcess", __LINE__, QStringLiteral("edProgram == NULL"));
    if (!edCommand)
        nullPointerHandling("DiaStartProcess", __LINE__, QStringLiteral("edCommand == NULL"));
    if (!edEnv)
        nullPointerHandling("DiaStartProcess", __LINE__, QStringLiteral("edEnv == NULL"));
    CommandLine cmd;
    cmd.setProgram(edProgram->text());
    cmd.setCommand(edCommand->text());
    for (const XLineEdit *edit : parameterEditors)
        cmd.setString(edit->objectName(), edit->text());
    XProgramStraight program;
    program.setCmd(cmd);
    XRecord env;
    // The environment of this process is loaded first and the text of the field is applied to it
    // afterwards.
    env.fromEnvironment();
    env.fromString(edEnv->text(), true, false);
    program.setRecEnv(env);
    return program;
}

// Blocks until the user decides. Only PROCESS_NEW can yield a process; a null result therefore
// does not tell a replacement from a cancelled dialog.
XProcess *DiaStartProcess::start_or_restart_Process(QWidget *parent, XNode *nWin,
                                                    const QString &strURL)
{
    if (!nWin)
        nullPointerHandling("DiaStartProcess", __LINE__, QStringLiteral("nWin == NULL"));
    Logger::logFormatted<DEBUG>("DiaStartProcess::start_or_restart_Process, strURL <<<$>>>",
                                strURL);
    auto dialog = std::make_unique<DiaStartProcess>(parent);
    dialog->setNodeWin(nWin->getCreateNode(QStringLiteral("Dialog"), QString(), nullptr));
    CommandLine cmd;
    cmd.fromURL(strURL);
    dialog->setupGui(cmd);
    dialog->setBounds(50, 50, 700, 300);
    // The dialog object outlives exec, which lets the branches below still read its editors
    // through fromGUI.
    switch (dialog->exec()) {
    case PROCESS_REPLACE:
        Logger::logFormatted<DEBUG>("DiaStartProcess::start_or_restart_Process, PROCESS_REPLACE");
        dialog->fromGUI().reStartProgram();
        return nullptr;
    case PROCESS_NEW:
        Logger::logFormatted<DEBUG>("DiaStartProcess::start_or_restart_Process, PROCESS_NEW");
        return dialog->fromGUI().startProgram();
    case PROCESS_CANCEL:
        Logger::logFormatted<DEBUG>("DiaStartProcess::start_or_restart_Process, PROCESS_CANCEL");
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace orv
