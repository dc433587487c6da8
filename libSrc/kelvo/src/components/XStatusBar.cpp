/*
 * A status bar with a line along its top edge and a message that stays. Events go to
 * propagateEvent before QStatusBar sees them.
 */
#include <orv/XStatusBar.h>

#include <orv/FailureChecks.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

namespace orv {

XStatusBar::XStatusBar()
    : XEventPropagation<XStatusBar>(this)
{ }

XStatusBar::~XStatusBar() = default;

QWidget *XStatusBar::add_widget(QWidget *widget)
{
    if (!widget)
        nullPointerHandling("components/XStatusBar", __LINE__, QStringLiteral("widget == NULL"));
    addWidget(widget, 0);
    return nullptr;
}

void XStatusBar::set_line(QColor color, unsigned width)
{
    // Fully transparent black selects the default line: one pixel in a grey that depends on the
    // dark or light style, with width ignored.
    if (color == QColor(0, 0, 0, 0)) {
        setStyleSheet(XTools::isOrvStyleDark()
                          ? QStringLiteral(".QStatusBar{ border-top: 1px solid lightGray;}")
                          : QStringLiteral(".QStatusBar{ border-top: 1px solid gray;}"));
        return;
    }
    setStyleSheet(xprintF(".QStatusBar{ border-top: $px solid $;}", width, color.name()));
}

void XStatusBar::set_string(const QString &text)
{
    // A timeout of 0 keeps the message until another one replaces it or it is cleared.
    showMessage(text, 0);
}

QString XStatusBar::get_string() const
{
    return currentMessage();
}

bool XStatusBar::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QStatusBar::event(event);
}

} // namespace orv
