#pragma once

#include <orv/kelvo_export.h>

#include <QString>

class QWidget;

namespace orv {

// One line of text from the user, through a modal input box. The initial content comes before
// the prompt. Printed and scripted as XBox is.
class ORV_KELVO_EXPORT XBoxInput
{
public:
    // The confirmed line; empty when the box was cancelled.
    static QString get_text(QWidget *parent, const QString &title, const QString &text,
                            const QString &label);
    static QString get_text(const QString &title, const QString &text, const QString &label);
};

} // namespace orv
