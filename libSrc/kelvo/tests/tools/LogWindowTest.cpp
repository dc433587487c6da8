// The log window: building from its node, filter, pause, clear, copies, drag times, options,
// show and hide, the painted page and the process-ending buttons.
#include "LogWindowFixture.h"

#include <orv/ActionLog.h>
#include <orv/Config_XLogWindow.h>
#include <orv/ContentLogPanel.h>
#include <orv/KernelGUIConfig.h>
#include <orv/LogAttachment.h>
#include <orv/LoggerComponent.h>
#include <orv/ModelLogMessageGui.h>
#include <orv/RendererLine.h>
#include <orv/RendererModelLogMessages.h>
#include <orv/WindowMessage.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XComboBox.h>
#include <orv/XLineEdit.h>
#include <orv/XMemFile.h>
#include <orv/XMimeType.h>
#include <orv/XPanel.h>
#include <orv/Preview.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XScrollPane.h>
#include <orv/XStringStream.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>

#include <thread>

namespace {

using orv::XLogWindow;
using orvtest::guiAppender;
using orvtest::LogWindowTest;
using orvtest::settle;

// Builds the log window from the AppenderGUI node under the given tools node. Tests don't delete
// the result: the fixture's TearDown deletes whatever get_LogWindow returns.
XLogWindow *buildWindow(orv::XNode *tools)
{
    orv::XNode *gui = tools->getCreateNode(QStringLiteral("AppenderGUI"), QString(), nullptr);
    return XLogWindow::fromNode(gui);
}

// Mouse event at row r of the message list (rows 18 pixels high from y 20).
QMouseEvent mouseAt(QEvent::Type type, int row, Qt::MouseButton button)
{
    // The point lies 4 pixels below the top edge of its row: row 3 gives y = 20 + 54 + 4 = 78, row
    // 7 gives 150. It fits only while the list is scrolled to the top.
    const QPointF pos(60, 20 + row * 18 + 4);
    return QMouseEvent(type, pos, pos, pos, button,
                       type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton)
                                                 : Qt::MouseButtons(button),
                       Qt::NoModifier);
}

TEST_F(LogWindowTest, FromNodeWithoutAttributes)
{
    orv::XNode *gui = toolsNode()->getCreateNode(QStringLiteral("AppenderGUI"), QString(), nullptr);
    XLogWindow *w = XLogWindow::fromNode(gui);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(XLogWindow::get_LogWindow(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(800, 600));
    EXPECT_FALSE(gui->isEnabled(true));
    EXPECT_EQ(w->title(), QStringLiteral("Orv Logger"));
    for (orv::XCheckBox *box : w->getContentPanel()->levels)
        EXPECT_NE(box, nullptr);
    // "logFilter" missing: 0x1FFE.
    EXPECT_EQ(w->logLevelFromGui(), 0x1FFEu);
    // Building the window also makes its message list the renderer of the GUI appender, which is
    // how new messages reach the page.
    EXPECT_EQ(guiAppender().renderer.load(), w->getLoggerComponent()->getScrollLogger());
    EXPECT_TRUE(w->isToolWindow());
    EXPECT_EQ(w->orvType(), QStringLiteral("XLogWindow"));
    XLogWindow::setLogWinTitle(QStringLiteral("Orv Logger ( x )"));
    EXPECT_EQ(w->title(), QStringLiteral("Orv Logger ( x )"));
}

TEST_F(LogWindowTest, SecondFromNodeEndsWith130)
{
    ASSERT_NE(buildWindow(toolsNode()), nullptr);
    // EXPECT_EXIT runs the call in a child process, so only the child ends with 130. The first
    // window lives on in this process and is deleted by TearDown.
    EXPECT_EXIT(buildWindow(toolsNode()), ::testing::ExitedWithCode(130), "");
}

TEST_F(LogWindowTest, ExitButtonEndsWith9)
{
    // The flag is global and decides while the window is built whether there is an exit button. It
    // is reset straight afterwards, before the first check, so that a failure cannot leave it set
    // for later tests.
    orv::KernelGUIConfig::flagLoggerExit = true;
    XLogWindow *w = buildWindow(toolsNode());
    orv::KernelGUIConfig::flagLoggerExit = false;
    ASSERT_NE(w->getContentPanel()->buttonExit, nullptr);
    EXPECT_EXIT(w->getContentPanel()->buttonExit->click(), ::testing::ExitedWithCode(9), "");
}

TEST_F(LogWindowTest, LevelFilterPauseAndClear)
{
    XLogWindow *w = buildWindow(toolsNode());
    add("a");
    add("e", orv::ERROR);
    add("b");
    orv::ModelLogMessageGui &model = guiAppender().model;
    EXPECT_EQ(model.shownCount(), 3);
    // Box 3 belongs to INFO: switching it off hides "a" and "b" and leaves the one ERROR line, so
    // the count goes from 3 to 1 and back to 3.
    orv::XCheckBox *info = w->getContentPanel()->levels[3];
    info->click();
    EXPECT_EQ(model.shownCount(), 1);
    info->click();
    ASSERT_EQ(model.shownCount(), 3);
    // The hidden messages come back in their old places, not behind the one that stayed visible.
    EXPECT_EQ(model.messageAt(2)->toString(), QStringLiteral("b"));

    XLogWindow::setPause(true);
    EXPECT_TRUE(XLogWindow::isPause());
    EXPECT_TRUE(w->getContentPanel()->buttonPause->isChecked());
    add("c");
    // A message that arrives during the pause is held back, not lost: the count stays at 3 and
    // becomes 4 on resuming.
    EXPECT_EQ(model.shownCount(), 3);
    w->getContentPanel()->buttonPause->click(); // resume
    EXPECT_FALSE(XLogWindow::isPause());
    EXPECT_EQ(model.shownCount(), 4);

    // Paused once more on purpose, to show that clearing also ends the pause and releases the
    // button.
    XLogWindow::setPause(true);
    orv::ActionLogClearMessages(w).doAction();
    EXPECT_EQ(model.shownCount(), 0);
    EXPECT_FALSE(XLogWindow::isPause());
    EXPECT_FALSE(w->getContentPanel()->buttonPause->isChecked());
}

TEST_F(LogWindowTest, CopiesHaveTheirClipboardForm)
{
    XLogWindow *w = buildWindow(toolsNode());
    QClipboard *clip = QApplication::clipboard();
    // A known text in the clipboard shows whether a copy took place at all. With a single message
    // nothing may overwrite it.
    clip->setText(QStringLiteral("before"));
    orv::LogMessage *a = add("first");
    w->onCopyToClipboardMain(false);
    settle();
    EXPECT_EQ(clip->text(), QStringLiteral("before")); // one line: nothing
    orv::LogMessage *b = add("second");
    w->onCopyToClipboardMain(false);
    settle();
    const QString all = clip->text();
    // A copy of the whole list takes the messages in order and ends each line with a line break,
    // the last one included.
    EXPECT_EQ(all, w->wholeLine(a) + "\n" + w->wholeLine(b) + "\n");
    EXPECT_TRUE(w->wholeLine(a).endsWith(QStringLiteral("]  first")));
    // The number is filled up to six digits, so 7 becomes 000007. It is read from the message
    // because the fixture's counter runs on through all tests of the process.
    EXPECT_TRUE(w->wholeLine(a).startsWith(
        QStringLiteral("[%1] [INFO#] [").arg(a->getNumber(), 6, 10, QLatin1Char('0'))));

    // Selects row 1 alone. The copy of a selection follows the same rule as the copy of the list:
    // one line is not copied, so the clipboard keeps both lines from before.
    guiAppender().model.selectRange(1, 1, true);
    w->onCopyToClipboardMain(true);
    settle();
    EXPECT_EQ(clip->text(), all); // a selection of one: nothing
}

TEST_F(LogWindowTest, DragFromRow3To7FillsBothTimes)
{
    XLogWindow *w = buildWindow(toolsNode());
    w->show();
    settle();
    for (int i = 0; i < 10; ++i) {
        add(QStringLiteral("m%1").arg(i));
        // The pause gives each message its own time. Rows 3 to 7 are four steps apart, about 0.008
        // seconds or more, so the fields checked below are not just zero.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    orv::RendererModelLogMessages *r = w->getLoggerComponent()->getScrollLogger();
    // At the top of the list the row under the pointer is also the row in the model, which mouseAt
    // relies on.
    r->getScrollPane()->scrollToPosV(0);
    settle();
    {
        QMouseEvent press = mouseAt(QEvent::MouseButtonPress, 3, Qt::LeftButton);
        // The handlers are called directly with events built here, so the drag does not depend on
        // how the platform delivers mouse input.
        w->onLeftMouseButtonPress(orv::XMouseEvent(r, &press));
    }
    {
        QMouseEvent move = mouseAt(QEvent::MouseMove, 7, Qt::LeftButton);
        w->onDragMouse(orv::XMouseEvent(r, &move));
    }
    settle();
    orv::ModelLogMessageGui &model = guiAppender().model;
    const auto micros = [&](int row) {
        return double(model.messageAt(row)->getTime().getMicroseconds());
    };
    // timeAll is the time from the first dragged row to the last, timeOne the time from the row
    // before the last to the last. Both turn microseconds into seconds with six decimals.
    EXPECT_EQ(w->getContentPanel()->timeAll->text(),
              QString::asprintf("%.6f", (micros(7) - micros(3)) / 1e6));
    EXPECT_EQ(w->getContentPanel()->timeOne->text(),
              QString::asprintf("%.6f", (micros(7) - micros(6)) / 1e6));
    // Both ends of the drag count: rows 3, 4, 5, 6 and 7.
    EXPECT_EQ(model.selectedMessages().size(), 5u);

    // A click below the last message leaves selection and times alone.
    {
        // Row 20 is at y = 384, far below the ten messages. The press finds no row, so the start
        // of the drag becomes -1.
        QMouseEvent press = mouseAt(QEvent::MouseButtonPress, 20, Qt::LeftButton);
        w->onLeftMouseButtonPress(orv::XMouseEvent(r, &press));
    }
    settle();
    EXPECT_EQ(w->getDragStartRow(), -1);
    EXPECT_EQ(model.selectedMessages().size(), 5u);
    EXPECT_FALSE(w->getContentPanel()->timeAll->text().isEmpty());
}

TEST_F(LogWindowTest, ApplyWritesFormatTime)
{
    XLogWindow *w = buildWindow(toolsNode());
    w->getContentPanel()->buttonOptions->click();
    EXPECT_FALSE(w->getPanelOptions()->isHidden());
    w->getContentPanel()->comboTimeFormat->setCurrentText(QStringLiteral("%M:%S"));
    // The second entry of the list stands for one digit after the comma, which is the 1 read back
    // below.
    w->getContentPanel()->comboSecondFormat->setCurrentIndex(1);
    w->getContentPanel()->buttonApply->click();
    EXPECT_TRUE(w->getPanelOptions()->isHidden());
    // The values are read from the configuration tree and not from the window, which proves that
    // the Apply button stored them.
    orv::XNode *gui = toolsNode()->getCreateNode(QStringLiteral("AppenderGUI"), QString(), nullptr);
    orv::XNode *format = gui->getCreateNode(QStringLiteral("LogWindow"), QString(), nullptr)
                             ->getCreateNode(QStringLiteral("FormatTime"), QString(), nullptr);
    EXPECT_EQ(format->getString(QStringLiteral("format"), QString()), QStringLiteral("%M:%S"));
    EXPECT_EQ(format->getUInt(QStringLiteral("afterComma"), 9), 1u);
}

TEST_F(LogWindowTest, CtrlLTwiceRecordsTheBounds)
{
    XLogWindow *w = buildWindow(toolsNode());
    // One action object serves for all three calls. It switches by the window's current state:
    // show, hide, show.
    orv::ActionLog action(w);
    action.doAction();
    EXPECT_TRUE(XLogWindow::isLogShown());
    w->setBounds(QRect(20, 30, 700, 420));
    settle();
    // Read back after the events have run, because the window system may change the requested
    // rectangle. The stored bounds must match what the window really had.
    const QRect bounds = w->getBounds();
    // Hiding the window is what writes its bounds into the node.
    action.doAction();
    EXPECT_FALSE(XLogWindow::isLogShown());
    orv::XNode *lw = toolsNode()
                         ->getCreateNode(QStringLiteral("AppenderGUI"), QString(), nullptr)
                         ->getCreateNode(QStringLiteral("LogWindow"), QString(), nullptr);
    EXPECT_EQ(lw->getQRect(QStringLiteral("bounds")), bounds);
    // The offscreen screen (800 x 600) is narrower than the window, so where the next show puts
    // it is the screen's choice; it is shown again.
    action.doAction();
    EXPECT_TRUE(XLogWindow::isLogShown());
}

TEST_F(LogWindowTest, SaveStateToXmlWritesDefaultsAndBounds)
{
    XLogWindow *w = buildWindow(toolsNode());
    XLogWindow::showLog(true, false);
    // Differs from the default 800x600, so the size found in the node can only come from this
    // window.
    w->setGeometry(100, 100, 1500, 700);
    settle();
    XLogWindow::showLog(false, false);
    XLogWindow::saveStateToXML(false);
    orv::XNode *gui = toolsNode()->getCreateNode(QStringLiteral("AppenderGUI"), QString(), nullptr);
    orv::XNode *lw = gui->getCreateNode(QStringLiteral("LogWindow"), QString(), nullptr);
    EXPECT_FALSE(gui->isEnabled(true));
    EXPECT_FALSE(lw->isVisible(true));
    // Only the size is compared, since the position may be changed by the window system.
    EXPECT_EQ(lw->getQRect(QStringLiteral("bounds")).size(), QSize(1500, 700));
    // Reading the node back shows that the defaults were written in a form that fromXNode
    // understands.
    const orv::Config_XLogWindow read = orv::Config_XLogWindow::fromXNode(lw);
    EXPECT_EQ(read.lineHeight, 18u);
    EXPECT_STREQ(read.formatTime, "%H:%M:%S");
}

TEST_F(LogWindowTest, PageColoursPerLevelAndSelection)
{
    XLogWindow *w = buildWindow(toolsNode());
    w->resize(800, 400);
    w->show();
    settle();
    add("error line", orv::ERROR);
    add("info line", orv::INFO);
    add("selected", orv::INFO);
    guiAppender().model.selectRange(2, 2, true);
    orv::RendererModelLogMessages *r = w->getLoggerComponent()->getScrollLogger();
    // No events run between adding the messages and the grab, so the scroll area is brought up to
    // date by hand before it is moved to the top.
    r->getScrollPane()->updateScrollDimension();
    r->getScrollPane()->scrollToPosV(0);
    const QImage page = r->grab().toImage();
    const orv::Config_XLogWindow &c = w->getConfig();
    // Inside each row, right of the text.
    const auto sample = [&](int row) {
        // In the grabbed page this gives y = 19, 37 and 55 for the three rows. The point is near
        // the right edge because text pixels would not have the plain background colour.
        return page.pixelColor(page.width() - 30, 10 + row * 18 + 9);
    };
    EXPECT_EQ(sample(0).rgb(), c.colors[orv::Config_XLogWindow::BG_ERROR].rgb());
    EXPECT_EQ(sample(1).rgb(), c.colors[orv::Config_XLogWindow::BG_INFO].rgb());
    // The third message is INFO like the second, so its different colour shows that the selection
    // takes precedence over the level.
    EXPECT_EQ(sample(2).rgb(), c.colors[orv::Config_XLogWindow::BG_SELECTED].rgb());
    EXPECT_EQ(r->getFirstShownRow(), 0);
    EXPECT_EQ(r->getLastShownRow(), 2);
}

TEST_F(LogWindowTest, GeometryOfRowsAndPages)
{
    XLogWindow *w = buildWindow(toolsNode());
    orv::RendererModelLogMessages *r = w->getLoggerComponent()->getScrollLogger();
    r->resize(300, 200);
    // 200 / 18 is a little over 11, and only whole lines count.
    EXPECT_EQ(r->getLinesPerClientRect(), 11u);
    EXPECT_EQ(r->rowAt(QPoint(5, 30)), 0);
    // Row 0 covers y 20 to 37, so 38 is the first pixel of row 1.
    EXPECT_EQ(r->rowAt(QPoint(5, 38)), 1);
    EXPECT_EQ(r->toString(), QStringLiteral("LogCompo"));
}

TEST_F(LogWindowTest, HeaderOfMainAndWorkerMessages)
{
    orv::LogMessageString main(QStringLiteral("x"));
    main.setNumber(7);
    main.setLogLevel(orv::INFO);
    std::unique_ptr<orv::LogMessageString> worker;
    // A message takes its thread from where it is created, so this one is made in a thread of its
    // own. The join ends that thread before worker is read.
    std::thread([&worker] {
        worker = std::make_unique<orv::LogMessageString>(QStringLiteral("y"));
    }).join();
    for (orv::LogMessage *m :
         {static_cast<orv::LogMessage *>(&main), static_cast<orv::LogMessage *>(worker.get())}) {
        QString text;
        {
            // The inner block destroys the stream before the text is examined, so that nothing is
            // left in its buffer.
            orv::XStringStream out(&text, QIODevice::WriteOnly);
            orv::RendererLine::writeHeader(out, m, "%H", 0);
        }
        // The last field of the header is the thread: six zeros for the main thread, otherwise the
        // thread's ID filled up to six digits.
        const QString last = m->isMainThread()
            ? QStringLiteral("[000000] ")
            : QStringLiteral("[%1] ").arg(m->getThreadID(), 6, 10, QLatin1Char('0'));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.endsWith(last));
        // The worker's message was given no number or level, so the start of the header is checked
        // for the main one only.
        if (m == &main) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("[000007] [INFO#] [")));
        }
    }
    EXPECT_FALSE(worker->isMainThread());
}

TEST_F(LogWindowTest, DetailsWindowRows)
{
    XLogWindow *w = buildWindow(toolsNode());
    orv::LogMessage *m = add("details text");
    auto *details = new orv::WindowMessage(w, Qt::WindowFlags());
    details->setLogMessage(m, Qt::black, Qt::green);
    EXPECT_EQ(details->title(), QStringLiteral("LogMessage [%1]").arg(m->getNumber()));
    QStringList values;
    // The window shows its values in line edits, so the test gathers all their texts and looks for
    // the expected ones without depending on the order of the rows.
    for (orv::XLineEdit *edit : details->findChildren<orv::XLineEdit *>())
        values << edit->text();
    EXPECT_TRUE(values.contains(QStringLiteral("%1").arg(m->getNumber(), 6, 10, QLatin1Char('0'))));
    EXPECT_TRUE(values.contains(QStringLiteral("details text")));
    const QString thread = m->isMainThread()
        ? QStringLiteral("%1 (MAIN-THREAD)").arg(m->getThreadID())
        : QString::number(m->getThreadID());
    EXPECT_TRUE(values.contains(thread));
    // A second message changes nothing.
    orv::LogMessage *other = add("other");
    // A details window stays with the first message it was given; a later call leaves it as it is.
    details->setLogMessage(other, Qt::black, Qt::white);
    EXPECT_EQ(details->getLogMessage(), m);
    // Deleted here, before TearDown deletes the log window it was opened for.
    delete details;
}

TEST_F(LogWindowTest, DetailsWindowAttachments)
{
    XLogWindow *w = buildWindow(toolsNode());
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool preview;
        const char *size;
    };
    // The length is given explicitly: five letters and two control characters make the 7 bytes
    // shown. An attachment without bytes still gets its size row but no preview.
    const Case cases[] = {{"bytes", QByteArray("hello\x01\x02", 7), true, "7 bytes"},
                          {"empty", QByteArray(), false, "0 bytes"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        orv::LogMessage *m = add(QStringLiteral("with attachment"));
        m->attach(new orv::LogAttachment(orv::XMemFile(c.bytes)));
        auto *details = new orv::WindowMessage(w, Qt::WindowFlags());
        details->setLogMessage(m, Qt::black, Qt::white);
        // The part after the comma appears only with an attachment; the title in the test above
        // ends at the bracket.
        EXPECT_TRUE(
            details->title().startsWith(QStringLiteral("LogMessage [%1], #").arg(m->getNumber())));
        EXPECT_EQ(details->getView().preview != nullptr, c.preview);
        QStringList values;
        for (orv::XLineEdit *edit : details->findChildren<orv::XLineEdit *>())
            values << edit->text();
        EXPECT_TRUE(values.contains(QString::fromLatin1(c.size)));
        delete details;
    }
    orv::InterfaceMessageView view;
    // A null pointer is allowed here and gives a fixed text.
    EXPECT_EQ(view.libNameBeautiful(nullptr), QStringLiteral("location-0-?"));
}

TEST_F(LogWindowTest, AttachmentPreviewFollowsTheMimeType)
{
    struct Case
    {
        const char *mime;
        const char *previewType;
    };
    const Case cases[] = {{"image/png", "PreviewImage"},
                          {"text/plain", "PreviewAscii"},
                          {"application/octet-stream", "PreviewHex"}};
    orv::XPanel parent(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mime);
        // All three cases carry the same seven bytes, so only the MIME type can decide the
        // preview. The image preview is chosen even though the bytes are no picture.
        orv::XMemFile block(QByteArray("payload", 7));
        block.setMimeType(orv::XMimeType::fromString(QString::fromLatin1(c.mime)));
        orv::InterfaceMessageView view;
        ASSERT_NE(view.createViewMemory(&parent, block), nullptr);
        ASSERT_NE(view.preview, nullptr);
        EXPECT_EQ(view.preview->type(), QString::fromLatin1(c.previewType));
    }
}

TEST(LogWindowSettings, UnusableGeometryKeepsDefaults)
{
    struct Case
    {
        unsigned lineHeight, fontHeight, wantLine, wantFont;
    };
    // Line heights from 8 to 200 are kept, while 0, 7, 201 and the largest unsigned value fall
    // back to 18. A font height of 0 falls back to 11, and 1 is kept. The two are judged
    // separately: {7, 12} loses its line height but keeps the 12.
    const Case cases[] = {{0, 0, 18, 11},     {7, 12, 18, 12},   {8, 1, 8, 1},
                          {200, 11, 200, 11}, {201, 11, 18, 11}, {0xFFFFFFFF, 11, 18, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lineHeight);
        // A fresh node for each case, so that no value from the case before can be read.
        orv::XNode node;
        orv::XNode *line = node.getCreateNode(QStringLiteral("RendererLine"), QString(), nullptr);
        line->setUInt(QStringLiteral("lineHeight"), c.lineHeight);
        line->setUInt(QStringLiteral("fontHeight"), c.fontHeight);
        const orv::Config_XLogWindow read = orv::Config_XLogWindow::fromXNode(&node);
        EXPECT_EQ(read.lineHeight, c.wantLine);
        EXPECT_EQ(read.fontHeight, c.wantFont);
    }
}

} // namespace
