/*
 * Turns Qt values such as events, item roles, widgets, colours, fonts and screens into short
 * readable strings, and carries colours and variants to and from XNode attributes as text. The
 * event functions share one map, built on first use from a constant table and only read
 * afterwards. A colour goes into a node under its hex name, and both colorFromNode and
 * variantFromNode read it back through XTools::colorFromString, so that function must keep
 * accepting what the writers produce. Only text is stored, so variantFromNode takes the type to
 * restore from the caller's default value.
 */
#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/QtToString.h>
#include <orv/StringTools.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XSplitter.h>
#include <orv/XStringStream.h>

#include <QBuffer>
#include <QFont>
#include <QScreen>
#include <QTimeZone>
#include <QVector2D>
#include <QVector3D>
#include <QWidget>

#include <typeinfo>

namespace orv {

namespace {

// One row of the table below. The number is a plain int and is cast to QEvent::Type when the map
// is built, so a row needs no matching enumerator in the Qt headers.
struct EventName
{
    int type;
    const char *name;
};

// The identifiers of Qt 5.15's QEvent::Type from 1 to 218 (150 and 151 are not built on this
// platform) and User; of two identifiers for one value the first.
constexpr EventName eventNames[] = {
    {1, "Timer"},
    {2, "MouseButtonPress"},
    {3, "MouseButtonRelease"},
    {4, "MouseButtonDblClick"},
    {5, "MouseMove"},
    {6, "KeyPress"},
    {7, "KeyRelease"},
    {8, "FocusIn"},
    {9, "FocusOut"},
    {10, "Enter"},
    {11, "Leave"},
    {12, "Paint"},
    {13, "Move"},
    {14, "Resize"},
    {15, "Create"},
    {16, "Destroy"},
    {17, "Show"},
    {18, "Hide"},
    {19, "Close"},
    {20, "Quit"},
    {21, "ParentChange"},
    {22, "ThreadChange"},
    {23, "FocusAboutToChange"},
    {24, "WindowActivate"},
    {25, "WindowDeactivate"},
    {26, "ShowToParent"},
    {27, "HideToParent"},
    {31, "Wheel"},
    {33, "WindowTitleChange"},
    {34, "WindowIconChange"},
    {35, "ApplicationWindowIconChange"},
    {36, "ApplicationFontChange"},
    {37, "ApplicationLayoutDirectionChange"},
    {38, "ApplicationPaletteChange"},
    {39, "PaletteChange"},
    {40, "Clipboard"},
    {42, "Speech"},
    {43, "MetaCall"},
    {50, "SockAct"},
    {51, "ShortcutOverride"},
    {52, "DeferredDelete"},
    {60, "DragEnter"},
    {61, "DragMove"},
    {62, "DragLeave"},
    {63, "Drop"},
    {64, "DragResponse"},
    {68, "ChildAdded"},
    {69, "ChildPolished"},
    {71, "ChildRemoved"},
    {73, "ShowWindowRequest"},
    {74, "PolishRequest"},
    {75, "Polish"},
    {76, "LayoutRequest"},
    {77, "UpdateRequest"},
    {78, "UpdateLater"},
    {79, "EmbeddingControl"},
    {80, "ActivateControl"},
    {81, "DeactivateControl"},
    {82, "ContextMenu"},
    {83, "InputMethod"},
    {87, "TabletMove"},
    {88, "LocaleChange"},
    {89, "LanguageChange"},
    {90, "LayoutDirectionChange"},
    {91, "Style"},
    {92, "TabletPress"},
    {93, "TabletRelease"},
    {94, "OkRequest"},
    {95, "HelpRequest"},
    {96, "IconDrag"},
    {97, "FontChange"},
    {98, "EnabledChange"},
    {99, "ActivationChange"},
    {100, "StyleChange"},
    {101, "IconTextChange"},
    {102, "ModifiedChange"},
    {103, "WindowBlocked"},
    {104, "WindowUnblocked"},
    {105, "WindowStateChange"},
    {106, "ReadOnlyChange"},
    {109, "MouseTrackingChange"},
    {110, "ToolTip"},
    {111, "WhatsThis"},
    {112, "StatusTip"},
    {113, "ActionChanged"},
    {114, "ActionAdded"},
    {115, "ActionRemoved"},
    {116, "FileOpen"},
    {117, "Shortcut"},
    {118, "WhatsThisClicked"},
    {120, "ToolBarChange"},
    {121, "ApplicationActivate"},
    {122, "ApplicationDeactivate"},
    {123, "QueryWhatsThis"},
    {124, "EnterWhatsThisMode"},
    {125, "LeaveWhatsThisMode"},
    {126, "ZOrderChange"},
    {127, "HoverEnter"},
    {128, "HoverLeave"},
    {129, "HoverMove"},
    {131, "ParentAboutToChange"},
    {132, "WinEventAct"},
    {152, "AcceptDropsChange"},
    {154, "ZeroTimerEvent"},
    {155, "GraphicsSceneMouseMove"},
    {156, "GraphicsSceneMousePress"},
    {157, "GraphicsSceneMouseRelease"},
    {158, "GraphicsSceneMouseDoubleClick"},
    {159, "GraphicsSceneContextMenu"},
    {160, "GraphicsSceneHoverEnter"},
    {161, "GraphicsSceneHoverMove"},
    {162, "GraphicsSceneHoverLeave"},
    {163, "GraphicsSceneHelp"},
    {164, "GraphicsSceneDragEnter"},
    {165, "GraphicsSceneDragMove"},
    {166, "GraphicsSceneDragLeave"},
    {167, "GraphicsSceneDrop"},
    {168, "GraphicsSceneWheel"},
    {169, "KeyboardLayoutChange"},
    {170, "DynamicPropertyChange"},
    {171, "TabletEnterProximity"},
    {172, "TabletLeaveProximity"},
    {173, "NonClientAreaMouseMove"},
    {174, "NonClientAreaMouseButtonPress"},
    {175, "NonClientAreaMouseButtonRelease"},
    {176, "NonClientAreaMouseButtonDblClick"},
    {177, "MacSizeChange"},
    {178, "ContentsRectChange"},
    {179, "MacGLWindowChange"},
    {180, "FutureCallOut"},
    {181, "GraphicsSceneResize"},
    {182, "GraphicsSceneMove"},
    {183, "CursorChange"},
    {184, "ToolTipChange"},
    {185, "NetworkReplyUpdated"},
    {186, "GrabMouse"},
    {187, "UngrabMouse"},
    {188, "GrabKeyboard"},
    {189, "UngrabKeyboard"},
    {191, "MacGLClearDrawable"},
    {192, "StateMachineSignal"},
    {193, "StateMachineWrapped"},
    {194, "TouchBegin"},
    {195, "TouchUpdate"},
    {196, "TouchEnd"},
    {197, "NativeGesture"},
    {198, "Gesture"},
    {199, "RequestSoftwareInputPanel"},
    {200, "CloseSoftwareInputPanel"},
    {202, "GestureOverride"},
    {203, "WinIdChange"},
    {204, "ScrollPrepare"},
    {205, "Scroll"},
    {206, "Expose"},
    {207, "InputMethodQuery"},
    {208, "OrientationChange"},
    {209, "TouchCancel"},
    {210, "ThemeChange"},
    {211, "SockClose"},
    {212, "PlatformPanel"},
    {213, "StyleAnimationUpdate"},
    {214, "ApplicationStateChange"},
    {215, "WindowChangeInternal"},
    {216, "ScreenChangeInternal"},
    {217, "PlatformSurface"},
    {218, "Pointer"},
    {1000, "User"},
};

// Looks the hint up by position, which ties the order of the names to the values of
// QFont::StyleHint: 0 is the Helvetica hint, 2 Courier, 7 Monospace. A hint outside the array
// gives a null string.
QString styleHintName(int hint)
{
    static const char *const names[] = {"Helvectica", "Times",     "Courier",
                                        "OldEnglish", "System",    "AnyStyle",
                                        "Cursive",    "Monospace", "Fantasy"};
    if (hint < 0 || hint >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QLatin1String(names[hint]);
}

// Gives "(a,b)" for the items a and b and "()" for an empty list. Items are not quoted or escaped,
// so one that holds a comma looks like two in the result.
QString joinInBrackets(const QStringList &items)
{
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

QString XTools::qEventToString(QEvent::Type type)
{
    // The table starts at 1, so type 0 has to be answered before the lookup; otherwise it would
    // end up among the unnamed Qt types.
    if (type == QEvent::None)
        return QStringLiteral("None");
    const auto &table = qevent_map_info();
    const auto it = table.find(type);
    if (it != table.end())
        return it->second;
    // The fallback tells unnamed types at or below QEvent::User (1000) from those above it, which
    // applications register for themselves: 28 gives "Q-Other-Event", 1001 gives "Q-X-Event".
    return int(type) <= 1000 ? QStringLiteral("Q-Other-Event") : QStringLiteral("Q-X-Event");
}

// Accepts null, so a caller can pass an event pointer on without checking it first.
QString XTools::qEventToString(const QEvent *event)
{
    return event ? qEventToString(event->type()) : QStringLiteral("QEvent==nullptr");
}

// Adds the number to the name, as in "Paint (12)". That keeps unnamed types apart, which share one
// of two fallback names: 28 gives "Q-Other-Event (28)".
QString XTools::toString(const QEvent *event)
{
    if (!event)
        return QStringLiteral("QEvent==nullptr");
    return xprintF("$ ($)", qEventToString(event->type()), int(event->type()));
}

// The returned reference points to a function-local static, so it stays valid between calls. C++
// guarantees that its initialiser runs just once, even when several threads make the first call
// together.
const std::map<QEvent::Type, QString> &XTools::qevent_map_info()
{
    static const std::map<QEvent::Type, QString> table = [] {
        std::map<QEvent::Type, QString> m;
        // emplace leaves an existing key alone, so if a number were listed twice the earlier row
        // would win.
        for (const EventName &e : eventNames)
            m.emplace(static_cast<QEvent::Type>(e.type), QLatin1String(e.name));
        return m;
    }();
    return table;
}

void XTools::show_qevent_map(unsigned space)
{
    const auto &table = qevent_map_info();
    Logger::logFormatted<DEBUG>(space, "XTools::show_qevent_map, size:$", table.size());
    // std::map iterates by ascending key, so the log lists the types in numerical order, indented
    // four further than the heading line.
    for (const auto &[type, name] : table)
        Logger::logFormatted<DEBUG>(space + 4, "XTools::show_qevent_map, [$] = '$'", int(type),
                                    name);
}

// The keys are the numeric values of Qt::ItemDataRole. Only 256 itself is called "UserRole"; a
// role defined on top of it, such as 257, comes out as "UNKNOWN-ROLE:257".
QString XTools::role_to_string(int role)
{
    static const std::map<int, const char *> roles = {
        {0, "DisplayRole"},
        {1, "DecorationRole"},
        {2, "EditRole"},
        {3, "ToolTipRole"},
        {4, "StatusTipRole"},
        {5, "WhatsThisRole"},
        {6, "FontRole"},
        {7, "TextAlignmentRole"},
        {8, "BackgroundRole"},
        {9, "TextColorRole"},
        {10, "CheckStateRole"},
        {11, "AccessibleTextRole"},
        {12, "AccessibleDescriptionRole"},
        {13, "SizeHintRole"},
        {14, "InitialSortOrderRole"},
        {27, "DisplayPropertyRole"},
        {28, "DecorationPropertyRole"},
        {29, "ToolTipPropertyRole"},
        {30, "StatusTipPropertyRole"},
        {31, "WhatsThisPropertyRole"},
        {256, "UserRole"},
    };
    const auto it = roles.find(role);
    return it != roles.end() ? QLatin1String(it->second) : xprintF("UNKNOWN-ROLE:$", role);
}

QString XTools::drop_action_to_string(Qt::DropAction action)
{
    // Switching on the int lets values that are no single enumerator reach the default: CopyAction
    // | MoveAction is 3 and gives "unknown action".
    switch (int(action)) {
    case Qt::IgnoreAction:
        return QStringLiteral("IgnoreAction");
    case Qt::CopyAction:
        return QStringLiteral("CopyAction");
    case Qt::MoveAction:
        return QStringLiteral("MoveAction");
    case Qt::LinkAction:
        return QStringLiteral("LinkAction");
    case Qt::ActionMask:
        return QStringLiteral("ActionMask");
    case Qt::TargetMoveAction:
        return QStringLiteral("TargetMoveAction");
    default:
        return QStringLiteral("unknown action");
    }
}

// Tests each modifier bit on its own, so combinations are listed in the fixed order shift,
// control, alt, meta. With Shift and Alt set, format_toString_arguments receives "SHIFT | ALT | ".
QString XTools::modifiers_as_string()
{
    const unsigned m = KernelGUI::modifier();
    QString s;
    if (m & Qt::ShiftModifier)
        s += QLatin1String("SHIFT | ");
    if (m & Qt::ControlModifier)
        s += QLatin1String("CONTROL | ");
    if (m & Qt::AltModifier)
        s += QLatin1String("ALT | ");
    if (m & Qt::MetaModifier)
        s += QLatin1String("META");
    return format_toString_arguments(s);
}

QString XTools::toString(const QObject *object)
{
    // The check has to precede typeid, which throws std::bad_typeid when given a dereferenced null
    // pointer to a polymorphic type.
    if (!object)
        return QStringLiteral("obj==nullptr");
    // typeid on the dereferenced object yields its dynamic class, not QObject. Inside a
    // constructor or destructor that is the class currently being built or torn down.
    QString s = deMangle(typeid(*object).name());
    // A named object reads as class@name; without an object name the class stands alone, with no
    // trailing '@'.
    if (!object->objectName().isEmpty())
        s += QLatin1Char('@') + object->objectName();
    return s;
}

// Hands over to the toString of the first class that matches. qobject_cast also accepts derived
// classes, so if a new class derives from one tested here, its own test must come before that of
// its base.
QString XTools::widgetInfo(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("widget==nullptr");
    if (const auto *panel = qobject_cast<const XPanel *>(widget))
        return panel->toString();
    if (const auto *splitter = qobject_cast<const XSplitter *>(widget))
        return splitter->toString();
    if (const auto *button = qobject_cast<const XButton *>(widget))
        return button->toString();
    if (const auto *label = qobject_cast<const XLabel *>(widget))
        return label->toString();
    return QStringLiteral("widget");
}

// QColor::name() gives "#rrggbb", which leaves out the alpha channel; colorAsString shows it as
// well.
QString XTools::colorToString(const QColor &color)
{
    return color.name();
}

// Half-transparent red, for example, gives "(255, 0, 0, [128]) - #ff0000", the bracketed number
// being alpha.
QString XTools::colorAsString(QColor color)
{
    return xprintF("($, $, $, [$]) - $", color.red(), color.green(), color.blue(), color.alpha(),
                   color.name());
}

// Reads two notations: whatever QColor accepts as a name, such as "#ff0000" or "red", and a plain
// decimal RGB number. Text that is neither gives an invalid QColor, which callers detect with
// isValid().
QColor XTools::colorFromString(const QString &text)
{
    QColor color(text);
    bool isNumber = false;
    const unsigned rgb = text.toUInt(&isNumber, 10);
    // A decimal number replaces the result of the name lookup. "16711680" is 0xFF0000, hence red.
    // The OR forces alpha to 255, so alpha bits contained in the number have no effect.
    if (isNumber)
        color = QColor::fromRgb(QRgb(rgb | 0xFF000000u));
    return color;
}

// A QFont keeps its size either in points or in pixels, and Qt reports -1 for the one not set, so
// a -1 in this text is normal.
QString XTools::fontAsString(const QFont &font)
{
    return xprintF("(family:'$', styleHint:$, pointSize:$, pixelSize:$)", font.family(),
                   styleHintName(font.styleHint()), font.pointSizeF(), font.pixelSize());
}

QString XTools::iconToString(const QIcon &icon)
{
    if (icon.isNull())
        return QStringLiteral("isNull");
    const QList<QSize> sizes = icon.availableSizes();
    // An icon can be non-null and still list no sizes, for instance when its engine draws at any
    // size, so this case gets a text of its own.
    if (sizes.isEmpty())
        return QStringLiteral("availableSizes().isEmpty()");
    QStringList parts;
    for (const QSize &size : sizes)
        parts << QLatin1Char('(') + qt::toString(size) + QLatin1Char(')');
    return QLatin1String("{ ") + parts.join(QLatin1String(", ")) + QLatin1String(" }");
}

QString XTools::imageToString(const QImage &image)
{
    return xprintF("{ size:$, depth:$ bits, pixel ratio:$ }", image.size(), image.depth(),
                   image.devicePixelRatio());
}

QString XTools::pixmapToString(const QPixmap &pixmap)
{
    return xprintF("{ size:$, depth:$ bits, pixel ratio:$ }", pixmap.size(), pixmap.depth(),
                   pixmap.devicePixelRatio());
}

QString XTools::lineAsString(const QLine &line)
{
    return xprintF("($ <-> $)", line.p1(), line.p2());
}

QString XTools::lineFAsString(const QLineF &line)
{
    return xprintF("($ <-> $)", line.p1(), line.p2());
}

QString XTools::marginAsString(const QMargins &margins)
{
    return xprintF("$,$,$,$", margins.left(), margins.top(), margins.bottom(), margins.right());
}

QString XTools::screenToString(const QScreen &screen)
{
    const QSizeF mm = screen.physicalSize();
    // The int casts cut off fractions instead of rounding: a refresh rate of 59.94 shows as 59, a
    // width of 527.8 mm as 527.
    return xprintF("{ sz:$, geo:$, refresh:$, phys-sz:$x$ mm, virt-sz:$, virt geo:$ }",
                   screen.size(), screen.geometry(), int(screen.refreshRate()), int(mm.width()),
                   int(mm.height()), screen.virtualSize(), screen.virtualGeometry());
}

QString XTools::bufferToString(const QBuffer &buffer)
{
    return xprintF("(sz:$, posMemory:$, canReadLine:$, atEnd:$)", format1000(buffer.size()),
                   format1000(buffer.pos()), buffer.canReadLine(), buffer.atEnd());
}

QString XTools::Vector2D_as_string(const QVector2D &v)
{
    return xprintF("($, $)", v.x(), v.y());
}

QString XTools::Vector3D_as_string(const QVector3D &v)
{
    return xprintF("($, $, $)", v.x(), v.y(), v.z());
}

QString XTools::stringListAsString(const QStringList &list)
{
    return joinInBrackets(list);
}

// Copies the vector into a QStringList so that both container types give the same format.
QString XTools::stringVectorAsString(const std::vector<QString> &list)
{
    return joinInBrackets(QStringList(list.begin(), list.end()));
}

// The short form keeps what follows the last slash: "Europe/Berlin" becomes "Berlin" and
// "America/Argentina/Buenos_Aires" becomes "Buenos_Aires". An id without a slash, such as "UTC",
// is returned whole.
QString XTools::timeZoneAsString(const QTimeZone &zone, bool shortForm)
{
    const QString id = QString::fromLatin1(zone.id());
    if (!shortForm)
        return id;
    const int slash = id.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? id : id.mid(slash + 1);
}

// Stores "#rrggbb", so alpha is not kept and the colour comes back from colorFromNode fully
// opaque.
void colorToNode(XNode *node, const QString &key, QColor color)
{
    if (!node)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    node->setString(key, color.name());
}

QColor colorFromNode(XNode *node, const QString &key, QColor defaultColor)
{
    if (!node)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    // The default replaces a missing attribute only. An attribute that exists but holds no
    // readable colour yields an invalid QColor.
    if (node->hasAttribute(key))
        return XTools::colorFromString(node->getString(key, QString()));
    Logger::printToCout(xprintF("::colorFromNode - color '$' not found", key));
    return defaultColor;
}

// Colours are written by name explicitly, in the notation that variantFromString reads back
// through colorFromString; other types use the general conversion.
QString variantToString(const QVariant &value)
{
    if (value.type() == QVariant::Color)
        return value.value<QColor>().name();
    return qt::toString(value);
}

void variantToNode(XNode *node, const QString &key, const QVariant &value)
{
    if (!node)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    node->setString(key, variantToString(value));
}

// Gives back a value of the requested type, or an invalid QVariant when the text does not fit it.
// variantFromNode relies on that invalid result to fall back to its default.
QVariant variantFromString(const QString &text, QVariant::Type type)
{
    if (type == QVariant::Invalid)
        return QVariant();
    if (type == QVariant::String)
        return QVariant(text);
    // Going through colorFromString also admits decimal colour numbers. An unreadable colour has
    // to become an empty QVariant here, because a QVariant wrapping an invalid QColor would itself
    // count as valid.
    if (type == QVariant::Color) {
        const QColor color = XTools::colorFromString(text);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    QVariant v(text);
    // convert changes v in place. In Qt 5 a failed conversion can leave a null value of the target
    // type whose isValid() is still true, so a fresh QVariant is returned instead of v.
    return v.convert(int(type)) ? v : QVariant();
}

// With a default of int 5, a stored "42" gives 42, while a stored "abc" or a missing attribute
// gives 5. A default without a type comes back unchanged, whatever the node holds.
QVariant variantFromNode(XNode *node, const QString &key, const QVariant &defaultValue)
{
    if (!node || !node->hasAttribute(key))
        return defaultValue;
    const QVariant v = variantFromString(node->getString(key, QString()), defaultValue.type());
    return v.isValid() ? v : defaultValue;
}

} // namespace orv
