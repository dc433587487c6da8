/*
 * A colour field that opens a colour chooser when the mouse is released on it. An accepted colour
 * is stored, shown and reported to listenerColor.
 */
#include <orv/XColorLabel.h>

#include <orv/XMouseEvent.h>
#include <orv/XTools.h>

namespace orv {

XColorLabel::XColorLabel()
    : XLabel(QString(), QString())
    , pick(&XTools::getTheColor)
{
    showColor(Qt::black);
    setWidth(24);
    listenerMouseRelease += [this](const XMouseEvent &e) {
        onRelease(e);
    };
}

XColorLabel::~XColorLabel() = default;

void XColorLabel::showColor(const QColor &color)
{
    setStyleSheet(QStringLiteral("background-color:%1; border-width:2; border-color:black; "
                                 "border-style:solid;")
                      .arg(color.name()));
}

// Does not fire listenerColor; that is left to onRelease(), so setting a colour from code stays
// silent.
void XColorLabel::setCol(const QColor &color)
{
    col = color;
    showColor(color);
}

void XColorLabel::setWidth(unsigned width)
{
    setMinimumWidth(int(width));
    setMaximumWidth(int(width));
}

void XColorLabel::onRelease(const XMouseEvent &e)
{
    // Without flagControlKey a plain click is needed; with it, Control must be held.
    if (!flagControlKey && (e.isControl() || e.isShift() || e.isAlt()))
        return;
    if (flagControlKey && !e.isControl())
        return;
    QColor chosen;
    // A false result leaves colour and listeners untouched.
    if (!pick || !pick(col, chosen, parentWidget()))
        return;
    setCol(chosen);
    listenerColor.fire(col);
}

} // namespace orv
