/*
 * Asks how to run a chosen file as a program and turns the answer into an OpenWith record; nothing
 * is started here. exec_file builds the dialog, has setup create the fields and buttons, lets the
 * runner or the modal loop produce a result, and reads the record while the dialog still exists.
 * The runner is one function shared by all dialogs of the process.
 */
#include "gui/previews/DiaExecFile.h"

#include "gui/win/WinFinder.h"
#include "gui/win/WindowBase.h"

#include <orv/Logger.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XPanel.h>
#include <orv/XTools.h>

#include <QIcon>
#include <QPointer>

#include <memory>

namespace orvFinder {

namespace {

// A local static is built on first use, so setRunner works even during the start-up of other
// static objects. Empty means the modal exec().
DiaExecFile::Runner &runner()
{
    static DiaExecFile::Runner r;
    return r;
}

// The shared minimum width of 100 makes the fields of the rows line up.
orv::XLineEdit *labelledField(orv::XPanel *parent, const QString &label, const QString &text)
{
    orv::XPanel *row = parent->createPanelHorizontal(false);
    row->createLabel(label, false)->setMinimumWidth(100);
    return row->add(new orv::XLineEdit(text, QString()), true);
}

} // namespace

DiaExecFile::DiaExecFile(QWidget *parent)
    : orv::XDialog(parent)
{ }

DiaExecFile::~DiaExecFile() = default;

QString DiaExecFile::orvType()
{
    return QStringLiteral("DiaExecFile");
}

// The old function is moved out before the new one takes its place, so a caller can hand it back
// later to restore the earlier behaviour.
DiaExecFile::Runner DiaExecFile::setRunner(Runner r)
{
    Runner old = std::move(runner());
    runner() = std::move(r);
    return old;
}

std::pair<bool, OpenWith> DiaExecFile::exec_file(const QFileInfo &file)
{
    return exec_file(nullptr, file);
}

// Any result other than Accepted gives false and a default record, whatever was typed into the
// fields.
std::pair<bool, OpenWith> DiaExecFile::exec_file(QWidget *parent, const QFileInfo &file)
{
    auto dialog = std::make_unique<DiaExecFile>(parent);
    dialog->setWindowTitle(orv::xt(QStringLiteral("Exec File")));
    dialog->setup(file, getCreateNodeGuiDiaExec());
    dialog->setBounds(50, 50, 900, 300);
    const int result = runner() ? runner()(*dialog) : dialog->exec();
    std::pair<bool, OpenWith> out {false, OpenWith()};
    if (result == QDialog::Accepted)
        out = {true, dialog->record()};
    return out;
}

// Creates the widgets behind the public pointers, which are null until then; so it has to run
// before the dialog is shown or a runner touches them.
void DiaExecFile::setup(const QFileInfo &f, orv::XNode *node)
{
    file = f;
    setNodeWin(node);
    orv::XMainPanel *content = create_main_panel(Qt::Vertical);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    orv::XPanel *fields = content->createPanelVertical(false);
    edPath = fields->add(new orv::XLineEdit(file.absoluteFilePath(), QString()), true);
    edParameter = labelledField(fields, QStringLiteral("Parameter"), QString());
    edEnvironment = labelledField(fields, QStringLiteral("Environment"), QString());
    orv::XPanel *dirRow = fields->createPanelHorizontal(false);
    dirRow->createLabel(QStringLiteral("Directory"), false)->setMinimumWidth(100);
    // Filled with the file's own folder, but this text counts only when the box beside it is
    // checked.
    edDirectory = dirRow->add(new orv::XLineEdit(file.absolutePath(), QString()), true);
    checkDirectory = dirRow->createCheckBox(QString(), false, QString());

    orv::XPanel *buttons = content->createPanelHorizontal(false);
    buttonExecute = buttons->createButton(QIcon(icon_path(QStringLiteral("app.svg"))),
                                          QStringLiteral("Execute"), QString());
    buttonExecute->setIconSize(QSize(16, 16));
    *buttonExecute = [this] {
        accept();
    };
    buttons->createSpacer();
    buttonCancel = buttons->createButton(QIcon(icon_path(QStringLiteral("cancel.svg"))),
                                         QStringLiteral("Cancel"), QString());
    buttonCancel->setIconSize(QSize(16, 16));
    *buttonCancel = [this] {
        reject();
    };

    // The focus is set with a delay, and the dialog may be gone by then. QPointer turns null when
    // the button is deleted, so the late call then does nothing.
    QPointer<orv::XButton> cancel(buttonCancel);
    orv::XTools::run_in_gui_thread(
        [cancel] {
            if (cancel)
                cancel->setFocus();
        },
        200);
}

// Reads the fields at the moment of the call. With the directory box unchecked, working_dir keeps
// the default of a new OpenWith, even if the directory field was edited.
OpenWith DiaExecFile::record() const
{
    OpenWith ow;
    // The path field is shown only: the program is the file that was chosen.
    ow.program = file.absoluteFilePath();
    ow.arguments = edParameter ? edParameter->text() : QString();
    ow.env = edEnvironment ? edEnvironment->text() : QString();
    if (checkDirectory && checkDirectory->isChecked() && edDirectory)
        ow.working_dir = edDirectory->text();
    ow.enabled = true;
    ow.flagTerminal = false;
    ow.flagKeepTerminalOpen = false;
    ow.flagShowOutput = false;
    return ow;
}

} // namespace orvFinder
