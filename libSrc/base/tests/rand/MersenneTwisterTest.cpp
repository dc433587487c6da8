/*
 * Checks the Mersenne Twister generator and the helpers built on it: ranged numbers, letters,
 * delimiters, filled buffers and whole lines. The raw sequence is compared with fixed reference
 * outputs and with std::mt19937, while the derived draws are checked for staying in their ranges.
 * Without a time seed a new generator starts from a fixed key, so its results repeat. Draws work
 * on const objects yet advance the state, so the order of calls decides which values come out. The
 * free functions that draw from the C library are tested last.
 */
#include <orv/MersenneTwister.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <set>
#include <type_traits>

using orv::MersenneTwister;

static_assert(!std::is_copy_constructible_v<MersenneTwister>, "owned arrays are never shared");
static_assert(!std::is_copy_assignable_v<MersenneTwister>, "owned arrays are never shared");

TEST(MersenneTwister, FixedKeyGivesTheReferenceSequence)
{
    // First outputs of the reference generator seeded with the key 0x123, 0x234, 0x345, 0x456.
    const std::uint32_t reference[] = {1067595299u, 955945823u,  477289528u,  4107218783u,
                                       4228976476u, 3344332714u, 3355579695u, 227628506u,
                                       810200273u,  2591290167u};
    const MersenneTwister a;
    // The second argument has no influence on the sequence.
    const MersenneTwister b(false, 100);
    for (const std::uint32_t expected : reference) {
        EXPECT_EQ(a.genrand_int32(), expected);
        EXPECT_EQ(b.genrand_int32(), expected);
    }
    // Far beyond the first regeneration of the state the two still agree.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(a.genrand_int32(), b.genrand_int32());

    MersenneTwister c;
    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    // Seeding with another value first shows that init_by_array() leaves nothing of the earlier
    // state behind.
    c.init_genrand(1);
    c.init_by_array(key, 4);
    EXPECT_EQ(c.genrand_int32(), reference[0]);
}

TEST(MersenneTwister, IntegerSeedMatchesStandardEngine)
{
    // Includes 0 and the largest 32-bit value, and 1500 draws from each seed pass two
    // regenerations.
    for (const unsigned long seed : {5489UL, 0UL, 42UL, 4294967295UL}) {
        SCOPED_TRACE(seed);
        MersenneTwister mt;
        mt.init_genrand(seed);
        std::mt19937 standard(static_cast<std::uint32_t>(seed));
        for (int i = 0; i < 1500; ++i)
            ASSERT_EQ(mt.genrand_int32(), standard());
    }
    MersenneTwister mt;
    mt.init_genrand(5489);
    std::uint32_t v = 0;
    for (int i = 0; i < 10000; ++i)
        v = mt.genrand_int32();
    EXPECT_EQ(v, 4123659995u); // the 10000th output the C++ standard fixes for this seed
}

TEST(MersenneTwister, TimeSeedAndBadKey)
{
    const MersenneTwister fixed;
    const MersenneTwister timed(true);
    bool differs = false;
    // Two sequences may agree in one value by chance, so eight are compared. The |= operator has
    // no short circuit, so both generators advance in every round.
    for (int i = 0; i < 8; ++i)
        differs |= fixed.genrand_int32() != timed.genrand_int32();
    EXPECT_TRUE(differs);

    MersenneTwister mt;
    const MersenneTwister same;
    mt.init_by_array(nullptr, 4); // refused, the state stays
    mt.init_by_array(nullptr, 0);
    // Equal first draws show that neither refused call touched the state or used up a number.
    EXPECT_EQ(mt.genrand_int32(), same.genrand_int32());
}

TEST(MersenneTwister, DrawsStayInTheirRanges)
{
    const MersenneTwister mt;
    std::set<int> dice;
    for (int i = 0; i < 2000; ++i) {
        // Both bounds are included: 5 to 5 leaves one value, and 1 to 6 is a die.
        EXPECT_EQ(mt.nextIntRange(5, 5), 5);
        const int d = mt.nextIntRange(1, 6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        dice.insert(d);
        // These bounds lie above INT_MAX, so signed arithmetic inside would go wrong.
        const unsigned int u = mt.nextUINTRange(4000000000u, 4000000002u);
        ASSERT_GE(u, 4000000000u);
        ASSERT_LE(u, 4000000002u);
        // This range holds 2^32 values, a count that does not fit into 32 bits. Any int is a
        // correct result, so the call only has to return.
        const int full = mt.nextIntRange(INT_MIN, INT_MAX);
        (void)full;
        // Here the upper bound is excluded, unlike in nextIntRange().
        ASSERT_LT(mt.nextInt(10), 10);
        ASSERT_GE(mt.nextInt(), 0);
        // The real-valued draws differ at their ends: nextDouble() may reach 1, genrand_real2()
        // and genrand_res53() may not, and genrand_real3() excludes 0 as well.
        const double r1 = mt.nextDouble();
        ASSERT_TRUE(r1 >= 0.0 && r1 <= 1.0);
        const double r2 = mt.genrand_real2();
        ASSERT_TRUE(r2 >= 0.0 && r2 < 1.0);
        const double r3 = mt.genrand_real3();
        ASSERT_TRUE(r3 > 0.0 && r3 < 1.0);
        const double r53 = mt.genrand_res53();
        ASSERT_TRUE(r53 >= 0.0 && r53 < 1.0);
        const double pm = mt.nextDoublePlusMinus();
        ASSERT_TRUE(pm >= -1.0 && pm <= 1.0);
        const double range = mt.nextDoubleRange(-2.0, 3.0);
        ASSERT_TRUE(range >= -2.0 && range <= 3.0);
        const char up = mt.nextAsciiLetter(true);
        ASSERT_TRUE(up >= 'A' && up <= 'Z');
        const char any = mt.nextAsciiLetter(false);
        ASSERT_TRUE((any >= 'A' && any <= 'Z') || (any >= 'a' && any <= 'z'));
        const ushort greek = mt.next_greek_char().unicode();
        ASSERT_TRUE(greek >= 0x0391 && greek <= 0x03C9);
        const ushort narrow = mt.next_chin_char(true).unicode();
        ASSERT_TRUE(narrow >= 0x4F00 && narrow <= 0x520F);
        const ushort wide = mt.next_chin_char(false).unicode();
        ASSERT_TRUE(wide >= 0x0400 && wide <= 0x9FFF);
        const ushort uc = mt.next_unicode_char(QChar(0x41), QChar(0x43)).unicode();
        ASSERT_TRUE(uc >= 0x41 && uc <= 0x43);
        ASSERT_TRUE(QString(".,;").contains(mt.next_word_delimiter(".,;")));
    }
    // With 2000 throws a missing face is practically impossible, so this shows that both ends of
    // the range are reached.
    EXPECT_EQ(dice.size(), 6u);
}

TEST(MersenneTwister, EmptyRangesAreRefused)
{
    const MersenneTwister mt;
    EXPECT_EQ(mt.nextInt(0), 0);
    // If the upper bound is below the lower one, the lower one comes back.
    EXPECT_EQ(mt.nextIntRange(5, 4), 5);
    EXPECT_EQ(mt.nextUINTRange(5, 4), 5u);
    EXPECT_EQ(mt.next_unicode_char(QChar(0x42), QChar(0x41)), QChar(0x42));
    EXPECT_TRUE(mt.next_word_delimiter("").isNull());
    EXPECT_TRUE(mt.next_sentence_delimiter("").isNull());
    EXPECT_EQ(orv::gRand(0), 0);
    // The upper bound of gRand() is excluded, so 5 to 5 is already empty and also yields the lower
    // bound.
    EXPECT_EQ(orv::gRand(5, 5), 5);
    EXPECT_EQ(orv::gRand(6, 5), 6);
}

TEST(MersenneTwister, BytesStringsAndLines)
{
    MersenneTwister mt;
    char one[1] = {'x'};
    // The last byte is reserved for the terminator, so a buffer of one byte gets no random
    // character.
    mt.fillCharArray(one, 1, 0, 255);
    EXPECT_EQ(one[0], '\0');
    char bytes[64];
    mt.fillCharArray(bytes, sizeof bytes, 'a', 'c');
    EXPECT_EQ(bytes[63], '\0');
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(bytes[i] >= 'a' && bytes[i] <= 'c');

    const QByteArray array = mt.randQByteArray(100, 250, 255);
    ASSERT_EQ(array.size(), 100);
    // A plain char may be signed, and 250 would then read as -6; the cast restores the byte value.
    for (const char c : array)
        ASSERT_GE(static_cast<unsigned char>(c), 250);
    QByteArray appended("ab");
    // Filling appends to what is there instead of replacing it.
    mt.fillQByteArray(appended, 3, 'x', 'x');
    EXPECT_EQ(appended, "abxxx");

    const char *s = mt.randString(70000); // cut to the buffer
    // The buffer holds 65536 bytes, and one of them is the terminator.
    EXPECT_EQ(std::strlen(s), 65535u);
    for (std::size_t i = 0; i < 65535; ++i)
        ASSERT_TRUE(s[i] >= 'A' && s[i] <= 'Z');
    // A short string after a full one must end at its own length, so the terminator is written
    // anew each time.
    EXPECT_EQ(std::strlen(mt.randString(10)), 10u);

    // The ending counts towards the length: a line of 1 is the ending alone, and a line of 0 has
    // no room even for that.
    EXPECT_STREQ(mt.randLine(1, 5, true, '.'), ".");
    EXPECT_STREQ(mt.randLine(0, 5, true, '.'), "");
    const char *line = mt.randLine(200, 6, true, '!');
    ASSERT_EQ(std::strlen(line), 200u);
    EXPECT_EQ(line[199], '!');
    bool blank = false;
    for (int i = 0; i < 199; ++i) {
        ASSERT_TRUE(line[i] == ' ' || (line[i] >= 'A' && line[i] <= 'Z'));
        blank |= line[i] == ' ';
    }
    // Words have at most 6 letters, so 199 positions cannot do without a blank.
    EXPECT_TRUE(blank);
    // A longest word of 0 never divides by zero.
    EXPECT_EQ(std::strlen(mt.randLine(50, 0, false, 'x')), 50u);
    // The largest possible word length: adding 1 to it would wrap round to 0.
    EXPECT_EQ(std::strlen(mt.randLine(50, ~0ULL, false, 'x')), 50u);

    mt.resizeInternalStringBuffer(8);
    EXPECT_EQ(std::strlen(mt.randString(100)), 7u);
    // Even with a size of 0 the result is a readable empty string.
    mt.resizeInternalStringBuffer(0);
    EXPECT_STREQ(mt.randString(5), "");
}

TEST(MersenneTwister, CLibraryDraws)
{
    orv::gRandIni();
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded, so 3 is the one possible value.
        ASSERT_EQ(orv::gRand(3, 4), 3);
        ASSERT_LT(orv::gRand(7), 7);
    }
    char buf[256];
    orv::gRandBuffer(buf, sizeof buf);
    // The byte 255 is left out of the values this function writes.
    for (const char c : buf)
        ASSERT_NE(static_cast<unsigned char>(c), 255);
    // A null buffer and a negative length must both return without writing.
    orv::gRandBuffer(nullptr, 4);
    orv::gRandBuffer(buf, -1);
    const QString s = orv::gRandString(20);
    ASSERT_EQ(s.size(), 20);
    for (const QChar c : s)
        ASSERT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    EXPECT_TRUE(orv::gRandString(0).isEmpty());
}
