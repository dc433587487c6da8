// Program control and test support of XTools: main loop, state report setting, input for tests,
// layout helpers.
#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/Replacer.h>

#include <QCoreApplication>
#include <QCursor>
#include <QLayout>
#include <QMouseEvent>
#include <QWidget>

#include <atomic>

namespace orv {

namespace {

// The setting lives in the environment under this name and not in a variable of this class, so
// each query parses it afresh.
const QString envShowState = QStringLiteral("orvShowState");
const char *const sourceFile = "libSrc/kelvo/src/xtools/XTools";

// Made on first use, so no order of static initialisation matters; atomic, so threads may load and
// store it without a lock. It reads 0 until set.
std::atomic<unsigned> &hint()
{
    static std::atomic<unsigned> value {0};
    return value;
}

// A null point is (0, 0), so the top left corner cannot be asked for: it means the centre. A 100 x
// 40 widget gives (49, 19).
QPoint atOrCentre(const QWidget *widget, QPoint position)
{
    return position.isNull() ? widget->rect().center() : position;
}

// The event is delivered synchronously, past the event queue: the widget's handlers have run when
// this returns, which is why the event may live on the stack.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Asks the running event loop to end with this status; the caller carries on until control is back
// in that loop.
void XTools::exitGui(int status)
{
    QCoreApplication::exit(status);
}

void XTools::reboot_program()
{
    // Set before the loop is told to end, so that code running after it finds the flag.
    Kernel::setRebootProgram(true);
    exitGui(0);
}

// Falls back to the error case for an unset variable and for text that is not a decimal number
// below 3: "2" is taken, while "3", "-1" and "abc" are not.
ORV_SHOW_ORVSTATE XTools::getOrvShowState()
{
    if (!hasEnv(envShowState))
        return SHOW_ORVSTATE_ON_ERROR;
    bool ok = false;
    const unsigned value = getEnv(envShowState).toUInt(&ok, 10);
    return ok && value < 3 ? ORV_SHOW_ORVSTATE(value) : SHOW_ORVSTATE_ON_ERROR;
}

void XTools::setOrvShowState(ORV_SHOW_ORVSTATE state)
{
    setEnv(envShowState, QString::number(unsigned(state)));
}

void XTools::hideOrvShowState()
{
    setOrvShowState(SHOW_ORVSTATE_NEVER);
}

bool XTools::isShowOrvStateAlways()
{
    return getOrvShowState() == SHOW_ORVSTATE_ALWAYS;
}

bool XTools::isShowOrvStateInCaseOfError()
{
    return getOrvShowState() == SHOW_ORVSTATE_ON_ERROR;
}

bool XTools::isShowOrvStateNever()
{
    return getOrvShowState() == SHOW_ORVSTATE_NEVER;
}

unsigned XTools::guiHint()
{
    return hint().load();
}

void XTools::setGuiHint(unsigned value)
{
    hint().store(value);
}

// The position is used as given, so (0, 0) clicks the corner here. The press handlers run inside
// the first call, and the widget must outlive them to receive the release.
void XTools::simulateMouseClickLeft(QWidget *widget, const QPoint &position)
{
    sendMouse(widget, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);
    xSleep(50);
    sendMouse(widget, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::LeftButton);
}

void XTools::sendMouseMove(QWidget *widget, QPoint position)
{
    const QPoint local = atOrCentre(widget, position);
    QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    // The real cursor goes first and its pending events are handled, so the event built above
    // reaches the widget after them.
    QCursor::setPos(widget->mapToGlobal(local));
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(widget, &event);
}

void XTools::sendMousePress(QWidget *widget, QPoint position, Qt::MouseButton button)
{
    sendMouse(widget, QEvent::MouseButtonPress, atOrCentre(widget, position), button, Qt::NoButton);
}

void XTools::sendMouseRelease(QWidget *widget, QPoint position, Qt::MouseButton button)
{
    sendMouse(widget, QEvent::MouseButtonRelease, atOrCentre(widget, position), button,
              Qt::NoButton);
}

void XTools::syncEvents()
{
    Logger::logFormatted<DEBUG>("syncEvents (windows)");
    QCoreApplication::processEvents();
    Logger::logFormatted<DEBUG>("syncEvents (windows)");
}

bool XTools::widgetReplace(QLayout *layout, QWidget *old, QWidget *replacement)
{
    if (!layout)
        nullPointerHandling(sourceFile, __LINE__, QStringLiteral("layout == NULL"));
    if (!old)
        nullPointerHandling(sourceFile, __LINE__, QStringLiteral("wOld == NULL"));
    if (!replacement)
        nullPointerHandling(sourceFile, __LINE__, QStringLiteral("wNew == NULL"));
    Logger::logFormatted<DEBUG>("XTools::::widgetReplace, layout with $ widgets", layout->count());
    // Nested layouts are searched too. The returned item is the one that held the old widget; it
    // now belongs to this method and is deleted below.
    QLayoutItem *item = layout->replaceWidget(old, replacement, Qt::FindChildrenRecursively);
    if (!item) {
        Logger::logFormatted<WARNING>("XTools::::widgetReplace, NOT replaced !");
        return false;
    }
    delete item;
    Logger::logFormatted<DEBUG>("XTools::::widgetReplace, replaced !");
    // The old widget is detached, not deleted: from here on the caller has to keep or delete it.
    old->setParent(nullptr);
    return true;
}

// Appends without clearing, and the result counts what was there before: 2 entries in the vector
// and 3 widgets found give 5. Spacers and nested layouts have no widget and are passed over.
int XTools::widgetsFromLayout(QLayout *layout, std::vector<QWidget *> &out)
{
    if (!layout)
        nullPointerHandling(sourceFile, __LINE__, QStringLiteral("layout == NULL"));
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            out.push_back(w);
    }
    return int(out.size());
}

} // namespace orv
