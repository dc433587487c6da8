/*
 * Asks questions and shows messages by one of three roads: a queued answer, a printout on the
 * console or a real QMessageBox. Each box first calls boxRoad, which looks at the queue before
 * anything else, so scripted answers work without a window or an application object. The question
 * methods then turn the outcome into YES, NO or CANCEL. The queue and the record of scripted boxes
 * are shared by all threads under one mutex.
 */
#include <orv/XBox.h>

#include "box/BoxForms_p.h"

#include <orv/GuiThread.h>
#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/XAtomic.h>
#include <orv/XMutexLocker.h>
#include <orv/XStringStream.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMutex>

#include <deque>

namespace orv {

namespace {

// Counts only on unattended platforms; a quit by signal prints boxes even when this is false.
XAtomic<bool> printedFormAllowed {true};

// Answers leave in the order they were queued. A box is recorded only when it took an answer, so
// printed and shown boxes do not appear in the list.
struct Script
{
    QMutex mutex;
    std::deque<XBoxAnswer> answers;
    QStringList boxes;
};

// Built on first use, which C++ makes safe between threads and independent of the order of static
// initialisation.
Script &script()
{
    static Script s;
    return s;
}

// Platforms on which no one sees a window.
bool unattendedPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Boxes print there, and everywhere once the program ends on a request from outside (a logout):
// a box would then wait for an answer that nobody gives, or flash by unread.
bool printedHere()
{
    return KernelGUIConfig::flagQuitBySignal || (printedFormAllowed.load() && unattendedPlatform());
}

// The cast also fails for a plain QCoreApplication, which cannot carry widgets. The thread is
// asked only once an application object is known to exist.
bool widgetsPossible()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr
        && qt::is_Gui_Thread();
}

const char *answerText(XBox::YES_NO_CANCEL a)
{
    switch (a) {
    case XBox::YES:
        return "YES";
    case XBox::NO:
        return "NO";
    case XBox::CANCEL:
        break;
    }
    return "CANCEL";
}

// What closing the box gives, said on the console too.
XBox::YES_NO_CANCEL printedAnswer(XBox::YES_NO_CANCEL closing)
{
    Logger::printToCout(
        xprintF("    answered $: nobody can answer a box here", answerText(closing)));
    return closing;
}

} // namespace

namespace detail {

// The scripted road is the only one that writes to answer.
BoxRoad boxRoad(const char *kind, const QString &title, const QString &text, XBoxAnswer &answer)
{
    {
        // The lock ends with this block, so the checks and the printing below do not hold up other
        // threads.
        Script &s = script();
        XMutexLocker lock(&s.mutex);
        if (!s.answers.empty()) {
            answer = s.answers.front();
            s.answers.pop_front();
            s.boxes.append(title + QLatin1String(": ") + text);
            return BoxRoad::Scripted;
        }
    }
    // Where widgets are impossible the box is printed whatever setPrintedFormAllowed says.
    if (!widgetsPossible()) {
        // A box outside the GUI thread or without an application object would take the process
        // down with it.
        if (QCoreApplication::instance() && !qt::is_Gui_Thread())
            Logger::logFormatted<ERROR>("XBox::$, '$' asked outside the GUI thread", kind, title);
    } else if (!printedHere()) {
        return BoxRoad::Shown;
    }
    Logger::printToCout(xprintF("XBox::$, '$'", kind, title));
    Logger::printToCout(text);
    return BoxRoad::Printed;
}

} // namespace detail

// Anything but a yes counts as NO, including a queued CANCEL, since this box has no third answer.
XBox::YES_NO_CANCEL XBox::ask_yes_no(QWidget *parent, const QString &title, const QString &text)
{
    XBoxAnswer answer;
    switch (detail::boxRoad("ask_yes_no", title, text, answer)) {
    case detail::BoxRoad::Scripted:
        return answer.button == XBoxAnswer::YES ? YES : NO;
    case detail::BoxRoad::Printed:
        return printedAnswer(NO);
    case detail::BoxRoad::Shown:
        break;
    }
    const auto pressed =
        QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
    return pressed == QMessageBox::Yes ? YES : NO;
}

// Only an explicit yes or no is taken as such; every other outcome, and the printed form, gives
// CANCEL.
XBox::YES_NO_CANCEL XBox::ask_yes_no_cancel(QWidget *parent, const QString &title,
                                            const QString &text)
{
    XBoxAnswer answer;
    switch (detail::boxRoad("ask_yes_no_cancel", title, text, answer)) {
    case detail::BoxRoad::Scripted:
        if (answer.button == XBoxAnswer::YES)
            return YES;
        return answer.button == XBoxAnswer::NO ? NO : CANCEL;
    case detail::BoxRoad::Printed:
        return printedAnswer(CANCEL);
    case detail::BoxRoad::Shown:
        break;
    }
    const auto pressed = QMessageBox::question(
        parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (pressed == QMessageBox::Yes)
        return YES;
    return pressed == QMessageBox::No ? NO : CANCEL;
}

// Takes one queued answer although it reads none. With a single YES queued, an info box followed
// by ask_yes_no uses it up, and the question finds the queue empty. A script therefore needs an
// entry for each notice as well; warn works alike.
void XBox::info(QWidget *parent, const QString &title, const QString &text)
{
    XBoxAnswer answer;
    if (detail::boxRoad("info", title, text, answer) == detail::BoxRoad::Shown)
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void XBox::warn(QWidget *parent, const QString &title, const QString &text)
{
    XBoxAnswer answer;
    if (detail::boxRoad("warn", title, text, answer) == detail::BoxRoad::Shown)
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

// Does not look at the queue, so it can be true while the next box would still be answered by
// script.
bool XBox::isPrintedForm()
{
    return !widgetsPossible() || printedHere();
}

void XBox::setPrintedFormAllowed(bool allowed)
{
    printedFormAllowed.store(allowed);
}

void XBox::queueAnswer(const XBoxAnswer &answer)
{
    Script &s = script();
    XMutexLocker lock(&s.mutex);
    s.answers.push_back(answer);
}

int XBox::queuedAnswers()
{
    Script &s = script();
    XMutexLocker lock(&s.mutex);
    return int(s.answers.size());
}

// Forgets the record too, so one script leaves nothing behind for the next.
void XBox::clearAnswers()
{
    Script &s = script();
    XMutexLocker lock(&s.mutex);
    s.answers.clear();
    s.boxes.clear();
}

// Returns a copy made under the lock, which later boxes do not change.
QStringList XBox::scriptedBoxes()
{
    Script &s = script();
    XMutexLocker lock(&s.mutex);
    return s.boxes;
}

} // namespace orv
