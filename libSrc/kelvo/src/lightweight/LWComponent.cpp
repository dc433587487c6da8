/*
 * Supplies the default behaviour of a component: flags, font lookup, click handling, matching by
 * type and name, and fallback drawing. The parent links carry much of it: font() climbs them until
 * a component has a usable font, createQuery() turns them into a path and root() follows them to
 * the top. Derived classes replace the layout, drawing and mouse methods where the defaults here
 * only log or draw a frame.
 */
#include <orv/LWComponent.h>

#include <orv/LWPanel.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XMouseEvent.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>

#include <QFontMetrics>

namespace orv::LW {

namespace {

// type and name of a token "type@name"; the name is empty without "@".
void splitToken(const QStringRef &token, QString &type, QString &name)
{
    const int at = token.indexOf(QLatin1Char('@'));
    if (at < 0) {
        type = token.toString();
        name.clear();
    } else {
        type = token.left(at).toString();
        name = token.mid(at + 1).toString();
    }
}

} // namespace

// Only the address of e is kept, so the mouse event must outlive this object and its copies.
// ContentPanel::hit() fills in localPos and depth before the event travels down the tree.
LWMouseEvent::LWMouseEvent(const XMouseEvent &e)
    : event(&e)
    , localPos(0, 0)
    , depth(0)
{ }

QString LWMouseEvent::toString() const
{
    return QStringLiteral("{") + event->toString() + QStringLiteral("}, local pos:")
        + qt::toString(localPos);
}

Component::Component()
{
    // Size 5 stands for "no font of its own": font() accepts an own font from size 6 upwards and
    // otherwise asks the parent.
    fontOwn.setPointSize(5);
    listenerClicked.enable(true);
}

Component::~Component() = default;

Component *Component::setFlag(Flag flag, bool on)
{
    if (on)
        flags |= flag;
    else
        flags &= ~uint32_t(flag);
    return this;
}

QString Component::toString()
{
    return QStringLiteral("Component");
}

bool Component::isPanel()
{
    return false;
}

bool Component::eatsMouseEvents()
{
    return true;
}

void Component::do_layout(const QSize &)
{
    Logger::logFormatted<DEBUG>("Component::do_layout, should not be here");
}

QString Component::type()
{
    return QStringLiteral("Component");
}

QSize Component::prefSize()
{
    Logger::logFormatted<DEBUG>("Component::prefSize, overwrite me");
    return QSize(20, 20);
}

void Component::draw(XPainter &painter)
{
    Logger::logFormatted<DEBUG>("Component::draw_thumb, overwrite me, rect:$",
                                qt::toString(bounds));
    painter.drawXRect(bounds, widthBorder, colorBorder, Qt::SolidLine);
}

void Component::drawBorder(XPainter &painter)
{
    // Qt draws a pen of width 0 as a one-pixel line, so without this return a borderless component
    // would get a frame.
    if (widthBorder == 0)
        return;
    painter.setPen(QPen(QBrush(colorBorder, Qt::SolidPattern), widthBorder, penStyle, Qt::SquareCap,
                        Qt::BevelJoin));
    painter.drawRect(bounds);
}

// Nothing is pushed on the stack here, so a hit on a component that keeps this default is credited
// to the panel around it.
void Component::lw_mouse_action(std::stack<Component_Event_Pair> &, const LWMouseEvent &ev)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>(ev.depth, "Component::lw_mouse_action, lwEV:$", ev.toString());
}

void Component::clicked()
{
    Logger::logFormatted<DEBUG>("Component::clicked, '$'", createQuery());
    // The selection flips before the listeners run, so they see the new state. Clicking a selected
    // component deselects it.
    if (is_selectable())
        set_selected(!is_selected());
    listenerClicked.fire();
}

QFont Component::font()
{
    // Qt returns -1 for whichever of the two sizes was not used to set the font, so both have to
    // be tested.
    if (fontOwn.pointSize() >= 6 || fontOwn.pixelSize() >= 6)
        return fontOwn;
    if (parentPanel)
        return parentPanel->font();
    Logger::printToCout("Component::font, return standard mono font 14");
    return XTools::getMonoFont(14);
}

QString Component::text()
{
    return QString();
}

void Component::setText(const QString &) { }

QRect Component::bounding_rect_text()
{
    const QFontMetrics metrics(font());
    const QString t = text();
    return QRect(0, 0, XTools::width_str_pixel(metrics, t, -1), metrics.boundingRect(t).height());
}

int Component::width()
{
    return bounds.width();
}

int Component::height()
{
    return bounds.height();
}

QSize Component::size()
{
    return bounds.size();
}

void Component::dump(unsigned indent, bool withQuery)
{
    if (withQuery)
        Logger::logFormatted<DEBUG>(indent, "$, '$'", toString(), createQuery());
    else
        Logger::logFormatted<DEBUG>(indent, toString());
}

Component *Component::from_tok(const QStringRef &token)
{
    Logger::logFormatted<DEBUG>("Component::from_tok, tok '$'", token.toString());
    return nullptr;
}

Component *Component::setName(const QString &name)
{
    NameAble::setName(name);
    return this;
}

Component *Component::setWBorder(int width)
{
    widthBorder = width;
    return this;
}

void Component::setFont(const QFont &font)
{
    fontOwn = font;
}

void Component::setArgs(const QColor &backgroundColour, const QColor &textColour,
                        const QColor &borderColour, int borderWidth, Qt::PenStyle style)
{
    background = backgroundColour;
    colorText = textColour;
    colorBorder = borderColour;
    widthBorder = borderWidth;
    penStyle = style;
}

QString Component::type_name()
{
    return hasName() ? type() + QLatin1Char('@') + getName() : type();
}

// A button named ok in an unnamed panel gives "/ContentPanel/Panel/Button@ok". Siblings of the
// same type need different names if the path is to lead back to the right one, because Panel takes
// the first match.
QString Component::createQuery()
{
    QString path;
    for (Component *c = this; c; c = c->parent())
        path.prepend(QLatin1Char('/') + c->type_name());
    return path;
}

bool Component::is_tok(const QStringRef &token)
{
    QString tokenType;
    QString tokenName;
    splitToken(token, tokenType, tokenName);
    if (isDebug()) {
        if (tokenName.isEmpty())
            Logger::logFormatted<DEBUG>("Component::is_tok, '$'", tokenType);
        else
            Logger::logFormatted<DEBUG>("Component::is_tok, '$@$'", tokenType, tokenName);
    }
    return is_type_name(tokenType, tokenName);
}

bool Component::is_type_name(const QString &typeText, const QString &name)
{
    // An empty name matches every name: "Button" finds Button@ok as well, while "Button@ok" needs
    // both parts to agree.
    return type() == typeText && (name.isEmpty() || getName() == name);
}

Panel *Component::root()
{
    Component *top = this;
    while (top->parent())
        top = top->parent();
    // A component that has no parent and is not a panel itself has no root, so callers must expect
    // null.
    return top->isPanel() ? static_cast<Panel *>(top) : nullptr;
}

} // namespace orv::LW
