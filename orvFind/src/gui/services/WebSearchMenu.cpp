/*
 * Returns a lambda that fills a menu later, so the title is copied into it and outlives this call.
 */
#include "gui/services/WebSearchMenu.h"

#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XSearchMachines.h>

namespace orvFinder {

std::function<void(orv::XMenu &, const QString &)> web_search_submenu(const QString &title)
{
    return [title](orv::XMenu &menu, const QString &text) {
        orv::XMenu *sub = orv::XMenu::createSubMenu(&menu, title);
        sub->addSeparator();
        for (const orv::XSearchMachine &machine :
             orv::XSearchMachines::get_search_machines(false).machines) {
            if (machine.is_separator()) {
                sub->addSeparator();
                continue;
            }
            // The click comes after the loop and the builder have ended, so the action keeps its
            // own copies of machine and text.
            orv::XAction *action = sub->createAction(machine.title);
            *action += [machine, text]() { machine.trigger_search_machine(text); };
        }
    };
}

} // namespace orvFinder
