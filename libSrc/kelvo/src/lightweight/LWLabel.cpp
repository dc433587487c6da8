/*
 * Implements the leaf components: text labels, buttons that show hover and selection, and spacers
 * that take up free room. prefSize() tells the layout how much room is wanted, the layout sets
 * bounds, and the draw methods paint into them. A new text or margin shows at the next paint, but
 * bounds change only with the next layout pass.
 */
#include <orv/LWLabel.h>

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XPainter.h>

namespace orv::LW {

Label::Label()
{
    margins = QMargins(6, 4, 6, 4);
    widthBorder = 0;
}

QString Label::describe(const char *typeName)
{
    const QString typeText = QString::fromLatin1(typeName);
    // A name takes the place of the text, so the text appears in the log only for unnamed labels.
    if (hasName())
        return typeText + QLatin1Char('@') + getName() + QStringLiteral(", size:")
            + qt::toString(size());
    if (textLabel.isEmpty())
        return typeText;
    return typeText + QStringLiteral(" '") + textLabel + QStringLiteral("', size:")
        + qt::toString(size());
}

QString Label::toString()
{
    return describe("Label");
}

bool Label::eatsMouseEvents()
{
    return false;
}

QString Label::type()
{
    return QStringLiteral("Label");
}

QSize Label::prefSize()
{
    const QRect box = bounding_rect_text();
    // With the default margins 6, 4, 6, 4 a text box of 40 by 15 asks for 52 by 23.
    return QSize(box.width() + margins.left() + margins.right(),
                 box.height() + margins.top() + margins.bottom());
}

void Label::drawWithFill(XPainter &painter, const QColor &fill)
{
    painter.save();
    painter.setFont(font());
    painter.fillRect(bounds, fill);
    if (widthBorder > 0) {
        drawBorder(painter);
        painter.drawXRect(bounds, widthBorder, colorBorder, Qt::SolidLine);
    }
    // bounds is in the parent's coordinates, so fill and border must come before this shift and
    // the text after it. Room gained by growing stays to the right of the text and below it.
    painter.translate(bounds.topLeft());
    painter.setPen(colorText);
    const QRect box = bounding_rect_text();
    painter.drawText(QRect(margins.left(), margins.top(), box.width(), box.height()), 0, textLabel);
    painter.restore();
}

void Label::draw(XPainter &painter)
{
    drawWithFill(painter, background);
}

QString Label::text()
{
    return textLabel;
}

void Label::setText(const QString &text)
{
    textLabel = text;
}

void Label::setArgs(const QString &text, const QColor &textColour, const QColor &backgroundColour)
{
    textLabel = text;
    colorText = textColour;
    background = backgroundColour;
}

void Label::setArgs(const QString &text, const QMargins &m)
{
    textLabel = text;
    margins = m;
}

Button::Button()
{
    margins = QMargins(6, 4, 6, 4);
}

QString Button::toString()
{
    return describe("Button");
}

QString Button::type()
{
    return QStringLiteral("Button");
}

void Button::draw(XPainter &painter)
{
    // Selection wins over hover, so a selected button keeps its colour under the mouse.
    drawWithFill(painter, is_selected() ? colorSelected : is_hoover() ? colorHover : background);
}

void Button::lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>(ev.depth, "Button::lw_mouse_action,$@$,  lwEV:$", type(),
                                    getName(), ev.toString());
    // This entry lands above the enclosing panel's, which makes the button the component that
    // ContentPanel presses, hovers and clicks.
    stack.push({this, ev});
}

Spacer::Spacer()
{
    margins = QMargins(0, 0, 0, 0);
    background = Qt::transparent;
    // Growing both ways is the default, so a spacer takes a share of the spare room on either
    // axis: an extra width of 25 makes it 35 wide.
    set_can_grow_width(true);
    set_can_grow_height(true);
}

QString Spacer::toString()
{
    if (hasName())
        return QStringLiteral("Spacer@") + getName() + QStringLiteral(", size:")
            + qt::toString(size());
    return QStringLiteral("Spacer");
}

bool Spacer::eatsMouseEvents()
{
    return false;
}

QString Spacer::type()
{
    return QStringLiteral("Spacer");
}

QSize Spacer::prefSize()
{
    return QSize(10, 10);
}

void Spacer::draw(XPainter &painter)
{
    painter.fillRect(bounds, background);
}

void Spacer::lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>(ev.depth, "Spacer::lw_mouse_action,$@$,  lwEV:$", type(),
                                    getName(), ev.toString());
    stack.push({this, ev});
}

void Spacer::setArgs(bool growWidth, bool growHeight)
{
    set_can_grow_width(growWidth);
    set_can_grow_height(growHeight);
}

} // namespace orv::LW
