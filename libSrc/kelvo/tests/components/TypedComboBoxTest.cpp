/*
 * Checks how a combo box of unsigned values maps between items, shown text and the current value.
 * Items are added in a chain, then selected by value rather than by index, while two lists record
 * the value and the item told.
 */
#include "QtPrinters.h"

#include <orv/XTypedComboBox.h>

#include <gtest/gtest.h>

#include <vector>

using Combo = orv::XTypedComboBox<unsigned>;

TEST(XTypedComboBox, EmptyTextShowsTheValue)
{
    Combo c;
    c.add_item(7, QString())->add_item(3, QStringLiteral("three"));
    EXPECT_EQ(c.itemText(0), QStringLiteral("7"));
    EXPECT_EQ(c.itemText(1), QStringLiteral("three"));
    EXPECT_EQ(c.itemData(1).toInt(), 3);
    // The first item added to an empty box becomes current without a select.
    EXPECT_EQ(c.selected(), 7u);
}

TEST(XTypedComboBox, SelectAndSelectedAgree)
{
    Combo c;
    std::vector<unsigned> heard;
    std::vector<QString> texts;
    c.listenerValue += [&](unsigned v) {
        heard.push_back(v);
    };
    c.listenerItem += [&](orv::XOrvaneItem<unsigned> item) {
        texts.push_back(item.text);
    };
    c.add_item(1, QStringLiteral("<="))->add_item(5, QStringLiteral("year"));
    // Adding the first item can already fire the lists, so they are emptied to count select alone.
    heard.clear();
    texts.clear();

    EXPECT_TRUE(c.select(5));
    EXPECT_EQ(c.selected(), 5u);
    EXPECT_EQ(heard, std::vector<unsigned> {5});
    EXPECT_EQ(texts, std::vector<QString> {QStringLiteral("year")});

    EXPECT_FALSE(c.select(9)) << "a value no item has";
    EXPECT_EQ(c.selected(), 5u) << "the current item stays";
    EXPECT_EQ(heard.size(), 1u);
}

TEST(XTypedComboBox, EmptyChoiceGivesZero)
{
    Combo c;
    EXPECT_EQ(c.selected(), 0u);
}
