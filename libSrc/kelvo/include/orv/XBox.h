#pragma once

#include <orv/kelvo_export.h>

#include <QString>
#include <QStringList>

class QWidget;

namespace orv {

// One answer a test hands a box in advance.
struct ORV_KELVO_EXPORT XBoxAnswer
{
    enum BUTTON { NO = 0, YES = 1, CANCEL = 2, OK = 3 };

    BUTTON button = CANCEL;
    // The line an input box confirms with OK (or YES).
    QString text;

    static XBoxAnswer yes() { return {YES, QString()}; }
    static XBoxAnswer no() { return {NO, QString()}; }
    static XBoxAnswer cancel() { return {CANCEL, QString()}; }
    static XBoxAnswer ok(const QString &line = QString()) { return {OK, line}; }
};

// The framework's message boxes: one call each, modal, on the GUI thread.
//
// Where nobody can answer (no application object, the "offscreen" and "minimal" platforms, or a
// program ending on a request from outside such as a logout) a box prints its title and text on
// standard output instead and answers as closing it would.
// Tests can queue answers: while any are queued, every box (of XBoxInput too) takes the next one
// and shows nothing.
class ORV_KELVO_EXPORT XBox
{
public:
    enum YES_NO_CANCEL { NO = 0, YES = 1, CANCEL = 2 };

    // YES for Yes, NO for anything else.
    static YES_NO_CANCEL ask_yes_no(QWidget *parent, const QString &title, const QString &text);
    // YES, NO, or CANCEL for Cancel, Esc and the close button.
    static YES_NO_CANCEL ask_yes_no_cancel(QWidget *parent, const QString &title,
                                           const QString &text);
    static void info(QWidget *parent, const QString &title, const QString &text);
    static void warn(QWidget *parent, const QString &title, const QString &text);

    // Whether boxes print instead of showing themselves.
    static bool isPrintedForm();
    // Off: boxes show themselves on any platform (for tests that answer real boxes).
    static void setPrintedFormAllowed(bool allowed);

    // The scripted answers.
    static void queueAnswer(const XBoxAnswer &answer);
    static int queuedAnswers();
    // Drops the queue and the record of scripted boxes.
    static void clearAnswers();
    // "<title>: <text>" of each box that took a scripted answer, oldest first.
    static QStringList scriptedBoxes();
};

} // namespace orv
