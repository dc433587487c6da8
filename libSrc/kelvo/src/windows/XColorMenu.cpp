/*
 * Builds menus that offer a fixed set of Qt colours, each entry showing a swatch and a name. A
 * click on an entry closes its menu and fires listenerClicked; the function bound by
 * fillColorMenu() then passes the colour to listenerColor of the XColorMenu, where callers listen.
 * One factory hangs the colour menu into another menu, the other into a menu bar. The lambdas hold
 * the menus through QPointer, so a menu that is gone is skipped.
 */
#include <orv/XColorMenu.h>

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/XLabel.h>
#include <orv/XPanel.h>
#include <orv/XTools.h>

#include <QPointer>

#include <utility>

namespace orv {

namespace {

constexpr const char *sourcePath = "libSrc/kelvo/src/XColorMenu";

// Black to dark yellow in Qt's order.
const Qt::GlobalColor menuColors[] = {
    Qt::black,     Qt::white,    Qt::darkGray, Qt::gray,        Qt::lightGray,  Qt::red,
    Qt::green,     Qt::blue,     Qt::cyan,     Qt::magenta,     Qt::yellow,     Qt::darkRed,
    Qt::darkGreen, Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow,
};

// Fills the colour menu; clicked runs for the chosen entry.
void fillColorMenu(XColorMenu *colorMenu, const std::function<void(const QColor &)> &clicked)
{
    // Both captures are copies, because the entry's listener runs long after this function has
    // returned and its arguments are gone.
    for (Qt::GlobalColor global : menuColors) {
        const QColor color(global);
        auto *entry = new ColorAction(ColorAction::colorName(color), color);
        // The menu owns its entries, so they go with it.
        entry->setParent(colorMenu);
        colorMenu->addAction(entry);
        // Lets the click handler of the entry close this menu before it reports the choice.
        entry->menu = colorMenu;
        entry->listenerClicked += [clicked, color] {
            clicked(color);
        };
    }
}

} // namespace

// Created without a parent, so the factories below have to settle its lifetime. Tool tips are
// switched on here for XMenu::event() to show them.
XColorMenu::XColorMenu(const QString &title)
    : XMenu(title, nullptr)
{
    enabledToolTips = true;
}

XColorMenu::~XColorMenu() = default;

XColorMenu *XColorMenu::createColorMenu(XMenu *menu, const QString &title, const QColor &color)
{
    Q_UNUSED(color)
    if (!menu)
        nullPointerHandling(sourcePath, __LINE__, QStringLiteral("menu == NULL"));
    auto *colorMenu = new XColorMenu(title);
    menu->addMenu(colorMenu);
    colorMenu->deleteLater();
    QPointer<XMenu> outer(menu);
    QPointer<XColorMenu> inner(colorMenu);
    // The outer menu is closed before the colour is reported, so listeners run with the popup
    // already out of the way.
    fillColorMenu(colorMenu, [outer, inner](const QColor &chosen) {
        if (outer)
            outer->close();
        if (inner)
            inner->listenerColor.fire(chosen);
    });
    // Moves the sub-menu's entry to the end of the menu; it is still listed once.
    menu->addMenu(colorMenu);
    return colorMenu;
}

// The colour menu's window flags are passed along with the new parent, because
// QWidget::setParent() with a parent alone resets them and the menu would no longer be a popup.
XColorMenu *XColorMenu::createColorMenu(XMenuBar *bar, const QString &title, const QColor &color)
{
    Q_UNUSED(color)
    if (!bar)
        nullPointerHandling(sourcePath, __LINE__, QStringLiteral("mBar == NULL"));
    auto *colorMenu = new XColorMenu(title);
    // The bar does not own a menu added to it; the colour menu goes with the bar.
    colorMenu->setParent(bar, colorMenu->windowFlags());
    bar->addMenu(colorMenu);
    QPointer<XColorMenu> inner(colorMenu);
    // No outer menu has to be closed here: the bar stays, and the entry has already closed the
    // colour menu.
    fillColorMenu(colorMenu, [inner](const QColor &chosen) {
        if (inner)
            inner->listenerColor.fire(chosen);
    });
    return colorMenu;
}

// Builds the entry from a panel with two labels. The action starts without a parent, so its
// creator has to give it one, as fillColorMenu() does; setDefaultWidget() hands the panel to the
// action.
ColorAction::ColorAction(const QString &name, const QColor &c)
    : QWidgetAction(nullptr)
    , color(c)
{
    panel = new XPanel(false);
    panel->setMargins(5, 5, 5, 5);
    XLabel *swatch = panel->createLabel(QString(), false);
    swatch->setMargin(0);
    // Fixed width and limited height keep the swatch at 20 by 20 pixels at most, however large the
    // text beside it is.
    swatch->setFixedWidth(20);
    swatch->setMaximumHeight(20);
    swatch->setStyleSheet(QStringLiteral("background-color:%1;border-width:1; border-color:black; "
                                         "border-style:solid;")
                              .arg(color.name()));
    XLabel *text = panel->createLabel(name, false);
    setDefaultWidget(panel);

    QPointer<XPanel> entryPanel(panel);
    // Highlights the panel as a whole, whichever part the mouse is over. On leaving, the
    // background returns to the one fitting the style in use at that moment, not at creation.
    auto hover = [entryPanel](const XEnterEvent &e) {
        if (!entryPanel)
            return;
        if (e.isEnteredComponent())
            entryPanel->setBackground(Qt::lightGray);
        else
            entryPanel->setBackground(KernelGUI::isOrvStyleDark() ? XTools::colorWindowDark
                                                                  : QColor(Qt::white));
    };
    // Consumed, so the release does not reach the panel a second time through the label.
    auto click = [this](const XMouseEvent &e) {
        e.setConsumed(true);
        // The menu is closed first, so listeners do not run under an open popup. An entry not yet
        // tied to a menu just fires.
        if (menu)
            menu->close();
        listenerClicked.fire();
    };
    // The labels cover parts of the panel and get mouse events of their own, so both handlers are
    // attached to all three widgets. Without this, a click on the text or swatch would depend on
    // the event being passed up to the panel.
    panel->listenerEnter += hover;
    swatch->listenerEnter += hover;
    text->listenerEnter += hover;
    panel->listenerMouseRelease += click;
    swatch->listenerMouseRelease += click;
    text->listenerMouseRelease += click;
}

ColorAction::~ColorAction() = default;

// Gives the Qt name of a listed colour, otherwise its hex form: QColor(1, 2, 3) becomes "#010203".
// The comparison includes alpha, so black at half opacity does not match the black entry and
// yields "#000000".
QString ColorAction::colorName(const QColor &color)
{
    static const std::pair<Qt::GlobalColor, const char *> names[] = {
        {Qt::black, "black"},
        {Qt::white, "white"},
        {Qt::gray, "gray"},
        {Qt::lightGray, "lightGray"},
        {Qt::red, "red"},
        {Qt::green, "green"},
        {Qt::blue, "blue"},
        {Qt::cyan, "cyan"},
        {Qt::magenta, "magenta"},
        {Qt::yellow, "yellow"},
        {Qt::darkRed, "darkRed"},
        {Qt::darkGreen, "darkGreen"},
        {Qt::darkBlue, "darkBlue"},
        {Qt::darkCyan, "darkCyan"},
        {Qt::darkMagenta, "darkMagenta"},
        {Qt::darkYellow, "darkYellow"},
    };
    for (const auto &entry : names) {
        if (QColor(entry.first) == color)
            return QString::fromLatin1(entry.second);
    }
    return color.name();
}

} // namespace orv
