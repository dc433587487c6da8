#pragma once

#include <orv/AbstractWidgetContainer.h>
#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/XGrowable.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QEvent;
class QIcon;
class QLayout;
class QPaintEvent;

namespace orv {

class XBrowser;
class XButton;
class XCheckBox;
class XColorLabel;
class XComboBox;
class XLabel;
class XLineEdit;
class XListBox;
class XMainPanel;
class XPanelTypeEditors;
class XProgressBar;
class XRadioButton;
class XSlider;
class XSplitter;
class XTabWidget;
class XTextEdit;
class XWidget2D;

// The framework's container widget: a frame with one layout (horizontal or vertical box, flow,
// or none yet) that adds, inserts, replaces and removes child widgets; its events reach the
// listener lists of its mix-in.
class ORV_KELVO_EXPORT XPanel : public QFrame,
                                public AbstractWidgetContainer,
                                public XEventPropagation<XPanel>
{
    Q_OBJECT

public:
    // No layout until one is set.
    XPanel();
    // A vertical box layout for Qt::Vertical, a horizontal one for any other value.
    explicit XPanel(Qt::Orientation orientation);
    // A vertical box layout when vertical, else a horizontal one (a row of widgets).
    explicit XPanel(bool vertical);
    // Takes the layout, which may be null: such a panel has no layout until one is set.
    explicit XPanel(QLayout *layout);
    ~XPanel() override;

    // A box layout for a panel made without one, with margins and spacing unless left at their
    // defaults.
    void set_args(Qt::Orientation orientation, XGrowable growable = XGrowableNo,
                  const QMargins &margins = QMARGINS_INVALID, int spacing = -1);
    // The layout before is deleted; its widgets stay children of the panel, unmanaged.
    void set_vertical_layout();
    void set_horizontal_layout();
    void set_flow_layout();
    void set_orientation(Qt::Orientation orientation);
    bool isHorizontal() const;
    bool isVertical() const;

    // Appends the widget to the layout and makes the panel its parent; growable widgets get the
    // expanding size policy. A widget already there is left alone with an ERROR line; a null
    // widget or a panel without layout stops the program.
    template<typename T>
    T *add(T *widget, bool growable = false);
    QWidget *add_widget(QWidget *widget) override;
    // A new T added to the panel; with arguments, its set_args gets them.
    template<typename T>
    T *create();
    template<typename T, typename... Args>
    T *create(Args &&...args);
    // At index in a box layout (beyond the end: appended); a flow layout appends.
    QWidget *insertAt(QWidget *widget, unsigned index);
    void removeAt(int index, bool deleteWidget);
    void removeLast(bool deleteWidget);
    void removeAll(bool deleteWidget);
    void removeWidget(QWidget *widget, bool deleteWidget);
    // Drops a trailing stretch or spacing of a box layout.
    void removeSpacerLast();
    // newWidget takes oldWidget's place; oldWidget is handed back without a parent.
    QWidget *replace(QWidget *oldWidget, QWidget *newWidget, bool growable);
    void exchangeIndices(int index1, int index2);
    void exchangeIndicesLast2();

    // The layout's item count, 0 without a layout.
    int countChildren() const;
    // The widget of the layout item at index; null for an item without one, and null with an
    // ERROR line without a layout or for an index out of range.
    QWidget *widgetAt(int index) const;
    QWidget *widgetLast() const;
    int indexOfWidget(QWidget *widget) const;
    bool containsWidget(QWidget *widget) const;
    bool containsName(const QString &name) const;
    // The child of type T with that object name; with check, a missing one stops the program.
    template<typename T>
    T *xFind(const QString &name, Qt::FindChildOptions options = Qt::FindDirectChildrenOnly,
             bool check = true) const;
    bool hasChild(const QString &name, bool recursive);
    std::vector<XPanel *> subPanels() const;
    XPanel *parentPanel() const;
    // This panel or the nearest one above that is a main panel; null without one.
    XMainPanel *getContentPanel();
    const XMainPanel *getContentPanel() const;
    QString name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }
    bool hasName() const { return !objectName().isEmpty(); }
    bool isObjectName(const QString &name) const { return objectName() == name; }
    QMargins getMargins() const;
    QColor background() const;

    // The layout's contents margins; nothing without a layout.
    XPanel *setMargins(int left, int top, int right, int bottom);
    XPanel *setMargins(const QMargins &margins);
    void setMarginLeft(unsigned margin);
    void setMarginTop(unsigned margin);
    void setMarginRight(unsigned margin);
    void setMarginBottom(unsigned margin);
    XPanel *setSpacing(int spacing);
    XPanel *setGrowable();
    XPanel *setBackground(QColor color);
    void set_transparent();
    void setSunken();
    void setRollOverStyle(QColor colorA, QColor colorB, bool recursive);
    void set_col_flash(const QColor &color) { colFlash = color; }
    QColor get_col_flash() const { return colFlash; }
    void flash_alert(unsigned milliseconds);
    void flickerBackround(QColor color, unsigned long long milliseconds);
    // What a vertical panel needs for its contents; (10, 10) for any other.
    QSize sizeOfVerticalContents() const;
    void adaptMinimumMaximumSize();
    // Lays the panel out again, nested panels first when recursive.
    void re_Layout(bool recursive);
    bool updateInGuiThread();

    // The widget factories: each builds the widget, adds it and returns it.
    XButton *createButton(const QString &text, const QString &toolTip);
    XButton *createButton(const QIcon &icon, const QString &text, const QString &toolTip);
    XButton *createButtonGrowable(const QString &text, const QString &toolTip);
    XButton *createButtonIcon(const QString &text, const QString &iconPath, const QString &toolTip);
    XButton *createButtonImageIcon(const QString &iconPath, const QString &toolTip,
                                   const QSize &size);
    // A checkable button whose background follows its checked state.
    XButton *createButtonImageIcon595(const QString &iconPath, const QString &toolTip,
                                      const QSize &size);
    XCheckBox *createCheckBox(const QString &text, bool checked, const QString &toolTip);
    XRadioButton *createRadioButton(const QString &text, bool nameFromText, const QString &toolTip);
    // A bold label uses the panels' bold label font.
    XLabel *createLabel(const QString &text, bool bold);
    XLabel *createLabelBold(const QString &text);
    XLabel *createLabelGrowable(const QString &text, bool bold);
    XLabel *createLabelPixmap(const QString &iconPath, const QSize &size);
    // A row of a label of that minimum width and a line edit, which is returned.
    XLineEdit *createLabelLineEdit(const QString &label, unsigned labelWidth, const QString &text,
                                   bool readOnly);
    XLineEdit *createLineEdit(const QString &text, bool growable);
    XLineEdit *createTextField(const QString &text, const QString &toolTip, bool readOnly);
    XTextEdit *createTextEdit(const QString &text);
    XComboBox *createComboBox(const QString &toolTip);
    XListBox *createListBox(const QString &toolTip);
    XBrowser *createBrowser(bool growable);
    XTabWidget *createTabWidget();
    XWidget2D *createWidget2D();
    XProgressBar *createProgressBar(int minimum, int maximum, int value,
                                    Qt::Orientation orientation);
    // A default slider given its range and value afterwards.
    XSlider *createSliderHorizontal(int minimum, int maximum, int value);
    XSlider *createSliderVertical(int minimum, int maximum, int value);
    XSplitter *createSplitter(bool horizontal, QWidget *first, QWidget *second, bool growable);
    XColorLabel *createColorLabel(unsigned width);
    // An empty label that takes the free room.
    XLabel *createSpacer();
    XLabel *createSpacer(QColor color);
    XLabel *create_fix_height_spacer(int height);
    XLabel *create_fix_length_spacer(int width);
    QWidget *create_dummy_layout_component(const QString &text, bool growable);
    // A thin coloured label; these return the panel, so calls can be chained.
    XPanel *createLine(bool vertical, unsigned thickness, const QColor &color);
    XPanel *createLineHorizontal(unsigned height, Qt::GlobalColor color);
    XPanel *createLineVertical(unsigned width, Qt::GlobalColor color);
    XPanel *createPanelHorizontal(bool growable);
    XPanel *createPanelVertical(bool growable);
    XPanel *createPanelFlow(bool growable);
    // Same box orientation as this panel (horizontal unless vertical), no margins.
    XPanel *createPanelSub();
    // A panel of editors; its layout keeps its own margins when they are QMARGINS_INVALID.
    XPanelTypeEditors *createPanelTypeEditors(bool vertical, bool growable,
                                              const QMargins &margins = QMARGINS_INVALID);
    XPanelTypeEditors *createPanelTypeEditorsHorz(const QMargins &margins);
    XPanelTypeEditors *createPanelTypeEditorsVert(const QMargins &margins);

    virtual QString type_as_string() const;
    // One DEBUG line per panel, each level 4 further in; without recursion only the direct
    // sub-panels follow.
    virtual void showPanels(unsigned indent, bool recursive);
    // The callback sees every sub-panel below (depth first); true ends the walk of the panel
    // being visited.
    virtual void walkPanelHierarchy(unsigned depth,
                                    std::function<bool(XPanel *, unsigned)> callback,
                                    unsigned maxDepth);
    virtual void walkWidgetHierarchy(unsigned depth,
                                     std::function<bool(QWidget *, unsigned)> callback,
                                     unsigned maxDepth);

    QString toString() const override;

    // Diagnostics for developers, written to the log.
    void showContentPanel(unsigned indent, bool recursive);
    void dump_component_tree(unsigned indent);
    QRect rectGlobal() const;
    bool containsPointGlobal(QPoint globalPos) const;

    XEventListener<std::function<void()>> listenerChanged;

    // The default of every margins argument: the layout's margins stay.
    static const QMargins QMARGINS_INVALID;
    // While set, panels draw frames round themselves in colFrameDebug.
    static XAtomic<bool> atomicFlagDrawDebugRect;
    static QColor colFrameDebug;
    static QColor colFlickerDebug;
    static unsigned widthFrameDebug;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Weight 75, for bold labels.
    static const QFont &boldLabelFont();
    // Expanding horizontally, minimum-expanding vertically, stretch 1 both ways.
    static void setGrowablePolicy(QWidget *widget);
    void installLayout(QLayout *layout);

    QLayout *lay = nullptr;

private:
    QColor colFlash;
};

} // namespace orv

#include <orv/inline/XPanel_create_inline.h>
#include <orv/inline/XPanel_inline.h>
