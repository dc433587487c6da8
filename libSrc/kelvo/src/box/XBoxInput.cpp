/*
 * Asks for one line of text by the same three roads as the message boxes. An empty result means
 * refused or left blank; callers cannot tell the two apart.
 */
#include <orv/XBoxInput.h>

#include "box/BoxForms_p.h"

#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include <QInputDialog>
#include <QLineEdit>

namespace orv {

QString XBoxInput::get_text(QWidget *parent, const QString &title, const QString &text,
                            const QString &label)
{
    XBoxAnswer answer;
    // The label is the prompt and goes into the record or printout; text is only the line edit's
    // initial content.
    switch (detail::boxRoad("get_text", title, label, answer)) {
    case detail::BoxRoad::Scripted:
        return answer.button == XBoxAnswer::OK || answer.button == XBoxAnswer::YES ? answer.text
                                                                                   : QString();
    case detail::BoxRoad::Printed:
        // The suggested text is not returned, since nobody confirmed it.
        Logger::printToCout(xprintF("    '$' not confirmed: nobody can answer a box here", text));
        return QString();
    case detail::BoxRoad::Shown:
        break;
    }
    bool ok = false;
    const QString line = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    return ok ? line : QString();
}

QString XBoxInput::get_text(const QString &title, const QString &text, const QString &label)
{
    return get_text(nullptr, title, text, label);
}

} // namespace orv
