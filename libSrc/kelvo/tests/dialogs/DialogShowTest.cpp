// The dialogs as a user sees them: each drawn into a picture that is not one flat colour, with
// the title or button text a user reads.
#include <orv/CommandLine.h>
#include <orv/DiaAbout.h>
#include <orv/DiaOrvEnv.h>
#include <orv/DiaOrvState.h>
#include <orv/DiaStartProcess.h>
#include <orv/DiaXmlShowSimple.h>
#include <orv/Kernel.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XTypeDialog.h>

#include "ImageColours.h"
#include "LogRecorder.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A hidden button does not count, so this can be true only while the dialog is shown; expectDrawn
// calls it between show and hide.
bool hasButton(const QWidget &w, const QString &text)
{
    for (const orv::XButton *b : w.findChildren<orv::XButton *>())
        if (b->text() == text && b->isVisible())
            return true;
    return false;
}

void expectDrawn(QWidget &dialog, const QString &buttonText)
{
    // Asked for before showing, so that the picture does not depend on the dialog's own size hint.
    dialog.resize(600, 400);
    dialog.show();
    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    // A blank dialog has one colour; asking for three demands more than a background with one
    // plain shape on it.
    EXPECT_GE(orvtest::colours(picture), 3) << "not blank";
    EXPECT_TRUE(hasButton(dialog, buttonText));
    dialog.hide();
}

TEST(DialogShow, StateReport)
{
    orv::StartTestParameter p;
    p.program = QStringLiteral("/opt/prog");
    p.command = QStringLiteral("app");
    orv::DiaOrvState dialog;
    // The message and the error make the optional lists appear, so these are drawn as well.
    dialog.setInfos(p, {QStringLiteral("a line")}, {QStringLiteral("an error")}, 3);
    expectDrawn(dialog, QStringLiteral("Copy"));
}

TEST(DialogShow, StartProcess)
{
    orv::CommandLine cmd;
    cmd.setProgram(QStringLiteral("/bin/prog"));
    cmd.setString(QStringLiteral("a"), QStringLiteral("1"));
    orv::DiaStartProcess dialog;
    dialog.setupGui(cmd);
    expectDrawn(dialog, QStringLiteral("Start new Process"));
}

TEST(DialogShow, TypedNode)
{
    orvtest::LogCapture log;
    // Handed to the parser below and declared before the tree, so it is destroyed after it.
    const orv::XOrvaneTypeCreator creator;
    std::unique_ptr<orv::XNode> root(orv::XNode::parseString(
        QStringLiteral("<XOrvaneTypes><T><Attr name=\"w\" type=\"int\"/><Attr name=\"c\" "
                       "type=\"QColor\" default=\"#ff0000\"/></T></XOrvaneTypes>"),
        &creator));
    ASSERT_TRUE(root);
    orv::XNode data;
    // The data node is empty, so neither field has a stored value to show. The two flags ask for
    // Accept and Cancel beside OK.
    orv::XTypeDialog dialog(root->children().at(0), &data, true, true);
    dialog.setWindowTitle(QStringLiteral("Attributes"));
    expectDrawn(dialog, QStringLiteral("Accept"));
    log.stop();
}

TEST(DialogShow, AboutBox)
{
    // The OK button exists only if the flag is true while the box is built, and the check below
    // looks for it.
    orv::DiaAbout::atomicFlagCloseButton.store(true);
    orv::DiaAbout box(nullptr, QStringLiteral("Riziz"));
    orv::DiaAbout::atomicFlagCloseButton.store(false);
    box.setWindowTitle(QStringLiteral("About"));
    box.browser()->setResourceHTML(QStringLiteral(":res/html/about.html"), true);
    expectDrawn(box, QStringLiteral("OK"));
}

TEST(DialogShow, Environment)
{
    orv::DiaOrvEnv dialog(nullptr);
    // The table shows the variables of the test process, so the picture differs between machines
    // and only its colours are counted.
    expectDrawn(dialog, QStringLiteral("OK"));
}

TEST(DialogShow, XmlViewer)
{
    orv::XNode root;
    root.setType(QStringLiteral("Root"));
    root.createNode(QStringLiteral("Child"), QString(), nullptr);
    orv::DiaXmlShowSimple dialog;
    dialog.setShowNode(&root);
    // The ampersand is part of the text as Qt stores it; it marks the shortcut key and is not
    // drawn as a character.
    expectDrawn(dialog, QStringLiteral("&close"));
}

} // namespace
