/*
 * Builds whole editor panels from XML descriptions and checks how they are labelled, filled,
 * parsed and laid out. A description string is parsed into a node tree, fromXML turns its children
 * into editors and separators, and data nodes then supply values by attribute name. The
 * description and the panel are separate: a panel can be updated from the same description with
 * new data, and hooks let a program extend single editors. The last tests cover the scrolling
 * container and enumerations stored in nodes.
 */
#include <orv/AbstractEditor.h>
#include <orv/BaseEnum.h>
#include <orv/EditorBool.h>
#include <orv/TypeEditor.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XScrollEditorPanel.h>
#include <orv/XTools.h>
#include <orv/XTypeInfo.h>

#include "LogRecorder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A description parsed as a file gives it: the first type of the catalogue.
struct Description
{
    // The second argument supplies attributes for the T element around the editors, such as
    // autoLabel, not for the outermost element.
    explicit Description(const QString &attrs, const QString &rootAttributes = QString())
    {
        // The two-argument form of arg replaces both markers in one pass, so a percent sign inside
        // the inserted text is not taken for a marker.
        const QString text =
            QStringLiteral("<XOrvaneTypes><T %1>%2</T></XOrvaneTypes>").arg(rootAttributes, attrs);
        root.reset(orv::XNode::parseString(text, &creator));
    }
    // The node belongs to root, so it must not be used after this object is gone. Null means that
    // the text did not parse.
    const orv::XNode *type() const { return root ? root->children().at(0) : nullptr; }

    // Declared before root, so it is destroyed after the tree it helped to build.
    orv::XOrvaneTypeCreator creator;
    std::unique_ptr<orv::XNode> root;
};

// Null when the editor begins with another widget, which is how the tests recognise an editor
// without a label.
orv::XLabel *firstLabel(orv::AbstractEditor *editor)
{
    return qobject_cast<orv::XLabel *>(editor->widgetAt(0));
}

// Covers the three outcomes of fromXML for labels: made by default from name and type, left out
// when the description switches them off, and nothing built at all for a null description.
TEST(XPanelTypeEditors, LabelsAutomaticOrNone)
{
    orvtest::LogCapture log;
    const Description automatic(QStringLiteral("<Attr name=\"count\" type=\"uint\"/>"));
    orv::XPanelTypeEditors withLabel(true);
    withLabel.fromXML(automatic.type(), nullptr);
    ASSERT_EQ(withLabel.getEditors().size(), 1u);
    ASSERT_TRUE(firstLabel(withLabel.getEditors()[0]));
    EXPECT_EQ(firstLabel(withLabel.getEditors()[0])->text(), "count (uint)");
    EXPECT_TRUE(withLabel.isFlagAutoLabel());

    const Description none(QStringLiteral("<Attr name=\"count\" type=\"uint\"/>"),
                           QStringLiteral("autoLabel=\"false\""));
    orv::XPanelTypeEditors withoutLabel(true);
    withoutLabel.fromXML(none.type(), nullptr);
    ASSERT_EQ(withoutLabel.getEditors().size(), 1u);
    // Without a label, the widget at position 0 is part of the editor itself.
    EXPECT_FALSE(firstLabel(withoutLabel.getEditors()[0]));

    orv::XPanelTypeEditors nothing(true);
    // A null description is logged and leaves the panel empty; the null data node in the earlier
    // calls is allowed and is not reported in this list.
    nothing.fromXML(nullptr, nullptr);
    EXPECT_EQ(nothing.countChildren(), 0);
    const std::vector<std::string> lines = log.stop("XPanelTypeEditors");
    EXPECT_EQ(lines,
              std::vector<std::string>({"XPanelTypeEditors::fromXML, nDescription == nullptr"}));
}

// Labels in a panel share one width so that the input fields line up. The test compares that width
// with a measurement of the same three texts.
TEST(XPanelTypeEditors, LabelsGetTheLongestWidthRightAligned)
{
    const QString attrs =
        QStringLiteral("<Attr name=\"a\" type=\"int\" label=\"A\"/>"
                       "<Attr name=\"b\" type=\"int\" label=\"Medium\"/>"
                       "<Attr name=\"c\" type=\"int\" label=\"A much longer one\"/>");
    // Without addDist the extra distance is 10; the attribute can bring it down to 0.
    for (const auto &[extra, dist] :
         std::vector<std::pair<QString, unsigned>> {{QString(), 10u}, {"addDist=\"0\"", 0u}}) {
        SCOPED_TRACE(dist);
        const Description d(attrs, extra);
        orv::XPanelTypeEditors panel(true);
        panel.fromXML(d.type(), nullptr);
        // Measured at run time because the width depends on the font, so no pixel number can be
        // written down here.
        const unsigned longest = orv::XTools::getLongestXLabel(
            {QStringLiteral("A"), QStringLiteral("Medium"), QStringLiteral("A much longer one")});
        ASSERT_EQ(panel.getEditors().size(), 3u);
        for (orv::AbstractEditor *editor : panel.getEditors()) {
            orv::XLabel *label = firstLabel(editor);
            ASSERT_TRUE(label);
            // With a longest label of 100 pixels, for instance, all three labels would be 110 wide
            // by default and 100 with addDist 0.
            EXPECT_EQ(label->minimumWidth(), int(longest + dist));
            // AlignRight is 2 and AlignVCenter is 128, together 130.
            EXPECT_EQ(int(label->alignment()), 130);
            EXPECT_EQ(editor->getMargins(), QMargins(0, 0, 0, 0));
        }
    }
}

TEST(XPanelTypeEditors, InsertedLabelsShowReadableTypes)
{
    orv::XPanelTypeEditors panel(true);
    panel.setFlagAutoLabel(false);
    const Description d(QStringLiteral("<Attr name=\"a\" type=\"arrayUInt\"/>"
                                       "<Attr name=\"b\" type=\"bool\" label=\"B\"/>"),
                        QStringLiteral("autoLabel=\"false\""));
    // Neither editor gets an automatic label here, so only the second one, with its explicit
    // label, starts out with one.
    panel.fromXML(d.type(), nullptr);
    // Afterwards the unlabelled editor has a label with its readable type, while the existing "B"
    // is kept.
    panel.adjustLabels(0, true);
    ASSERT_EQ(panel.getEditors().size(), 2u);
    EXPECT_EQ(firstLabel(panel.getEditors()[0])->text(), "GuiArray<unsigned int>");
    EXPECT_EQ(firstLabel(panel.getEditors()[1])->text(), "B");
}

// Shows which source wins: a value in the data node replaces the default of the description, and a
// missing one leaves things as they are.
TEST(XPanelTypeEditors, FilledFromDataAndRefilled)
{
    const Description d(QStringLiteral("<Attr name=\"w\" type=\"int\" default=\"3\"/>"
                                       "<Attr name=\"h\" type=\"int\" default=\"4\"/>"));
    orv::XNode data;
    data.setString(QStringLiteral("w"), QStringLiteral("30"));
    orv::XPanelTypeEditors panel(true);
    // The data holds only "w", so that editor shows 30 instead of its default 3, while "h" falls
    // back to its default 4.
    panel.fromXML(d.type(), &data);
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("w"))->valueCurrentAsString(), "30");
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("h"))->valueCurrentAsString(), "4");
    EXPECT_FALSE(panel.hasEditorByName(QStringLiteral("x")));

    orv::XNode next;
    next.setString(QStringLiteral("h"), QStringLiteral("40"));
    // An update goes to the editors already there. "w" is missing from the new data and keeps 30;
    // it does not return to its default 3.
    panel.updateContents(d.type(), &next);
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("w"))->valueCurrentAsString(), "30");
    EXPECT_EQ(panel.getEditorByName(QStringLiteral("h"))->valueCurrentAsString(), "40");
    EXPECT_EQ(panel.getEditors().size(), 2u);

    orvtest::LogCapture log;
    // Either argument missing makes the call log and return, without touching the editors.
    panel.updateContents(nullptr, &next);
    panel.updateContents(d.type(), nullptr);
    // A second fill refuses the names it holds already.
    panel.fromXML(d.type(), nullptr);
    EXPECT_EQ(panel.getEditors().size(), 2u);
    const std::vector<std::string> lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(
        lines, "XPanelTypeEditors::updateContents, nDescription == nullptr"));
    EXPECT_TRUE(orvtest::anyLineContains(
        lines, "XPanelTypeEditors::updateContents, nodeSelected == nullptr"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "name 'w' already exist"));
}

// Shows that parseAll works in order and gives up at the first failure, so a failed call can leave
// some editors updated and others not.
TEST(XPanelTypeEditors, ParseAllStopsAtTheFirstBadField)
{
    orvtest::LogCapture log;
    const Description d(QStringLiteral("<Attr name=\"a\" type=\"int\"/>"
                                       "<Separator/>"
                                       "<Attr name=\"b\" type=\"int\"/>"
                                       "<Attr name=\"c\" type=\"int\"/>"));
    orv::XPanelTypeEditors panel(true);
    panel.fromXML(d.type(), nullptr);
    // A copy of the pointers only; the panel still owns the editors. Separators are not among
    // them, which is why there are three editors but four children.
    const std::vector<orv::AbstractEditor *> editors = panel.getEditors();
    ASSERT_EQ(editors.size(), 3u);
    EXPECT_EQ(panel.countChildren(), 4) << "the separator line stands between";
    // Setting the text does not change the value of the editor yet; that happens when the field is
    // parsed.
    editors[0]->getLineEditor()->setText(QStringLiteral("1"));
    editors[1]->getLineEditor()->setText(QStringLiteral("x"));
    editors[2]->getLineEditor()->setText(QStringLiteral("3"));
    // The first field has taken its 1 by now and is not rolled back, the second fails, and the
    // third keeps 0 although its text says 3.
    EXPECT_FALSE(panel.parseAll());
    EXPECT_EQ(editors[0]->valueCurrentAsString(), "1");
    EXPECT_EQ(editors[2]->valueCurrentAsString(), "0") << "the third is not parsed";
    EXPECT_TRUE(editors[1]->styleSheet().contains(QLatin1String("background-color:#ff0000")));
    EXPECT_FALSE(editors[2]->styleSheet().contains(QLatin1String("#ff0000")));
    const std::vector<std::string> lines = log.stop();
    // The field number is the zero-based position in the editor, so a single-field editor
    // reports...
    EXPECT_TRUE(orvtest::anyLineContains(lines, "'b': PARSE PROBLEM, field:1"));

    orv::XPanelTypeEditors empty(true);
    // With no field that could fail, an empty panel counts as parsed.
    EXPECT_TRUE(empty.parseAll());
}

TEST(XPanelTypeEditors, SeparatorDefaultsAndHooks)
{
    // Five elements give four children: the element called Other is skipped.
    const Description d(
        QStringLiteral("<Separator/>"
                       "<Separator color=\"red\" width=\"3\" flagVertical=\"true\"/>"
                       "<Attr name=\"x\" type=\"int\" ext=\"1\"/>"
                       "<Attr name=\"y\" type=\"int\"/>"
                       "<Other name=\"z\"/>"));
    orv::XPanelTypeEditors panel(true);
    QStringList extended;
    // Records which editor the hook gets along with which attribute, to prove that the two belong
    // together.
    panel.functionEditorExtension = [&](orv::AbstractEditor *editor, const orv::Attr *attr) {
        extended << editor->objectName() + QLatin1Char('=') + attr->getName();
    };
    panel.fromXML(d.type(), nullptr);
    ASSERT_EQ(panel.countChildren(), 4);
    QWidget *line = panel.widgetAt(0);
    // A separator without attributes is a horizontal line one pixel high in the default colour.
    EXPECT_EQ(line->maximumHeight(), 1);
    EXPECT_TRUE(line->styleSheet().contains(QLatin1String("background-color:#008000")));
    QWidget *vertical = panel.widgetAt(1);
    // For a vertical line the width attribute limits the horizontal extent, and the colour name
    // "red" is turned into its hex form.
    EXPECT_EQ(vertical->maximumWidth(), 3);
    EXPECT_TRUE(vertical->styleSheet().contains(QLatin1String("background-color:#ff0000")));
    // Only the attribute carrying ext reaches the hook; "y" lacks it and is left out.
    EXPECT_EQ(extended, QStringList({"x=x"}));
}

// Panels made by a host panel become its children, with the requested direction and margins, and
// pass their own settings on to the editors they make.
TEST(XPanelTypeEditors, FactoriesOfThePanel)
{
    orv::XPanel host(true);
    orv::XPanelTypeEditors *kept = host.createPanelTypeEditorsVert(orv::XPanel::QMARGINS_INVALID);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isVertical());
    EXPECT_EQ(kept->parent(), &host);
    orv::XPanelTypeEditors *row = host.createPanelTypeEditorsHorz(QMargins(1, 2, 3, 4));
    EXPECT_TRUE(row->isHorizontal());
    EXPECT_EQ(row->getMargins(), QMargins(1, 2, 3, 4));
    EXPECT_EQ(host.countChildren(), 2);

    // Has to come before the editor is made, since the editor takes the flag over at creation.
    row->setFlagFocusNextChild(false);
    orv::AbstractEditor *editor = row->createEditorBool(true);
    EXPECT_FALSE(editor->isFlagFocusNextChild());
    EXPECT_EQ(editor->valueCurrentAsString(), "true");
}

// Checks that the inner panel grows with its editors, as the scroll area relies on its size to
// know what there is to scroll.
TEST(XScrollEditorPanel, ThePanelTakesTheSizeOfItsEditors)
{
    orv::XScrollEditorPanel scroll;
    orv::XPanelTypeEditors *panel = scroll.getPanelEditor();
    ASSERT_TRUE(panel);
    EXPECT_EQ(scroll.widget(), panel);
    EXPECT_TRUE(panel->isVertical());
    // Called while the panel is still empty, so it has to cope with having no last widget.
    scroll.ensureLastWidgetIsVisible();
    for (int i = 0; i < 3; ++i)
        panel->createEditorBool(false);
    // Compared with the computed size of the contents and not with a number, because editor
    // heights depend on style and font.
    EXPECT_EQ(panel->minimumSize(), panel->sizeOfVerticalContents());
    scroll.adaptWidth(200);
    // Minimum and maximum are equal, which fixes the width at 200.
    EXPECT_EQ(panel->minimumWidth(), 200);
    EXPECT_EQ(panel->maximumWidth(), 200);
    scroll.ensureLastWidgetIsVisible();
}

// A three-valued enumeration over 2..4.
struct Level : orv::BaseEnum
{
    // Also serves as the type of the child node under which the value is stored.
    QString enumName() const override { return QStringLiteral("Level"); }
    int getValue() const override { return value; }
    // The lower bound is above 0 on purpose, so a value of 0 read from a new node lies outside the
    // range.
    int getMin() const override { return 2; }
    int getMax() const override { return 4; }
    int getDefault() const override { return 2; }
    void setValue(int v) override { value = v; }
    QString valueToString(int v) const override { return QStringLiteral("L%1").arg(v); }
    // Starts inside the range but away from both ends, so a clamped result cannot be mistaken for
    // the untouched start value.
    int value = 3;
};

// Takes an enumeration through a node and back: reading clamps into the range, writing reuses the
// child, and listing walks the whole range.
TEST(BaseEnum, StoredClampedAndListed)
{
    orv::XNode parent;
    Level level;
    level.fromXNode(&parent);
    EXPECT_EQ(level.value, 2) << "a missing child is made and 0 clamped into the range";
    ASSERT_EQ(parent.children().size(), 1u);
    EXPECT_EQ(parent.children()[0]->getType(), "Level");

    // 99 is above the maximum, so reading it must give 4.
    parent.children()[0]->setInt(QStringLiteral("value"), 99);
    level.fromXNode(&parent);
    EXPECT_EQ(level.value, 4);
    level.value = 3;
    // Writes into the existing child; a second one would raise the count checked below.
    level.toXNode(&parent);
    EXPECT_EQ(parent.children()[0]->getInt(QStringLiteral("value"), 0), 3);
    EXPECT_EQ(parent.children().size(), 1u);

    QStringList texts;
    // Both bounds are included, so the range 2 to 4 gives three texts in rising order.
    level.iterateStrings([&](const QString &t) { texts << t; });
    EXPECT_EQ(texts, QStringList({"L2", "L3", "L4"}));
}

} // namespace
