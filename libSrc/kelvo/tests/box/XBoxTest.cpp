/*
 * Tests the boxes of XBox and XBoxInput in the three ways they can be answered: printed to stdout
 * with the answer that closing would give, served from a queue of scripted answers, or shown as
 * real modal Qt boxes. The queue, the switch for the printed form and the quit flag outlive a
 * single test, so the fixture resets them. A call that opens a real box blocks until the box is
 * answered, so the helper that answers it must exist beforehand and works from a timer that the
 * box's event loop drives.
 */
#include <orv/KernelGUIConfig.h>
#include <orv/XBox.h>
#include <orv/XBoxInput.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using orv::XBox;
using orv::XBoxAnswer;
using orv::XBoxInput;

namespace {

// GoogleTest runs TearDown even after a failed ASSERT, so a test that stops early does not leave
// real boxes switched on or the quit flag set for the next one.
class XBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { XBox::clearAnswers(); }
    void TearDown() override
    {
        XBox::clearAnswers();
        XBox::setPrintedFormAllowed(true);
        orv::KernelGUIConfig::flagQuitBySignal = false;
    }
};

// Answers the next modal box from a timer, once it is up; a box never shown fails the test.
class AnswerWhenShown
{
public:
    // Create it right before the call that opens the box: the time limit starts here, and the
    // timer ticks only while an event loop runs, which is normally that of the box itself.
    explicit AnswerWhenShown(std::function<void(QWidget *)> act)
        : act(std::move(act))
    {
        clock.start();
        timer.setInterval(10);
        // The lambda holds this, which works because the timer is a member and its connection ends
        // with the object.
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    // An EXPECT, because GoogleTest's fatal ASSERT macros cannot be used in a destructor. The
    // check takes place when the helper leaves its scope, so that scope decides which call must
    // have opened a box.
    ~AnswerWhenShown() { EXPECT_TRUE(done) << "no modal box came up"; }

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (box) {
            // Stopping before act runs makes this a single answer: events handled while the box
            // closes cannot trigger a second one. done is set first as well, so a failed check
            // inside act is not also reported as a missing box.
            timer.stop();
            done = true;
            act(box);
        } else if (clock.elapsed() > 10000) {
            // After ten seconds the helper only stops looking; the failure itself is reported by
            // the destructor.
            timer.stop();
        }
    }

    std::function<void(QWidget *)> act;
    QTimer timer;
    QElapsedTimer clock;
    bool done = false;
};

// sendEvent delivers directly and returns once the event is handled, so the widget needs no
// keyboard focus and the event can live on the stack.
void pressEscape(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

void click(QWidget *w, QMessageBox::StandardButton which)
{
    auto *box = qobject_cast<QMessageBox *>(w);
    // A failed ASSERT leaves only this function, not the test that called it. The second one
    // catches a box that lacks the requested button, for which button() returns null.
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
}

} // namespace

TEST_F(XBoxTest, OffscreenBoxesPrintAndAnswerAsClosingWould)
{
    // The test relies on the printed form being in force without any setup, as its name says for
    // the offscreen platform.
    ASSERT_TRUE(XBox::isPrintedForm());
    testing::internal::CaptureStdout();
    EXPECT_EQ(XBox::ask_yes_no(nullptr, "Question", "Go on?"), XBox::NO);
    EXPECT_EQ(XBox::ask_yes_no_cancel(nullptr, "Three ways", "Which?"), XBox::CANCEL);
    XBox::info(nullptr, "Help Parameter", "line one\nline two");
    XBox::warn(nullptr, "Test not found", "Test Method 'x' not found");
    // The initial text is printed but not returned: an unconfirmed input box gives an empty
    // string, as if it had been cancelled.
    EXPECT_EQ(XBoxInput::get_text("Name", "initial", "Your name:"), QString());
    const std::string out = testing::internal::GetCapturedStdout();
    // Searches for fragments instead of comparing the whole output, so the layout around them may
    // change without breaking the test.
    for (const char *part :
         {"XBox::ask_yes_no, 'Question'", "Go on?", "answered NO", "'Three ways'",
          "answered CANCEL", "XBox::info, 'Help Parameter'", "line one\nline two",
          "XBox::warn, 'Test not found'", "Test Method 'x' not found", "XBox::get_text, 'Name'",
          "Your name:", "'initial' not confirmed"}) {
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
    }
}

TEST_F(XBoxTest, ScriptedAnswersAreTakenInOrderByEveryKindOfBox)
{
    // Each box below takes one answer from the front, so this order must match the order of the
    // calls: the cancel in second place meets a yes/no question and becomes NO, the last one meets
    // an input box and becomes an empty string.
    XBox::queueAnswer(XBoxAnswer::yes());
    XBox::queueAnswer(XBoxAnswer::cancel()); // anything but Yes is No for a yes/no question
    XBox::queueAnswer(XBoxAnswer::no());
    XBox::queueAnswer(XBoxAnswer::ok()); // an information box takes one answer too
    XBox::queueAnswer(XBoxAnswer::ok("typed"));
    XBox::queueAnswer(XBoxAnswer::cancel());
    ASSERT_EQ(XBox::queuedAnswers(), 6);

    testing::internal::CaptureStdout();
    EXPECT_EQ(XBox::ask_yes_no(nullptr, "A", "1"), XBox::YES);
    EXPECT_EQ(XBox::ask_yes_no(nullptr, "B", "2"), XBox::NO);
    EXPECT_EQ(XBox::ask_yes_no_cancel(nullptr, "C", "3"), XBox::NO);
    XBox::info(nullptr, "D", "4");
    EXPECT_EQ(XBoxInput::get_text(nullptr, "E", "start", "prompt"), QString("typed"));
    EXPECT_EQ(XBoxInput::get_text(nullptr, "F", "start", "prompt"), QString());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "scripted boxes print nothing";

    EXPECT_EQ(XBox::queuedAnswers(), 0);
    // The record keeps title and text for each box. For input boxes the text is the prompt, not
    // the initial content "start".
    EXPECT_EQ(XBox::scriptedBoxes(),
              QStringList({"A: 1", "B: 2", "C: 3", "D: 4", "E: prompt", "F: prompt"}));
    // With the queue empty the printed form is back.
    testing::internal::CaptureStdout();
    EXPECT_EQ(XBox::ask_yes_no_cancel(nullptr, "G", "7"), XBox::CANCEL);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("'G'"), std::string::npos);
}

// Real boxes, answered as a user would, with the printed form switched off.
TEST_F(XBoxTest, RealQuestionBoxesMapTheirButtons)
{
    XBox::setPrintedFormAllowed(false);
    ASSERT_FALSE(XBox::isPrintedForm());
    // One row per way of answering; threeWay selects the function to call. Escape and closing the
    // window are listed for both, since they mean NO with two buttons and CANCEL with three.
    struct Case
    {
        const char *what;
        bool threeWay;
        std::function<void(QWidget *)> act;
        XBox::YES_NO_CANCEL expected;
    };
    const Case cases[] = {
        {"yes/no, Yes", false, [](QWidget *w) { click(w, QMessageBox::Yes); }, XBox::YES},
        {"yes/no, No", false, [](QWidget *w) { click(w, QMessageBox::No); }, XBox::NO},
        {"yes/no, Esc", false, pressEscape, XBox::NO},
        {"yes/no, closed", false, [](QWidget *w) { w->close(); }, XBox::NO},
        {"three-way, Yes", true, [](QWidget *w) { click(w, QMessageBox::Yes); }, XBox::YES},
        {"three-way, No", true, [](QWidget *w) { click(w, QMessageBox::No); }, XBox::NO},
        {"three-way, Esc", true, pressEscape, XBox::CANCEL},
        {"three-way, closed", true, [](QWidget *w) { w->close(); }, XBox::CANCEL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each row, so its destructor checks at the end of the pass that this
        // very row brought up a box.
        AnswerWhenShown answer(c.act);
        const XBox::YES_NO_CANCEL got = c.threeWay ? XBox::ask_yes_no_cancel(nullptr, "T", "?")
                                                   : XBox::ask_yes_no(nullptr, "T", "?");
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(XBoxTest, RealNotesCloseWithOk)
{
    XBox::setPrintedFormAllowed(false);
    // Filled in while the box is open and compared after it has closed; it lies outside the inner
    // scope so that it outlives the helper.
    QString seen;
    {
        AnswerWhenShown answer([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            seen = box->windowTitle() + "|" + box->text();
            click(w, QMessageBox::Ok);
        });
        XBox::warn(nullptr, "Warned", "careful");
    }
    EXPECT_EQ(seen, QString("Warned|careful"));
    // This second helper is checked at the end of the test, which shows that info opens a box just
    // as warn does.
    AnswerWhenShown answer([](QWidget *w) { click(w, QMessageBox::Ok); });
    XBox::info(nullptr, "Informed", "fine");
}

TEST_F(XBoxTest, RealInputBoxReturnsTheConfirmedLineOnly)
{
    XBox::setPrintedFormAllowed(false);
    struct Case
    {
        const char *what;
        std::function<void(QInputDialog *)> act;
        QString expected;
    };
    // A confirmed empty line and a cancelled box both expect "", and QString treats null and empty
    // strings as equal, so this test does not tell the two apart. The cancelled row edits the text
    // first, to show that the edit is discarded.
    const Case cases[] = {
        {"confirmed unchanged", [](QInputDialog *d) { d->accept(); }, "initial"},
        {"confirmed edited",
         [](QInputDialog *d) {
             d->setTextValue("edited");
             d->accept();
         },
         "edited"},
        {"confirmed empty",
         [](QInputDialog *d) {
             d->setTextValue("");
             d->accept();
         },
         ""},
        {"cancelled",
         [](QInputDialog *d) {
             d->setTextValue("dropped");
             d->reject();
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString label;
        AnswerWhenShown answer([&](QWidget *w) {
            auto *dialog = qobject_cast<QInputDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            // Reads the label before act closes the dialog; the check after the call then catches
            // a swap of prompt and initial text, which have the same type.
            label = dialog->labelText();
            c.act(dialog);
        });
        EXPECT_EQ(XBoxInput::get_text("Title", "initial", "the prompt"), c.expected);
        EXPECT_EQ(label, QString("the prompt")) << "the label is the prompt, not the content";
    }
}

TEST_F(XBoxTest, ABoxOutsideTheGuiThreadPrintsEvenWhenRealBoxesAreOn)
{
    XBox::setPrintedFormAllowed(false);
    // Starts as YES so that the CANCEL expected below can only have come from the call.
    XBox::YES_NO_CANCEL got = XBox::YES;
    testing::internal::CaptureStdout();
    // Qt widgets may be used on the GUI thread only, so a box asked for elsewhere has to print
    // even with the printed form switched off.
    std::thread worker([&] { got = XBox::ask_yes_no_cancel(nullptr, "Worker", "from a thread"); });
    // The join both ends the output to be captured and makes it valid to read got, which the
    // worker wrote without a lock.
    worker.join();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, XBox::CANCEL);
    EXPECT_NE(out.find("'Worker'"), std::string::npos) << out;
}

// After a logout's request to end, real boxes are on and none comes up: each prints and answers
// as closing it would, so the end goes on. A box that comes up all the same is closed with Escape.
TEST_F(XBoxTest, AfterARequestToEndFromOutsideNoBoxWaits)
{
    XBox::setPrintedFormAllowed(false);
    // The flag outranks the switch set just above: isPrintedForm() is expected to be true although
    // the printed form is not allowed.
    orv::KernelGUIConfig::flagQuitBySignal = true;
    QStringList shown;
    QTimer closer;
    closer.setInterval(10);
    // Keeps the test from hanging if a box does open. Unlike AnswerWhenShown the timer keeps
    // running, since any of the four calls could open one, and each title it records makes the
    // test fail further down.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            shown.append(box->windowTitle());
            // A key press normally goes to the widget with the focus and travels up to its parents
            // if ignored, so that widget is preferred and the box is used only when nothing in it
            // has the focus.
            pressEscape(box->focusWidget() ? box->focusWidget() : box);
        }
    });
    closer.start();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(XBox::isPrintedForm());
    EXPECT_EQ(XBox::ask_yes_no(nullptr, "Quit Orvane Vireve", "Quit?"), XBox::NO);
    EXPECT_EQ(XBox::ask_yes_no_cancel(nullptr, "Save", "Save?"), XBox::CANCEL);
    XBox::warn(nullptr, "Damaged files", "kept as x.bad");
    EXPECT_EQ(XBoxInput::get_text("Rename", "a.txt", "name"), QString());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
    for (const char *part : {"'Quit Orvane Vireve'", "answered NO", "'Save'", "answered CANCEL",
                             "XBox::warn, 'Damaged files'", "kept as x.bad", "'Rename'"})
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}
