#include <orv/XPanel.h>

#include <orv/Logger.h>

#include <QBoxLayout>
#include <QLayoutItem>

namespace orv {

XPanel::XPanel(bool vertical)
    : XEventPropagation<XPanel>(this)
{
    lay = vertical ? static_cast<QLayout *>(new QVBoxLayout) : new QHBoxLayout;
    setLayout(lay);
}

XPanel::~XPanel() = default;

QString XPanel::type_as_string() const
{
    return QStringLiteral("XPanel");
}

int XPanel::countChildren() const
{
    return lay ? lay->count() : 0;
}

QWidget *XPanel::widgetAt(int index) const
{
    if (!lay) {
        Logger::logFormatted<ERROR>("XPanel::widgetAt - lay == nullptr!");
        return nullptr;
    }
    const int count = lay->count();
    if (index < 0 || index >= count) {
        Logger::logFormatted<ERROR>("XPanel::widgetAt - index:$ out of range 0-$", index, count);
        return nullptr;
    }
    QLayoutItem *item = lay->itemAt(index);
    return item ? item->widget() : nullptr;
}

QString XPanel::toString() const
{
    QString text = type_as_string();
    // The name is the object name, so a named panel shows it twice.
    const QString name = objectName();
    if (!name.isEmpty())
        text += QLatin1Char('@') + name + QStringLiteral(",{@") + name + QLatin1Char('}');
    text += QStringLiteral(", children:") + QString::number(countChildren());
    return text;
}

bool XPanel::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QFrame::event(event);
}

} // namespace orv
