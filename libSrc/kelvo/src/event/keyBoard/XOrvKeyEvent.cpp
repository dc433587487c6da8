/*
 * Answers questions about a single Qt key event. The named key tests go through isKey() to key(),
 * which fetches the event from checkedEvent(), so a null event is reported there before it is
 * used. isControlKeyRight() reads the event directly and treats null as a plain no.
 */
#include <orv/XOrvKeyEvent.h>

#include <orv/FailureChecks.h>

#include <QKeyEvent>

namespace orv {

namespace {
// X11 and Windows both give the right Control key this scan code.
constexpr quint32 scanCodeControlRight = 105;
} // namespace

XOrvKeyEvent::XOrvKeyEvent(QWidget *widget, QKeyEvent *event)
    : XOrvEvent(widget, event)
{ }

// The caller passes its own __LINE__, so the report points at the accessor that found the event
// null. For the named key tests that is the line inside key().
const QKeyEvent *XOrvKeyEvent::checkedEvent(int line) const
{
    if (!event())
        nullPointerHandling("libSrc/kelvo/src/event/keyBoard/XOrvKeyEvent", line,
                            QStringLiteral("event() == NULL"));
    return event();
}

int XOrvKeyEvent::key() const
{
    return checkedEvent(__LINE__)->key();
}

int XOrvKeyEvent::modifiers() const
{
    return int(checkedEvent(__LINE__)->modifiers());
}

// True for any modifier bit Qt sets, including KeypadModifier, so it covers more than Shift,
// Control and Alt.
bool XOrvKeyEvent::hasModifiers() const
{
    return modifiers() != 0;
}

bool XOrvKeyEvent::isKey(int k) const
{
    return key() == k;
}

bool XOrvKeyEvent::isKeyAlt() const
{
    return isKey(Qt::Key_Alt);
}

bool XOrvKeyEvent::isKeyControl() const
{
    return isKey(Qt::Key_Control);
}

bool XOrvKeyEvent::isKeyShift() const
{
    return isKey(Qt::Key_Shift);
}

bool XOrvKeyEvent::isKeyEscape() const
{
    return isKey(Qt::Key_Escape);
}

// Matches the main Return key; Qt gives the keypad's Enter its own code, Key_Enter, which does not
// match here.
bool XOrvKeyEvent::isKeyReturn() const
{
    return isKey(Qt::Key_Return);
}

bool XOrvKeyEvent::isKeySpace() const
{
    return isKey(Qt::Key_Space);
}

bool XOrvKeyEvent::isKeyInsert() const
{
    return isKey(Qt::Key_Insert);
}

bool XOrvKeyEvent::isKeyDelete() const
{
    return isKey(Qt::Key_Delete);
}

bool XOrvKeyEvent::isKeyF1() const
{
    return isKey(Qt::Key_F1);
}

bool XOrvKeyEvent::isKeyUp() const
{
    return isKey(Qt::Key_Up);
}

bool XOrvKeyEvent::isKeyDown() const
{
    return isKey(Qt::Key_Down);
}

bool XOrvKeyEvent::isKeyLeft() const
{
    return isKey(Qt::Key_Left);
}

bool XOrvKeyEvent::isKeyRight() const
{
    return isKey(Qt::Key_Right);
}

bool XOrvKeyEvent::isKeyPageUp() const
{
    return isKey(Qt::Key_PageUp);
}

bool XOrvKeyEvent::isKeyPageDown() const
{
    return isKey(Qt::Key_PageDown);
}

bool XOrvKeyEvent::isKeyHome() const
{
    return isKey(Qt::Key_Home);
}

bool XOrvKeyEvent::isKeyEnd() const
{
    return isKey(Qt::Key_End);
}

// Qt::Key_Control does not tell left from right, so the native scan code is compared instead.
bool XOrvKeyEvent::isControlKeyRight() const
{
    return event() && event()->nativeScanCode() == scanCodeControlRight;
}

QString XOrvKeyEvent::toString() const
{
    return QStringLiteral("key:") + QString::number(key());
}

} // namespace orv
