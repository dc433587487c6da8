/*
 * Checks a dialog whose fields are generated from an XML description and filled from a data node.
 * The fixture owns both, and the dialog works on pointers to them. Edits stay in the dialog's
 * editors until contentsToNode or the Accept button carries them into the node, while OK only
 * closes the dialog, and only if the fields can be parsed.
 */
#include <orv/AbstractEditor.h>
#include <orv/XButton.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XTypeDialog.h>

#include "LogRecorder.h"

#include "DialogFinders.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A description of the attributes w (int), name (string) and u (program-defined).
struct Fixture
{
    Fixture()
    {
        const QString text = QStringLiteral(
            "<XOrvaneTypes><T><Attr name=\"w\" type=\"int\" default=\"1\"/>"
            "<Attr name=\"title\" type=\"string\"/><Attr name=\"u\" type=\"userDefined\"/>"
            "</T></XOrvaneTypes>");
        root.reset(orv::XNode::parseString(text, &creator));
        // Differs from the default of 1 in the description, so a 5 in the editor shows that the
        // data wins over the default. Nothing is stored for u.
        data.setString(QStringLiteral("w"), QStringLiteral("5"));
        data.setString(QStringLiteral("title"), QStringLiteral("hello"));
    }
    // The T element, first child of the root, describes the fields. It belongs to the root, so the
    // pointer is good only as long as the fixture lives.
    orv::XNode *description() { return root->children().at(0); }

    // Declared before root, so it is destroyed after the tree that was parsed with it.
    orv::XOrvaneTypeCreator creator;
    std::unique_ptr<orv::XNode> root;
    orv::XNode data;
};

TEST(XTypeDialog, ButtonsAsAsked)
{
    Fixture f;
    orv::XTypeDialog plain(f.description(), &f.data, false, false);
    EXPECT_EQ(orvtest::buttonTexts(plain), QStringList({"OK"}));
    // The first flag alone is enough for the Accept button, which the tests below use with true
    // and false.
    orv::XTypeDialog full(f.description(), &f.data, true, true);
    EXPECT_EQ(orvtest::buttonTexts(full), QStringList({"OK", "Accept", "Cancel"}));
    EXPECT_EQ(full.orvType(), "XTypeDialog");
}

TEST(XTypeDialog, FilledFromDataOkWritesNothing)
{
    orvtest::LogCapture log;
    Fixture f;
    orv::XTypeDialog dialog(f.description(), &f.data, true, true);
    orv::XPanelTypeEditors *panel = dialog.getPanelEditors();
    ASSERT_EQ(panel->getEditors().size(), 3u);
    orv::AbstractEditor *w = panel->getEditorByName(QStringLiteral("w"));
    EXPECT_EQ(w->valueCurrentAsString(), "5");
    // Changes the editor only. The node still holds 5 after OK and gets the 6 from the explicit
    // contentsToNode.
    w->getLineEditor()->setText(QStringLiteral("6"));
    orvtest::button(dialog, QStringLiteral("OK"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.data.getString(QStringLiteral("w"), QString()), "5") << "OK writes nothing";
    dialog.contentsToNode(&f.data, false);
    EXPECT_EQ(f.data.getString(QStringLiteral("w"), QString()), "6");
    log.stop();
}

TEST(XTypeDialog, ABadFieldKeepsTheDialogOpenAndWritesNothing)
{
    orvtest::LogCapture log;
    Fixture f;
    orv::XTypeDialog dialog(f.description(), &f.data, true, false);
    dialog.getPanelEditors()
        ->getEditorByName(QStringLiteral("w"))
        ->getLineEditor()
        ->setText(QStringLiteral("x"));
    // QDialog uses 0 for rejected and 1 for accepted, so -1 is a mark that neither would leave
    // behind. If it is still there after the click, OK did not end the dialog.
    dialog.setResult(-1);
    orvtest::button(dialog, QStringLiteral("OK"))->click();
    EXPECT_EQ(dialog.result(), -1);
    // "x" is no integer, so Accept must not write either and the node keeps its 5.
    orvtest::button(dialog, QStringLiteral("Accept"))->click();
    EXPECT_EQ(f.data.getString(QStringLiteral("w"), QString()), "5");
    EXPECT_FALSE(dialog.checkParse());
    const std::vector<std::string> lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(lines, "'w': PARSE PROBLEM"));
}

TEST(XTypeDialog, AcceptWritesAndCreatesMissing)
{
    orvtest::LogCapture log;
    Fixture f;
    orv::XNode sparse;
    sparse.setString(QStringLiteral("w"), QStringLiteral("2"));
    orv::XTypeDialog dialog(f.description(), &sparse, true, false);
    // With false, an attribute that the node lacks is logged and left out, whereas the Accept
    // button further down creates it.
    dialog.contentsToNode(&sparse, false);
    EXPECT_FALSE(sparse.hasAttribute(QStringLiteral("title")));
    const std::vector<std::string> lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(
        lines, "XTypeDialog::contentsToNode, field 'title' does not exist within:"));

    orvtest::button(dialog, QStringLiteral("Accept"))->click();
    EXPECT_TRUE(sparse.hasAttribute(QStringLiteral("title")));
    EXPECT_EQ(sparse.getString(QStringLiteral("w"), QString()), "2");
}

TEST(XTypeDialog, UserDefinedEditorsByName)
{
    Fixture f;
    orv::XTypeDialog dialog(f.description(), &f.data, false, false);
    EXPECT_TRUE(dialog.getUserDefinedEditor(QStringLiteral("u")));
    // The attribute title exists but is a plain string, so it gives null just like an unknown
    // name.
    EXPECT_FALSE(dialog.getUserDefinedEditor(QStringLiteral("title")));
    EXPECT_FALSE(dialog.getUserDefinedEditor(QStringLiteral("none")));
}

} // namespace
