#include <orv/XButton.h>

#include <orv/Logger.h>

namespace orv {

XButton::XButton(const QString &text, const QString &toolTip)
    : QPushButton(text)
    , XEventPropagation<XButton>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    connect(this, &QPushButton::clicked, this, &XButton::onClicked);
    textWidget = this;
}

XButton::~XButton() = default;

QString XButton::toString() const
{
    QString s = QStringLiteral("XButton");
    if (!objectName().isEmpty())
        s += QLatin1Char('@') + objectName();
    if (!text().isEmpty())
        s += QStringLiteral(", '") + text() + QLatin1Char('\'');
    return s;
}

bool XButton::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QPushButton::event(event);
}

void XButton::onClicked()
{
    if (listenerClick.size() == 0) {
        if (text().isEmpty())
            Logger::logFormatted<DEBUG>("XButton::XButton, pressed");
        else
            Logger::logFormatted<DEBUG>("XButton::XButton, <$> pressed", text());
    }
    listenerClick.fire();
}

} // namespace orv
