/*
 * A label with chainable setters for text, alignment, colour and font, and with loaders that turn
 * an icon into the shown pixmap. A loader that gets a null icon or pixmap logs it, returns false
 * and leaves the label's content alone. Events go to propagateEvent first and reach QLabel only if
 * it does not take them.
 */
#include <orv/XLabel.h>

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XTools.h>

#include <QSizePolicy>

namespace orv {

XLabel::XLabel(const QString &text, const QString &toolTip)
    : QLabel(text)
    , XEventPropagation<XLabel>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    textWidget = this;
}

XLabel::~XLabel() = default;

// The flags only switch things on: false for growable or centred keeps the present size policy or
// alignment.
XLabel *XLabel::set_args(const QString &text, bool growable, bool centred)
{
    setText(text);
    if (growable) {
        // The label takes spare room in both directions. Vertically its size hint is also the
        // least height, so the layout does not squeeze it below that.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (centred)
        setAlignmentCenterHV();
    return this;
}

// Sets least and greatest width to the same value, so layouts can no longer stretch or shrink the
// label sideways; its height stays free.
XLabel *XLabel::set_args(unsigned width, const QString &text)
{
    setFixedWidth(int(width));
    setText(text);
    return this;
}

XLabel *XLabel::setAlignmentCenterHV()
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return this;
}

XLabel *XLabel::setAlignmentRightV()
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return this;
}

XLabel *XLabel::setBackground(Qt::GlobalColor color)
{
    XTools::setBackgroundColor(this, QColor(color));
    return this;
}

XLabel *XLabel::setFontBold()
{
    const int weight = XTools::fontWeight(this);
    if (weight > 0)
        XTools::setFontWeight(this, 2 * weight, false);
    else
        Logger::logFormatted<WARNING>("XLabel::setFontBold, fw:$", weight);
    return this;
}

XLabel *XLabel::setFontItalic()
{
    XTools::setFontItalic(this, false);
    return this;
}

XLabel *XLabel::setFontSize(int size)
{
    XTools::setFontSize(this, size, false);
    return this;
}

int XLabel::fontSize() const
{
    return XTools::fontSize(this, 12);
}

XLabel *XLabel::setSunken()
{
    XTools::setSunken(this);
    return this;
}

bool XLabel::setPixMap(const QString &path, const QSize &size)
{
    const QIcon icon(path);
    if (icon.isNull()) {
        Logger::logFormatted<ERROR>("XLabel::setPixMap, <<<$>>> icon.isNull(), sz:$", path,
                                    qt::toString(size));
        return false;
    }
    // The pixmap can be smaller than the size asked for, since QIcon does not enlarge bitmap
    // images.
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    // A second test is needed because a non-null icon may still give no pixmap, for example when
    // its file does not exist.
    if (pixmap.isNull()) {
        Logger::logFormatted<ERROR>("XLabel::setPixMap, <<<$>>> pixmap.isNull(), sz:$", path,
                                    qt::toString(size));
        return false;
    }
    setPixmap(pixmap);
    return true;
}

bool XLabel::setPixMap16x16(const QString &path)
{
    return setPixMap16x16_byIcon(QIcon(path));
}

bool XLabel::setPixMap16x16_byIcon(const QIcon &icon)
{
    if (icon.isNull()) {
        Logger::logFormatted<WARNING>("XLabel::setPixMap16x16_byIcon, icon.isNull() !");
        return false;
    }
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull()) {
        Logger::logFormatted<WARNING>("XLabel::setPixMap16x16_byIcon, pixmap.isNull() !");
        return false;
    }
    setPixmap(pixmap);
    return true;
}

// Sets the pixmap as it comes, without the null test of the icon loaders.
void XLabel::set_pix_map(const QPixmap &pixmap)
{
    setPixmap(pixmap);
}

bool XLabel::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QLabel::event(event);
}

} // namespace orv
