/*
 * Pins what a default-constructed description holds and which type names its table knows, using
 * plain objects without any panel or widget.
 */
#include <orv/EditorDescription.h>

#include <gtest/gtest.h>

TEST(EditorDescription, Defaults)
{
    const orv::EditorDescription d;
    EXPECT_TRUE(d.name.isEmpty());
    EXPECT_TRUE(d.type.isEmpty());
    EXPECT_TRUE(d.get_min.isEmpty());
    EXPECT_TRUE(d._pointer_x_.isEmpty());
    EXPECT_EQ(d.minWidth, -1);
    // AlignLeft is 1 and AlignVCenter is 128, so the stored int is 129.
    EXPECT_EQ(d.alignment, int(Qt::AlignLeft | Qt::AlignVCenter));
    // The size is fixed on purpose: a name added to the table must raise this number as well.
    EXPECT_EQ(d.types.size(), 35);
}

TEST(EditorDescription, HasTypeIsExact)
{
    const orv::EditorDescription d;
    for (const char *known : {"bool", "ulong", "String64", "string64", "QTimeZone", "arrayULong",
                              "stringEnum", "combo", "userDefined"}) {
        SCOPED_TRACE(known);
        EXPECT_TRUE(d.hasType(QLatin1String(known)));
    }
    // The C spellings the factory accepts are no members; case matters.
    for (const char *unknown : {"unsigned int", "unsigned short", "long long", "unsigned long long",
                                "Bool", "qstring", "", "int "}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(d.hasType(QLatin1String(unknown)));
    }
}
