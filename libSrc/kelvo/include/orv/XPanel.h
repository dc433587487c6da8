#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

class QEvent;
class QLayout;

namespace orv {

class XButton;
class XLabel;
class XListBox;

// The framework's container widget: a frame with one layout whose events reach the listener
// lists of its mix-in.
class ORV_KELVO_EXPORT XPanel : public QFrame, public XEventPropagation<XPanel>
{
    Q_OBJECT

public:
    // A vertical box layout when vertical, else a horizontal one (a row of widgets).
    explicit XPanel(bool vertical);
    // Takes the layout, which may be null: such a panel has no layout until one is set.
    explicit XPanel(QLayout *layout);
    ~XPanel() override;

    // Appends the widget to the layout and makes the panel its parent; growable widgets get the
    // expanding size policy. A widget already there is left alone with an ERROR line; a null
    // widget or a panel without layout stops the program.
    template<typename T>
    T *add(T *widget, bool growable = false);

    XPanel *createPanelVertical(bool growable);
    XPanel *createPanelHorizontal(bool growable);
    // A bold label uses the panels' bold label font.
    XLabel *createLabel(const QString &text, bool bold);
    XButton *createButton(const QString &text, const QString &toolTip);
    XListBox *createListBox(const QString &toolTip);
    // An empty label that takes the free room.
    XLabel *createSpacer();

    // The layout's contents margins; nothing without a layout.
    XPanel *setMargins(int left, int top, int right, int bottom);
    XPanel *setBackground(QColor color);
    // Lays the panel out again, nested panels first when recursive.
    void re_Layout(bool recursive);

    virtual QString type_as_string() const;

    // The layout's item count, 0 without a layout.
    int countChildren() const;
    // The widget of the layout item at index; null for an item without one, and null with an
    // ERROR line without a layout or for an index out of range.
    QWidget *widgetAt(int index) const;

    QString toString() const override;

    // While set, panels draw frames round their layouts in colFrameDebug.
    static XAtomic<bool> atomicFlagDrawDebugRect;
    static QColor colFrameDebug;
    static QColor colFlickerDebug;

protected:
    bool event(QEvent *event) override;
    // Weight 75, for bold labels.
    static const QFont &boldLabelFont();
    // Expanding horizontally, minimum-expanding vertically, stretch 1 both ways.
    static void setGrowablePolicy(QWidget *widget);

    QLayout *lay = nullptr;
};

} // namespace orv

#include <orv/inline/XPanel_inline.h>
