#include <orv/XTools.h>

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace orv {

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

} // namespace orv
