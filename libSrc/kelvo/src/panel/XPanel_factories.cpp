// The widget factories of orv::XPanel.
#include <orv/XPanel.h>

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XListBox.h>
#include <orv/XProgressBar.h>
#include <orv/XRadioButton.h>
#include <orv/XSlider.h>
#include <orv/XSplitter.h>
#include <orv/XTabWidget.h>
#include <orv/XTextEdit.h>
#include <orv/XTools.h>
#include <orv/XWidget2D.h>

#include <QBoxLayout>
#include <QIcon>

namespace orv {

namespace {

// A checkable button whose background shows its state.
class XButton95 : public XButton
{
public:
    // The unchecked colour is chosen once, from the style in force at construction, so a later
    // switch between dark and light doesn't reach existing buttons.
    XButton95()
        : colorUnchecked(KernelGUI::isOrvStyleDark() ? QColor(49, 54, 59, 255)
                                                     : QColor(240, 240, 240, 255))
    { }

    // The base state is changed first, then the background is set to match. The constructor sets
    // no background, so these colours first show after a call to this method.
    void setChecked(bool checked) override
    {
        XButton::setChecked(checked);
        Logger::logFormatted<INFO>(checked ? "true" : "false");
        XButton::setBackground(checked ? colorChecked : colorUnchecked);
    }
    bool isChecked() const override { return XButton::isChecked(); }
    bool isCheckable() const override { return XButton::isCheckable(); }
    QString toString() const override { return QStringLiteral("XButton95"); }

    QColor colorChecked {Qt::gray};
    QColor colorUnchecked;
};

// Returns the widget under its own type, so the call can be nested inside add. An empty text
// leaves the widget's tool tip untouched instead of overwriting it.
template<typename W>
W *withToolTip(W *widget, const QString &toolTip)
{
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

} // namespace

XButton *XPanel::createButton(const QString &text, const QString &toolTip)
{
    return add(withToolTip(new XButton(text, QString()), toolTip));
}

// The button is built without text and gets one only if the caller gave it, which leaves an
// icon-only button for an empty text.
XButton *XPanel::createButton(const QIcon &icon, const QString &text, const QString &toolTip)
{
    auto *button = new XButton(QString(), QString());
    button->setIcon(icon);
    if (!text.isEmpty())
        button->setText(text);
    return add(withToolTip(button, toolTip));
}

XButton *XPanel::createButtonGrowable(const QString &text, const QString &toolTip)
{
    return add(withToolTip(new XButton(text, QString()), toolTip), true);
}

// The icon size is fixed at 16 by 16 here; createButtonImageIcon takes the size from the caller
// but makes a button without text.
XButton *XPanel::createButtonIcon(const QString &text, const QString &iconPath,
                                  const QString &toolTip)
{
    XButton *button = add(withToolTip(new XButton(text, QString()), toolTip));
    button->setImageIcon(iconPath, QSize(16, 16));
    return button;
}

XButton *XPanel::createButtonImageIcon(const QString &iconPath, const QString &toolTip,
                                       const QSize &size)
{
    XButton *button = add(new XButton(QString(), QString()));
    button->setImageIcon(iconPath, size);
    return withToolTip(button, toolTip);
}

XButton *XPanel::createButtonImageIcon595(const QString &iconPath, const QString &toolTip,
                                          const QSize &size)
{
    XButton *button = add(new XButton95);
    // XButton95 doesn't make itself checkable, so it has to be done here for the two-colour state
    // display to be of use.
    button->setCheckable(true);
    button->setImageIcon(iconPath, size);
    return withToolTip(button, toolTip);
}

XCheckBox *XPanel::createCheckBox(const QString &text, bool checked, const QString &toolTip)
{
    auto *box = new XCheckBox(text, QString());
    // Set before the box is added and returned, so no listener of the caller sees this initial
    // state as a change.
    box->setChecked(checked);
    return add(withToolTip(box, toolTip));
}

XRadioButton *XPanel::createRadioButton(const QString &text, bool nameFromText,
                                        const QString &toolTip)
{
    auto *radio = new XRadioButton(text, QString());
    // Qt makes radio buttons with the same parent exclude each other by default. With that turned
    // off, checking one leaves its neighbours alone, and the caller has to provide any grouping.
    radio->setAutoExclusive(false);
    // The object name lets the button be found later by its text, for instance with
    // QObject::findChild.
    if (nameFromText)
        radio->setObjectName(text);
    return add(withToolTip(radio, toolTip));
}

XLabel *XPanel::createLabel(const QString &text, bool bold)
{
    auto *label = new XLabel(text);
    if (bold)
        label->setFont(boldLabelFont());
    return add(label);
}

XLabel *XPanel::createLabelBold(const QString &text)
{
    return createLabel(text, true);
}

XLabel *XPanel::createLabelGrowable(const QString &text, bool bold)
{
    auto *label = new XLabel(text);
    if (bold)
        label->setFont(boldLabelFont());
    return add(label, true);
}

XLabel *XPanel::createLabelPixmap(const QString &iconPath, const QSize &size)
{
    XLabel *label = add(new XLabel);
    label->setPixMap(iconPath, size);
    return label;
}

// Builds a nested horizontal panel holding the label and the edit, and returns only the edit. The
// width is a minimum: giving several rows 120 lines up their edits as long as no label needs more
// than 120 pixels. Unlike createTextField, a read-only edit gets no special colour here.
XLineEdit *XPanel::createLabelLineEdit(const QString &label, unsigned labelWidth,
                                       const QString &text, bool readOnly)
{
    XPanel *row = createPanelHorizontal(false);
    row->createLabel(label, false)->setMinimumWidth(int(labelWidth));
    XLineEdit *edit = row->createLineEdit(text, false);
    edit->setReadOnly(readOnly);
    return edit;
}

XLineEdit *XPanel::createLineEdit(const QString &text, bool growable)
{
    return add(new XLineEdit(text, QString()), growable);
}

XLineEdit *XPanel::createTextField(const QString &text, const QString &toolTip, bool readOnly)
{
    XLineEdit *edit = add(new XLineEdit(text, QString()));
    // Set without the check in withToolTip, so an empty text is passed on as well.
    edit->setToolTip(toolTip);
    if (readOnly) {
        edit->setReadOnly(true);
        edit->set_read_only_color();
    }
    return edit;
}

XTextEdit *XPanel::createTextEdit(const QString &text)
{
    return add(new XTextEdit(text, QString()));
}

XComboBox *XPanel::createComboBox(const QString &toolTip)
{
    return add(withToolTip(new XComboBox, toolTip));
}

XListBox *XPanel::createListBox(const QString &toolTip)
{
    return add(withToolTip(new XListBox, toolTip));
}

XBrowser *XPanel::createBrowser(bool growable)
{
    return add(new XBrowser, growable);
}

XTabWidget *XPanel::createTabWidget()
{
    return add(new XTabWidget);
}

XProgressBar *XPanel::createProgressBar(int minimum, int maximum, int value,
                                        Qt::Orientation orientation)
{
    return add(new XProgressBar(minimum, maximum, value, orientation));
}

XWidget2D *XPanel::createWidget2D()
{
    return add(new XWidget2D);
}

XSlider *XPanel::createSliderHorizontal(int minimum, int maximum, int value)
{
    return create<XSlider>(Qt::Horizontal, minimum, maximum, value);
}

XSlider *XPanel::createSliderVertical(int minimum, int maximum, int value)
{
    XSlider *slider = add(new XSlider(Qt::Vertical));
    // The limits go in before the value, so that the value is applied against the final range and
    // not against the slider's initial one.
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
    slider->setValue(value, true);
    return slider;
}

// Either widget may be null and is then skipped. With only the second given, it becomes the first
// part of the splitter; with neither, the caller gets an empty splitter to fill.
XSplitter *XPanel::createSplitter(bool horizontal, QWidget *first, QWidget *second, bool growable)
{
    XSplitter *splitter = add(new XSplitter(horizontal), growable);
    if (first)
        splitter->addWidget(first);
    if (second)
        splitter->addWidget(second);
    return splitter;
}

XColorLabel *XPanel::createColorLabel(unsigned width)
{
    auto *label = create<XColorLabel>();
    setGrowablePolicy(label);
    // A width of 0 means that no width is set and the label keeps only its growable policy.
    if (width != 0)
        label->setWidth(width);
    return label;
}

XLabel *XPanel::createSpacer()
{
    return create<XLabel>(QString(), true, false);
}

XLabel *XPanel::createSpacer(QColor color)
{
    XLabel *label = createSpacer();
    XTools::setBackgroundColor(label, color);
    return label;
}

// Equal minimum and maximum pin the height, so the layout can neither squeeze nor stretch it; the
// width stays free. create_fix_length_spacer does the same with the axes swapped.
XLabel *XPanel::create_fix_height_spacer(int height)
{
    XLabel *label = add(new XLabel);
    label->setMinimumHeight(height);
    label->setMaximumHeight(height);
    return label;
}

XLabel *XPanel::create_fix_length_spacer(int width)
{
    XLabel *label = add(new XLabel);
    label->setMinimumWidth(width);
    label->setMaximumWidth(width);
    return label;
}

// Growth is set through the size policy after the button has been added, not through the growable
// argument of add. The plain QWidget return type hides from callers that the placeholder is a
// button.
QWidget *XPanel::create_dummy_layout_component(const QString &text, bool growable)
{
    XButton *button = createButton(text, QString());
    if (growable)
        setGrowablePolicy(button);
    return button;
}

// Only the thin side is limited, so the line can stretch along the other: vertical == false with
// thickness 2 caps the height at 2 and leaves the width open. The panel itself is returned, so
// calls can be chained, but the caller gets no pointer to the line.
XPanel *XPanel::createLine(bool vertical, unsigned thickness, const QColor &color)
{
    XLabel *label = add(new XLabel);
    if (vertical)
        label->setMaximumWidth(int(thickness));
    else
        label->setMaximumHeight(int(thickness));
    XTools::setBackgroundColor(label, color);
    return this;
}

XPanel *XPanel::createLineHorizontal(unsigned height, Qt::GlobalColor color)
{
    XLabel *label = add(new XLabel);
    label->setMaximumHeight(int(height));
    label->setBackground(color);
    return this;
}

XPanel *XPanel::createLineVertical(unsigned width, Qt::GlobalColor color)
{
    XLabel *label = add(new XLabel);
    label->setMaximumWidth(int(width));
    label->setBackground(color);
    return this;
}

XPanel *XPanel::createPanelHorizontal(bool growable)
{
    return add(new XPanel(false), growable);
}

XPanel *XPanel::createPanelVertical(bool growable)
{
    return add(new XPanel(true), growable);
}

XPanel *XPanel::createPanelFlow(bool growable)
{
    auto *panel = new XPanel;
    // The flow layout is put in place before the panel joins its parent, so it is never added with
    // the default layout.
    panel->set_flow_layout();
    return add(panel, growable);
}

// The sub-panel takes the direction of this panel: vertical if the layout is a QVBoxLayout,
// horizontal in every other case, including flow and stacked layouts. Zero margins keep the
// nesting from adding space around the content.
XPanel *XPanel::createPanelSub()
{
    XPanel *sub = add(new XPanel(qobject_cast<QVBoxLayout *>(lay) != nullptr));
    sub->setMargins(0, 0, 0, 0);
    return sub;
}

} // namespace orv
