#include <orv/XPanel.h>

#include <orv/Logger.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XListBox.h>
#include <orv/XTools.h>

#include <QBoxLayout>
#include <QLayoutItem>
#include <QSizePolicy>

namespace orv {

XPanel::XPanel(bool vertical)
    : XEventPropagation<XPanel>(this)
{
    lay = vertical ? static_cast<QLayout *>(new QVBoxLayout) : new QHBoxLayout;
    setLayout(lay);
}

XPanel::XPanel(QLayout *layout)
    : XEventPropagation<XPanel>(this)
    , lay(layout)
{
    if (lay)
        setLayout(lay);
}

XPanel::~XPanel() = default;

const QFont &XPanel::boldLabelFont()
{
    static const QFont font = [] {
        QFont f;
        f.setWeight(75);
        return f;
    }();
    return font;
}

void XPanel::setGrowablePolicy(QWidget *widget)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    widget->setSizePolicy(policy);
}

XPanel *XPanel::createPanelVertical(bool growable)
{
    return add(new XPanel(true), growable);
}

XPanel *XPanel::createPanelHorizontal(bool growable)
{
    return add(new XPanel(false), growable);
}

XLabel *XPanel::createLabel(const QString &text, bool bold)
{
    auto *label = new XLabel(text);
    if (bold)
        label->setFont(boldLabelFont());
    return add(label);
}

XButton *XPanel::createButton(const QString &text, const QString &toolTip)
{
    return add(new XButton(text, toolTip));
}

XListBox *XPanel::createListBox(const QString &toolTip)
{
    auto *list = new XListBox;
    if (!toolTip.isEmpty())
        list->setToolTip(toolTip);
    return add(list);
}

XLabel *XPanel::createSpacer()
{
    return add(new XLabel, true);
}

XPanel *XPanel::setMargins(int left, int top, int right, int bottom)
{
    if (lay)
        lay->setContentsMargins(left, top, right, bottom);
    return this;
}

XPanel *XPanel::setBackground(QColor color)
{
    XTools::setBackgroundColor(this, color);
    return this;
}

void XPanel::re_Layout(bool recursive)
{
    for (int i = 0; i < countChildren(); ++i) {
        auto *child = qobject_cast<XPanel *>(widgetAt(i));
        if (child && recursive)
            child->re_Layout(true);
        updateGeometry();
        adjustSize();
    }
}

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
