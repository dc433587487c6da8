/*
 * Checks how a NameAble stores, compares and copies its name, and that orvType follows the
 * object's real type.
 */
#include <orv/NameAble.h>

#include <gtest/gtest.h>

namespace {

class Named : public orv::NameAble
{
public:
    using NameAble::NameAble;
    QString orvType() override { return QStringLiteral("Named"); }
};

} // namespace

TEST(NameAble, NamesAndTypes)
{
    // A typed null pointer passes a const char * and leaves the object without a name.
    const char *nullName = nullptr;
    const orv::NameAble none(nullName);
    EXPECT_FALSE(none.hasName());

    orv::NameAble n("name");
    EXPECT_TRUE(n.hasName());
    EXPECT_TRUE(n.isName(QStringLiteral("name")));
    EXPECT_FALSE(n.isName(QStringLiteral("Name"))); // case-sensitive
    EXPECT_EQ(n.toString().toStdString(), "name");
    EXPECT_EQ(n.orvType().toStdString(), "NameAble");

    // Six UTF-8 bytes decode to three characters.
    orv::NameAble utf8("\xd0\x98\xd0\xbc\xd1\x8f");
    EXPECT_EQ(utf8.getName().size(), 3);

    Named derived(QStringLiteral("d"));
    orv::NameAble &base = derived;
    EXPECT_EQ(base.orvType().toStdString(), "Named");
    // Copies the base part; renaming the copy leaves derived untouched.
    orv::NameAble copy(derived);
    copy.setName(QStringLiteral("other"));
    EXPECT_EQ(derived.getName().toStdString(), "d");
    copy = n;
    EXPECT_EQ(copy.getName().toStdString(), "name");
}
