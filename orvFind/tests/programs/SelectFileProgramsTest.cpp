/*
 * Cancels the dialogs of two file-dialog programs and checks the label text and the node that the
 * custom dialog leaves in the kernel. The clicking happens inside one timer call during exec:
 * click() returns when its dialog has closed, so the buttons are handled one after another and the
 * window is closed at the end. The kernel is shared, so nodes can outlast a run and the node test
 * removes an old one first.
 */
#include "TestDir.h"

#include <orv/KernelGUI.h>
#include <orv/TestContext.h>
#include <orv/XNode.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

QWidget *shownWindow(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    }
    return nullptr;
}

// Returns the first descendant of type W whose text matches exactly, or null; W needs a text()
// method.
template<typename W>
W *childWithText(QWidget *parent, const QString &text)
{
    for (W *w : parent->findChildren<W *>()) {
        if (w->text() == text)
            return w;
    }
    return nullptr;
}

// Runs a registered file-dialog program and clicks its buttons in turn; each dialog is cancelled
// as soon as it is the active modal widget. The window's label after each dialog, in order.
std::vector<QString> cancelEachDialog(const QString &program, const QStringList &captions,
                                      int *code)
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.setCommand(program);
    std::vector<QString> texts;
    // Runs once exec's event loop has started. The locals captured by reference stay valid,
    // because exec returns before this function does.
    QTimer::singleShot(0, [&] {
        QWidget *window = shownWindow(program);
        if (!window) {
            ADD_FAILURE() << "no window " << program.toStdString();
            return;
        }
        // Looked up once, by the text it has before the first click; afterwards that text is
        // replaced and the search would miss it.
        QLabel *label = childWithText<QLabel>(window, QStringLiteral("file"));
        for (const QString &caption : captions) {
            QAbstractButton *button = childWithText<QAbstractButton>(window, caption);
            if (!button || !label) {
                ADD_FAILURE() << "no button or label for " << caption.toStdString();
                break;
            }
            // Armed before the click, because click() does not return while the dialog is open.
            // The shot fires once, so the dialog must be the active modal widget within 300 ms.
            QTimer::singleShot(300, [] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            button->click();
            texts.push_back(label->text());
        }
        window->close();
    });
    *code = orv::TestContextAdder::getTestContext(program).exec(kernel);
    return texts;
}

TEST(SelectFilePrograms, EveryCancelledDialogShowsCancelledSelection)
{
    const struct
    {
        QString program;
        QStringList captions;
    } cases[] = {
        {QStringLiteral("dia.selFile"),
         {QStringLiteral("&1 open file"), QStringLiteral("&2 open file"),
          QStringLiteral("&3 open file")}},
        {QStringLiteral("dialogs.selectFile.pluginTest"),
         {QStringLiteral("open file (standard)"), QStringLiteral("open file (CUSTOM)")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        int code = -1;
        const std::vector<QString> texts = cancelEachDialog(c.program, c.captions, &code);
        EXPECT_EQ(code, 0);
        // One text is expected per caption, three and then two, so a missing button also fails by
        // giving a shorter list.
        EXPECT_EQ(
            texts,
            std::vector<QString>(size_t(c.captions.size()), QStringLiteral("CANCELLED SELECTION")));
    }
}

// The custom dialog's node gets its start folder from ORVPATH only when it is created.
TEST(SelectFilePrograms, PluginDialogNodeTakesOrvPathOnlyWhenNew)
{
    const QString program = QStringLiteral("dialogs.selectFile.pluginTest");
    const QStringList custom {QStringLiteral("open file (CUSTOM)")};
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.setCommand(program);
    orv::XNode *testNode = kernel.getCreateNodeTest(QString());
    // A node left by an earlier run would keep its path, so it is removed before the first check.
    if (orv::XNode *old = testNode->query(QStringLiteral("DiaSelectFile-xyz")))
        testNode->removeNode(old, true);
    const QString key = QStringLiteral("path");

    unsetenv("ORVPATH");
    int code = -1;
    cancelEachDialog(program, custom, &code);
    orv::XNode *node = testNode->query(QStringLiteral("DiaSelectFile-xyz"));
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->hasKey(key));
    testNode->removeNode(node, true);

    orvtest::TestDir dir;
    setenv("ORVPATH", dir.path().toLocal8Bit().constData(), 1);
    cancelEachDialog(program, custom, &code);
    node = testNode->query(QStringLiteral("DiaSelectFile-xyz"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getString(key, QString()), dir.path() + QStringLiteral("/source/orv/data/"));

    // ORVPATH is still set here, so a run that filled in the path again would overwrite /kept.
    node->setString(key, QStringLiteral("/kept"));
    cancelEachDialog(program, custom, &code);
    EXPECT_EQ(testNode->query(QStringLiteral("DiaSelectFile-xyz"))->getString(key, QString()),
              QStringLiteral("/kept"));
    unsetenv("ORVPATH");
}

} // namespace
