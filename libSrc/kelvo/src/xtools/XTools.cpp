/*
 * Offers small helpers for widgets: a debug flag, calls handed to the GUI thread, hot keys and
 * questions about modifier keys. The modifier state is kept in KernelGUI, and the functions here
 * only read, set or test it.
 */
#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XAction.h>

#include <QPointer>
#include <QWidget>

namespace orv {

bool XTools::isDebug()
{
    return atomicFlagDebug.load();
}

void XTools::setDebug(bool on)
{
    atomicFlagDebug.store(on);
    Logger::logFormatted<DEBUG>("XTools::set_debug, $", on);
}

void XTools::run_in_gui_thread(std::function<void()> function, unsigned milliseconds)
{
    qt::run_in_Gui_Thread(std::move(function), milliseconds);
}

void XTools::run_update_in_gui_thread(QWidget *widget, unsigned milliseconds)
{
    // The pointer turns null when the widget is destroyed, so an update that comes due too late
    // does nothing.
    QPointer<QWidget> guard(widget);
    run_in_gui_thread(
        [guard] {
            if (guard)
                guard->update();
        },
        milliseconds);
}

// Binds a key to a function on the widget, replacing an action that has the same shortcut, since
// Qt treats a shortcut bound twice as ambiguous and triggers neither action.
XAction *XTools::addHotKey(QWidget *widget, int key, std::function<void()> fn)
{
    if (!widget)
        nullPointerHandling("libSrc/kelvo/src/xtools/XTools", __LINE__,
                            QStringLiteral("widget == NULL"));
    const QKeySequence sequence(key);
    for (QAction *old : widget->actions()) {
        if (old->shortcut() == sequence) {
            // Only detached from this widget, not deleted.
            widget->removeAction(old);
            Logger::logFormatted<WARNING>(
                "XTools::addHotKey, old action '$' bound to hotkey '$' removed", old->objectName(),
                sequence.toString(QKeySequence::PortableText));
            break;
        }
    }
    // The widget lists the action without owning it; it lives as long as its widget.
    auto *action = new XAction(key, std::move(fn));
    action->setParent(widget);
    action->setObjectName(QStringLiteral("orv.hotkey"));
    widget->addAction(action);
    return action;
}

bool XTools::isValidKeySequence(const QKeySequence &sequence)
{
    // An empty sequence has no text and so counts as invalid.
    return !sequence.toString(QKeySequence::PortableText).isEmpty();
}

unsigned XTools::modifier()
{
    return KernelGUI::modifier();
}

void XTools::set_modifier(unsigned modifiers)
{
    KernelGUI::set_modifier(modifiers);
}

bool XTools::is_modifier(unsigned modifiers)
{
    // Exact comparison: with Shift and Control both held, asking for Shift alone gives false,
    // while is_modifier_shift gives true.
    return KernelGUI::modifier() == modifiers;
}

bool XTools::is_modifier_shift()
{
    return (KernelGUI::modifier() & Qt::ShiftModifier) != 0;
}

bool XTools::is_modifier_control()
{
    return (KernelGUI::modifier() & Qt::ControlModifier) != 0;
}

bool XTools::is_modifier_alt()
{
    return (KernelGUI::modifier() & Qt::AltModifier) != 0;
}

bool XTools::is_modifier_meta()
{
    return (KernelGUI::modifier() & Qt::MetaModifier) != 0;
}

} // namespace orv
