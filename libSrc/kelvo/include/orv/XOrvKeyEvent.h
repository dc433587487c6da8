#pragma once

#include <orv/XOrvEvent.h>
#include <orv/kelvo_export.h>

#include <QString>

class QKeyEvent;
class QWidget;

namespace orv {

// A key press or release. Every test but isControlKeyRight stops the program when the value has
// no Qt event.
class ORV_KELVO_EXPORT XOrvKeyEvent : public XOrvEvent<QWidget, QKeyEvent>
{
public:
    XOrvKeyEvent(QWidget *widget, QKeyEvent *event);

    int key() const;
    int modifiers() const;
    bool hasModifiers() const;
    bool isKey(int k) const;

    bool isKeyAlt() const;
    bool isKeyControl() const;
    bool isKeyShift() const;
    bool isKeyEscape() const;
    // The main Return key only; the keypad's Enter does not count.
    bool isKeyReturn() const;
    bool isKeySpace() const;
    bool isKeyInsert() const;
    bool isKeyDelete() const;
    bool isKeyF1() const;
    bool isKeyUp() const;
    bool isKeyDown() const;
    bool isKeyLeft() const;
    bool isKeyRight() const;
    bool isKeyPageUp() const;
    bool isKeyPageDown() const;
    bool isKeyHome() const;
    bool isKeyEnd() const;

    // The right Control key, told apart by its scan code; false without an event.
    bool isControlKeyRight() const;

    QString toString() const;

private:
    const QKeyEvent *checkedEvent(int line) const;
};

} // namespace orv
