/*
 * Edits the values of one OpenWith entry. The constructor builds the rows, from_OpenWith fills
 * them and to_OpenWith reads them into a new entry; between the two, the widgets alone hold the
 * state. The three select handlers open a dialog and write the choice into a text field, so a
 * chosen path and a typed one are read back the same way.
 */
#include "gui/apps/PanelOpenWith.h"

#include "gui/apps/PanelRows_p.h"

#include <orv/DialogProviders.h>
#include <orv/Logger.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>
#include <orv/XSpacer.h>
#include <orv/XTools.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace orvFinder {

namespace {

constexpr int labelWidth = 100;
const QSize iconSize(16, 16);

// Returned so that the caller can assign the click action to it, which differs from row to row.
orv::XButton *dotButton(orv::XPanel *row)
{
    auto *button = row->create<orv::XButton>(QStringLiteral("."), QString(), false, false);
    button->setMaximumWidth(40);
    return button;
}

orv::XCheckBox *check(orv::XPanel *row, const QString &text)
{
    return row->create<orv::XCheckBox>(text, false, QString());
}

} // namespace

PanelOpenWith::PanelOpenWith()
    : orv::XPanel(Qt::Vertical)
{
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    inner = apps_p::fieldsBox(this);

    editName = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("Name")), labelWidth);
    editTitle = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("Title")), labelWidth);
    orv::XPanel *row = apps_p::labelledRow(inner, orv::xt(QStringLiteral("Path")), labelWidth);
    editPath = row->create<orv::XLineEdit>();
    *dotButton(row) = [this] {
        on_select_path();
    };
    editArguments = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("Arguments")), labelWidth);

    // The row variable is reused from here on; the click actions capture only the panel, so they
    // do not depend on it.
    row = apps_p::labelledRow(inner, QStringLiteral("Icon"), labelWidth);
    buttonIcon = row->create<orv::XButton>();
    buttonIcon->setIconSize(iconSize);
    *buttonIcon = [this] {
        on_select_icon();
    };
    editIcon = row->create<orv::XLineEdit>();

    row = apps_p::labelledRow(inner, orv::xt(QStringLiteral("Shell")), labelWidth);
    checkTerminal = check(row, orv::xt(QStringLiteral("Terminal")));
    checkKeepTerminalOpen = check(row, orv::xt(QStringLiteral("Keep Terminal Window open")));
    row->create<orv::XSpacer>();
    row = apps_p::labelledRow(inner, QStringLiteral("Output"), labelWidth);
    checkShowOutput = check(row, orv::xt(QStringLiteral("Show Process Output")));
    row->create<orv::XSpacer>();

    row = apps_p::labelledRow(inner, orv::xt(QStringLiteral("Working Dir")), labelWidth);
    editWorkingDir = row->create<orv::XLineEdit>();
    *dotButton(row) = [this] {
        on_select_working_dir();
    };
    editEnv = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("Environment")), labelWidth);
    editToolTip = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("ToolTip")), labelWidth);

    // Takes 12 more than the field labels, 100 + 12 = 112, the same difference as between 92 and
    // 80 in PanelMenu.
    checkEnabled = apps_p::enabledRow(this, inner, labelWidth + 12);
}

PanelOpenWith::~PanelOpenWith() = default;

void PanelOpenWith::from_OpenWith(const OpenWith &ow)
{
    editName->setText(ow.name);
    editTitle->setText(ow.title);
    editPath->setText(ow.program);
    editArguments->setText(ow.arguments);
    // The text is set whether or not the path gives an image, so a broken icon path survives a
    // round trip through the panel.
    editIcon->setText(ow.icon);
    // A path that gives no image leaves the picture shown before.
    buttonIcon->setImageIcon(ow.icon, iconSize);
    checkTerminal->setChecked(ow.flagTerminal);
    checkKeepTerminalOpen->setChecked(ow.flagKeepTerminalOpen);
    checkShowOutput->setChecked(ow.flagShowOutput);
    editWorkingDir->setText(ow.working_dir);
    editEnv->setText(ow.env);
    editToolTip->setText(ow.toolTip);
    apps_p::showEnabled(inner, checkEnabled, ow.enabled);
}

OpenWith PanelOpenWith::to_OpenWith() const
{
    OpenWith ow;
    ow.name = editName->text().trimmed();
    ow.title = editTitle->text().trimmed();
    ow.program = editPath->text().trimmed();
    ow.arguments = editArguments->text().trimmed();
    // Read from the text field, not from the button: the picture is only a preview.
    ow.icon = editIcon->text().trimmed();
    ow.working_dir = editWorkingDir->text().trimmed();
    ow.env = editEnv->text().trimmed();
    ow.toolTip = editToolTip->text().trimmed();
    ow.flagTerminal = checkTerminal->isChecked();
    ow.flagKeepTerminalOpen = checkKeepTerminalOpen->isChecked();
    ow.flagShowOutput = checkShowOutput->isChecked();
    ow.enabled = checkEnabled->isChecked();
    return ow;
}

void PanelOpenWith::on_select_path()
{
    const QString path = orv::DialogProviders::getOpenFileName(this, QStringLiteral("Select Path"),
                                                               QString(), QString());
    // A cancelled dialog gives an empty path, which must not wipe the field.
    if (!path.isEmpty())
        editPath->setText(path);
}

void PanelOpenWith::on_select_icon()
{
    // Starts beside the current icon, when there is one.
    const QFileInfo current(editIcon->text().trimmed());
    // Only the folder has to exist, not the icon itself: "/icons/gone.png" still starts in
    // "/icons" if that is there. The test for empty text is needed because an empty path names no
    // icon to start beside.
    const QString start = !editIcon->text().trimmed().isEmpty() && current.absoluteDir().exists()
        ? current.absolutePath()
        : QString();
    const QString path = orv::DialogProviders::getOpenFileName(
        this, orv::xt(QStringLiteral("Select Icon")), start, QString());
    if (path.isEmpty())
        return;
    const QImage image(path);
    // The text follows only after the button has taken the picture, so a file that is no readable
    // image leaves the icon path as it was.
    if (image.isNull() || !buttonIcon->setImage(image, iconSize))
        return;
    editIcon->setText(path);
}

void PanelOpenWith::on_select_working_dir()
{
    // Starts in the current directory of the process, whatever the field holds.
    const QString dir = orv::DialogProviders::getExistingDirectory(
        this, orv::xt(QStringLiteral("Select a Directory")), QDir::currentPath());
    if (dir.isEmpty())
        return;
    orv::Logger::logFormatted<orv::TEST>("dir name '$'", dir);
    editWorkingDir->setText(dir);
}

} // namespace orvFinder
