#pragma once

#include <orv/XEventListener.h>
#include <orv/XMenu.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QString>
#include <QWidgetAction>

#include <functional>

namespace orv {

class XMenuBar;
class XPanel;

// A sub-menu of Qt's seventeen named colours, each entry a swatch with its name; the chosen
// colour goes to listenerColor.
class ORV_KELVO_EXPORT XColorMenu : public XMenu
{
    Q_OBJECT

public:
    explicit XColorMenu(const QString &title);
    ~XColorMenu() override;

    // The colour menu inside menu; it is deleted once control is back in the event loop that
    // built it, so it lives through a popup run right after. The colour marks no entry.
    static XColorMenu *createColorMenu(XMenu *menu, const QString &title,
                                       const QColor &color = QColor());
    static XColorMenu *createColorMenu(XMenuBar *bar, const QString &title,
                                       const QColor &color = QColor());

    XEventListener<std::function<void(const QColor &)>> listenerColor;
};

// One entry of a colour menu: a panel with a swatch and the colour's name. A mouse release over
// any part of it chooses it.
class ORV_KELVO_EXPORT ColorAction : public QWidgetAction
{
    Q_OBJECT

public:
    ColorAction(const QString &name, const QColor &color);
    ~ColorAction() override;

    // Qt's enumerator name for the named colours but dark gray, else the "#rrggbb" form.
    static QString colorName(const QColor &color);

    XEventListener<std::function<void()>> listenerClicked;
    XColorMenu *menu = nullptr;
    XPanel *panel = nullptr;
    QColor color;
};

} // namespace orv
