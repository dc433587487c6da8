#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XPanel.h>

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace orv {

namespace {

constexpr const char *styleSource = "libSrc/kelvo/src/xtools/XTools_style";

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

QString XTools::setDarkStyle(QWidget *widget)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    const QString sheet = readFromAsciiFile(darkStyleSheetPath());
    if (!sheet.isEmpty() && widget)
        widget->setStyleSheet(sheet);
    return sheet;
}

void XTools::setXButton_Style(XButton *button, const QColor &hover, const QColor &hoverChecked,
                              const QColor &pressed, const QColor &checked)
{
    if (!button)
        nullPointerHandling(styleSource, __LINE__, QStringLiteral("bt == NULL"));
    button->setStyleSheet(stateSheet("QPushButton {", hover, hoverChecked, pressed, checked));
}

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
        if (auto *button = qobject_cast<XButton *>(child))
            setXButton_Style(button, fixedHover, fixedHoverChecked, fixedPressed, fixedChecked);
        else if (auto *combo = qobject_cast<XComboBox *>(child))
            setComboBoxStyle(combo, fixedHover, fixedHoverChecked, fixedPressed, fixedChecked);
        else if (auto *sub = qobject_cast<XPanel *>(child); sub && recursive)
            setXButtonsStyle(sub, true, hover, hoverChecked, pressed, checked);
    }
}

} // namespace orv
