/*
 * Supplies the dark look, as a style sheet and as a palette, and colours buttons and combo boxes
 * by their state. The sheet is read from the program's resources through readFromAsciiFile, while
 * the palette is built in code with matching colours. readablePalette takes any palette and shifts
 * its selection background until the selected text stands out enough. Button and combo box styles
 * share one sheet builder, which differs for them in the opening selector alone.
 */
#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XPanel.h>

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace orv {

namespace {

constexpr const char *styleSource = "libSrc/kelvo/src/xtools/XTools_style";

// Text reads on its background from 4.5 : 1 on; the smoothed strokes of small text fall short of
// their colour, so a selection is given room above that.
constexpr double readableSelection = 5.5;

// The opening brings a selector and its brace, which is closed here without properties; the state
// rules that follow name no type. Their order counts, because among equally specific rules the
// later wins: a checked button under the cursor matches both hover rules and shows hoverChecked.
// Colours are written as #rrggbb, so alpha is lost.
QString stateSheet(const char *opening, const QColor &hover, const QColor &hoverChecked,
                   const QColor &pressed, const QColor &checked)
{
    return QString::fromLatin1(opening) + QLatin1Char('}')
        + QStringLiteral(":hover:!pressed{background-color:%1}").arg(hover.name())
        + QStringLiteral(":hover:checked{background-color:%1}").arg(hoverChecked.name())
        + QStringLiteral(":pressed { background-color:%1}").arg(pressed.name())
        + QStringLiteral(":pressed:checked { background-color:%1}").arg(pressed.name())
        + QStringLiteral(":checked {background-color:%1}").arg(checked.name());
}

void setComboBoxStyle(XComboBox *combo, const QColor &hover, const QColor &hoverChecked,
                      const QColor &pressed, const QColor &checked)
{
    if (!combo)
        nullPointerHandling(styleSource, __LINE__, QStringLiteral("combo == NULL"));
    combo->setStyleSheet(stateSheet("QComboBox {", hover, hoverChecked, pressed, checked));
}

} // namespace

QString XTools::darkStyleSheetPath()
{
    return QStringLiteral(":/res/style/qdarkstyle/qdarkstyle.qss");
}

// The fusion style is set for the whole application, even if the sheet cannot be read, but the
// sheet goes to the given widget alone. With a null widget the sheet is just returned for the
// caller to use; an empty result means it could not be read.
QString XTools::setDarkStyle(QWidget *widget)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    const QString sheet = readFromAsciiFile(darkStyleSheetPath());
    if (!sheet.isEmpty() && widget)
        widget->setStyleSheet(sheet);
    return sheet;
}

QPalette XTools::darkPalette()
{
    // The dark sheet's own colours: its window, fields, buttons, text and selection.
    const QColor window(0x19, 0x23, 0x2d);
    const QColor text(0xe0, 0xe1, 0xe3);
    const QColor faded(0x9d, 0xa9, 0xb5);
    QPalette p;
    // Without a group, setColor writes to the active, inactive and disabled groups alike.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, window);
    // Striped rows stay dark enough for the text on either stripe.
    p.setColor(QPalette::AlternateBase, QColor(0x22, 0x2f, 0x3b));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, faded);
    p.setColor(QPalette::Button, QColor(0x45, 0x53, 0x64));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x34, 0x67, 0x92));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::Link, QColor(0x6f, 0xb3, 0xf2));
    p.setColor(QPalette::LinkVisited, QColor(0xb8, 0x9a, 0xf0));
    p.setColor(QPalette::ToolTipBase, QColor(0x34, 0x67, 0x92));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Light, QColor(0x60, 0x79, 0x8b));
    p.setColor(QPalette::Midlight, QColor(0x54, 0x68, 0x7a));
    p.setColor(QPalette::Mid, QColor(0x37, 0x41, 0x4f));
    p.setColor(QPalette::Dark, QColor(0x14, 0x1c, 0x24));
    p.setColor(QPalette::Shadow, QColor(0x0b, 0x10, 0x14));
    // Must follow the settings above, which also write the disabled group and would overwrite
    // these.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, faded);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x26, 0x48, 0x6b));
    return p;
}

// Works on its own copy of the palette. The text colour stays, the highlight behind it changes,
// and the disabled group is left alone.
QPalette XTools::readablePalette(QPalette palette)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor back = palette.color(group, QPalette::Highlight);
        // The direction is fixed before the loop: the background always moves away from the text,
        // darker under light text and lighter under dark text, and cannot swing back and forth.
        const bool lightText = text.lightnessF() >= back.lightnessF();
        // Each step changes the brightness by a factor of 1.05. A highlight with enough contrast
        // is not touched. The limit of 40 ends the loop where the goal is out of reach, as with
        // black text on black, which darker() leaves unchanged.
        for (int i = 0; i < 40 && contrast_ratio(text, back) < readableSelection; ++i)
            back = lightText ? back.darker(105) : back.lighter(105);
        palette.setColor(group, QPalette::Highlight, back);
    }
    return palette;
}

void XTools::setXButton_Style(XButton *button, const QColor &hover, const QColor &hoverChecked,
                              const QColor &pressed, const QColor &checked)
{
    if (!button)
        nullPointerHandling(styleSource, __LINE__, QStringLiteral("bt == NULL"));
    button->setStyleSheet(stateSheet("QPushButton {", hover, hoverChecked, pressed, checked));
}

// Goes through the direct children of the panel and picks the treatment by type. Panels inside it
// are entered only when recursive is set, and then to any depth, as the call passes true on. Other
// widgets keep their style.
void XTools::setXButtonsStyle(XPanel *panel, bool recursive, const QColor &hover,
                              const QColor &hoverChecked, const QColor &pressed,
                              const QColor &checked)
{
    if (!panel)
        nullPointerHandling(styleSource, __LINE__, QStringLiteral("panButtons == NULL"));
    const QColor fixedHover(Qt::green);
    const QColor fixedHoverChecked(253, 106, 2);
    const QColor fixedPressed(Qt::yellow);
    const QColor fixedChecked(Qt::red);
    for (int i = 0; i < panel->countChildren(); ++i) {
        QWidget *child = panel->widgetAt(i);
        // qobject_cast yields null for another type and for a null child, so such entries fall
        // through the chain untouched.
        if (auto *button = qobject_cast<XButton *>(child))
            setXButton_Style(button, fixedHover, fixedHoverChecked, fixedPressed, fixedChecked);
        else if (auto *combo = qobject_cast<XComboBox *>(child))
            setComboBoxStyle(combo, fixedHover, fixedHoverChecked, fixedPressed, fixedChecked);
        else if (auto *sub = qobject_cast<XPanel *>(child); sub && recursive)
            setXButtonsStyle(sub, true, hover, hoverChecked, pressed, checked);
    }
}

} // namespace orv
