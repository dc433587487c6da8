/*
 * Builds a thumbnail tile and feeds it in steps: the constructor lays out the thumbnail and the
 * glass label, set_file adds the name and fixes the width, and work starts the thumbnail's own
 * work. set_file comes before work, as it hands the thumbnail its path and size.
 */
#include "gui/results/PanThumb.h"

#include <orv/FailureChecks.h>
#include <orv/XElidedLabel.h>
#include <orv/XLabel.h>
#include <orv/XThumb.h>
#include <orv/XTools.h>

#include <QSizePolicy>

namespace orvFinder {

namespace {

constexpr const char *source = "orvFind/src/gui/results/PanThumb";

// Passes the pointer through, so a widget can be added, tested and stored in one expression.
template<typename T>
T *checked(T *component)
{
    if (!component)
        ::nullPointerHandling(source, __LINE__, QStringLiteral("component == NULL"));
    return component;
}

} // namespace

PanThumb::PanThumb()
{
    setMaximumSize(256, 256);
    setMargins(0, 0, 0, 0);
    panelTile = createPanelVertical(true);
    panelTile->setMargins(0, 0, 0, 0);
    panelTile->setSpacing(0);
    panelTile->setObjectName(QStringLiteral("x"));
    thumb = checked(panelTile->add(new orv::XThumb));
    labelGlass = create_glass_label();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    labelGlass->setSizePolicy(policy);
    // The alpha of 0.0 keeps the glass see-through in the dark style.
    if (orv::XTools::isOrvStyleDark())
        labelGlass->setStyleSheet(QStringLiteral("QLabel{background:rgba(76, 175, 80, 0.0)}"));
}

PanThumb::~PanThumb() = default;

// Meant for one call per tile, since a call adds another name label. The width becomes exactly
// size.width(); the height of size is not used.
void PanThumb::set_file(const QFileInfo &file, const QSize &size)
{
    fileInfo = file;
    labelName = checked(panelTile->add(new orv::XElidedLabel));
    labelName->setString(file.fileName());
    orv::XTools::setFontSize(labelName, 9, false);
    labelName->setMinimumHeight(50);
    thumb->set_file(file.absoluteFilePath(), unsigned(size.width()));
    setMinimumWidth(size.width());
    setMaximumWidth(size.width());
}

void PanThumb::work()
{
    if (!thumb)
        ::nullPointerHandling(source, __LINE__, QStringLiteral("thumb == NULL"));
    thumb->work();
}

bool PanThumb::is_directory() const
{
    // The listing's own look at the file: no new one on the GUI thread.
    return fileInfo.isDir();
}

} // namespace orvFinder
