#include <orv/XTools.h>

#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>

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
    QPointer<QWidget> guard(widget);
    run_in_gui_thread(
        [guard] {
            if (guard)
                guard->update();
        },
        milliseconds);
}

bool XTools::isValidKeySequence(const QKeySequence &sequence)
{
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
