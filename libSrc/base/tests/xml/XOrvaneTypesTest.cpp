/*
 * Reads type descriptions from XML and checks what can be looked up in them: which types exist,
 * which may contain which, and what attributes and defaults they have. readDescription parses with
 * an XOrvaneTypeCreator; the same text parsed without one yields nodes that offer no description.
 * The tests use types and attributes through plain pointers, so the tree has to stay alive while
 * they do.
 */
#include <orv/XOrvaneTypes.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

using orv::XNode;

namespace {

// A has a child and attributes, B has an attribute alone, and Empty holds just an element that is
// neither Child nor Attr. Such an element is not counted in the scheme of A either.
const char *description = R"(
<Root>
  <XOrvaneTypes>
    <A icon="a.png" iconBig="A.png">
      <Child type="B" countMin="1" countMax="*"/>
      <Attr name="size" type="int" default="3"/>
      <Attr name="label"/>
      <Other/>
    </A>
    <B>
      <Attr name="u" type="userDefined" readOnly="true" enabled="false"/>
    </B>
    <Empty><Other/></Empty>
  </XOrvaneTypes>
</Root>)";

std::unique_ptr<XNode> readDescription(const QString &text)
{
    // The creator is gone when this returns, so it serves the parsing alone; the caller owns the
    // tree.
    const orv::XOrvaneTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(text, &creator));
}

} // namespace

TEST(XOrvaneTypes, ReadAndLookUp)
{
    auto root = readDescription(description);
    ASSERT_TRUE(root);
    orv::XOrvaneTypes *types = root->nodeAt(0)->getXOrvaneTypes();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->toString(), "XOrvaneTypes [3]{A,B,Empty}");
    EXPECT_TRUE(types->hasChildType("B"));
    EXPECT_EQ(types->getTheRootNode()->getType(), "A");
    EXPECT_TRUE(types->checkTypeRelation("A", "B"));
    EXPECT_FALSE(types->checkTypeRelation("B", "A"));
    EXPECT_FALSE(types->checkTypeRelation("Nope", "A"));
    EXPECT_TRUE(types->checkDescription());

    const orv::Scheme a = types->getScheme("A");
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a.getChilds().size(), 1u);
    EXPECT_EQ(a.getAttrs().size(), 2u);
    EXPECT_EQ(a.pathIconSmall(), "a.png");
    EXPECT_EQ(a.pathIconBig(), "A.png");
    EXPECT_EQ(a.getChilds()[0]->toString(), "theType 'B', countMin:1, countMax:4294967295");
    EXPECT_EQ(a.getAttrs()[0]->getParentType(), "A");
    // Empty is listed as a type but has no Child or Attr, so its scheme is as invalid as that of
    // an unknown type.
    EXPECT_FALSE(types->getScheme("Empty").isValid());
    EXPECT_FALSE(types->getScheme("Missing").isValid());
    EXPECT_EQ(orv::Scheme().pathIconSmall(), QString());

    XNode target;
    target.setString("size", "9");
    // Defaults overwrite: the 9 becomes 3. An attribute without a default is still created, with
    // an empty value.
    a.defaultiesToNode(&target);
    EXPECT_EQ(target.getString("size", ""), "3");
    EXPECT_TRUE(target.hasAttribute("label"));
    EXPECT_EQ(target.getString("label", "x"), "");
    a.defaultiesToNode(nullptr);
    orv::Scheme().defaultiesToNode(&target);

    // The Scheme is a temporary that ends with this statement; the Attr is used after it and has
    // to live on in the tree held by root.
    const orv::Attr *u = types->getScheme("B").getAttrs()[0];
    EXPECT_TRUE(u->isUserDefined());
    EXPECT_TRUE(u->isReadOnly());
    EXPECT_FALSE(u->isEnabled());
    EXPECT_FALSE(u->hasDefault());
}

TEST(XOrvaneTypes, Counts)
{
    struct Row
    {
        const char *text; // nullptr: attribute missing
        unsigned int expected;
    };
    // "*" and "n" mean unlimited, the largest 32-bit value. Text that is no number, empty text and
    // a missing attribute give 0, for the minimum as for the maximum.
    const Row rows[] = {{"*", 4294967295u}, {"n", 4294967295u}, {"3", 3}, {"x", 0}, {"", 0},
                        {nullptr, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text ? row.text : "missing");
        orv::Child c;
        if (row.text) {
            c.setString("countMax", row.text);
            c.setString("countMin", row.text);
        }
        EXPECT_EQ(c.countMax(), row.expected);
        EXPECT_EQ(c.countMin(), row.expected);
    }
}

TEST(XOrvaneTypes, Checks)
{
    auto root = readDescription(
        "<XOrvaneTypes><A><Child type=\"Z\"/><Attr name=\"n\"/></A></XOrvaneTypes>");
    ASSERT_TRUE(root);
    auto *types = root->getXOrvaneTypes();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types, root.get());
    // Z is named as a child but not described as a type, which fails the check.
    EXPECT_FALSE(types->checkDescription());
    // The attribute n has no type of its own and counts as "string".
    EXPECT_TRUE(types->checkTypes(QSet<QString> {"string"}));
    EXPECT_FALSE(types->checkTypes(QSet<QString> {"int"}));
    EXPECT_TRUE(types->checkTypes([](const QString &t) { return t == "string"; }));

    auto noType = readDescription("<XOrvaneTypes><A><Child/></A></XOrvaneTypes>");
    // The cast relies on the creator having made the root element an XOrvaneTypes.
    EXPECT_FALSE(static_cast<orv::XOrvaneTypes *>(noType.get())->checkDescription());

    auto empty = readDescription("<XOrvaneTypes/>");
    EXPECT_EQ(static_cast<orv::XOrvaneTypes *>(empty.get())->getTheRootNode(), nullptr);
    EXPECT_TRUE(static_cast<orv::XOrvaneTypes *>(empty.get())->checkDescription());
}

TEST(XOrvaneTypes, WrongCreatorOrMissingDescription)
{
    std::unique_ptr<XNode> plain(XNode::parseString(description, nullptr));
    ASSERT_TRUE(plain);
    // The elements have the right names, but the name alone is not enough: without the creator the
    // result is null.
    EXPECT_EQ(plain->getXOrvaneTypes(), nullptr);
    std::unique_ptr<XNode> plainRoot(XNode::parseString("<XOrvaneTypes/>", nullptr));
    EXPECT_EQ(plainRoot->getXOrvaneTypes(), nullptr);
    XNode lone;
    EXPECT_EQ(lone.getXOrvaneTypes(), nullptr);

    orv::Scheme s;
    EXPECT_FALSE(s.fromNode(nullptr));
    EXPECT_FALSE(s.isValid());
}

TEST(XOrvaneTypes, AttrSetters)
{
    orv::Attr a;
    a.setDefault("d");
    a.setCombo("0,a,b");
    a.setLabel("L");
    a.setMin("1");
    a.setMax("9");
    a.setToolTip("tip");
    a.setReadOnly(true);
    a.setName("key");
    EXPECT_EQ(a.getName(), "key");
    EXPECT_EQ(a.getDefault(), "d");
    EXPECT_EQ(a.getCombo(), "0,a,b");
    EXPECT_EQ(a.getString("label", ""), "L");
    EXPECT_EQ(a.getMin(), "1");
    EXPECT_EQ(a.getMax(), "9");
    EXPECT_EQ(a.toolTip(), "tip");
    EXPECT_TRUE(a.hasCombo() && a.hasMin() && a.hasMax() && a.hasDefault());
    EXPECT_EQ(a.getString("readOnly", ""), "true");
    // Never set here: a missing flag counts as enabled.
    EXPECT_TRUE(a.isEnabled());
}
