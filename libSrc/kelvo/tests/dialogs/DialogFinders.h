/*
 * Searches the whole widget tree below a dialog, not just its direct children, and works on hidden
 * dialogs too.
 */
#pragma once

// Finding what a user reads in a dialog.

#include <orv/XButton.h>
#include <orv/XLabel.h>

#include <QStringList>
#include <QWidget>

namespace orvtest {

inline QStringList labelTexts(const QWidget &w)
{
    QStringList texts;
    for (const orv::XLabel *label : w.findChildren<orv::XLabel *>())
        texts << label->text();
    return texts;
}

inline QStringList buttonTexts(const QWidget &w)
{
    QStringList texts;
    for (const orv::XButton *b : w.findChildren<orv::XButton *>())
        texts << b->text();
    return texts;
}

// The text must match exactly, including an ampersand that marks a shortcut. The first match wins,
// and null means there is none.
inline orv::XButton *button(const QWidget &w, const QString &text)
{
    for (orv::XButton *b : w.findChildren<orv::XButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace orvtest
