/*
 * Checks a colour type with four float components and a name, together with the process-wide
 * registry that finds colours by name. The first tests cover the built-in colours, the
 * constructors and the packed 32-bit words, the later ones registration, look-up and use from
 * several threads. createColor both builds and registers, and it reports a refusal through the
 * log, so those tests capture the log around the calls. Because the registry is shared, a name
 * that should be accepted must not have been registered before.
 */
#include <orv/Color4.h>
#include <orv/GMath.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "LoggedLines.h"
#include "QtPrinters.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// The initialiser of a namespace-scope constant runs while the program starts, so the installation
// is done before the first test; the value itself is not read.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Names registered by these tests start with "test.", so the built-in ones can be told apart.
unsigned builtInCount()
{
    unsigned n = 0;
    for (const auto &entry : orv::Color4::getColorMap())
        n += entry.first.startsWith(QLatin1String("test.")) ? 0 : 1;
    return n;
}

void expectRGBA(const orv::Color4 &c, float r, float g, float b, float a)
{
    // Compared exactly, without a tolerance, so callers must pass the very float that the code
    // computes, such as row.r / 255.0f.
    EXPECT_EQ(c.getRed(), r);
    EXPECT_EQ(c.getGreen(), g);
    EXPECT_EQ(c.getBlue(), b);
    EXPECT_EQ(c.getAlpha(), a);
}

} // namespace

TEST(Color4, BuiltInColoursHaveTheirBytesAndAlphaZero)
{
    struct Row
    {
        const char *name;
        // A pointer, so the test looks at the constant itself and not at a copy.
        const orv::Color4 *constant;
        int r, g, b;
    };
    const Row rows[] = {
        {"white", &orv::Color4::white, 255, 255, 255},
        {"black", &orv::Color4::black, 0, 0, 0},
        {"yellow", &orv::Color4::yellow, 255, 255, 0},
        {"red", &orv::Color4::red, 255, 0, 0},
        {"green", &orv::Color4::green, 0, 255, 0},
        {"blue", &orv::Color4::blue, 0, 0, 255},
        {"magenta", &orv::Color4::magenta, 255, 0, 255},
        {"orange", &orv::Color4::orange, 255, 200, 0},
        {"cyan", &orv::Color4::cyan, 0, 255, 25},
        {"gray", &orv::Color4::gray, 128, 128, 128},
        {"brown", &orv::Color4::brown, 165, 42, 42},
        {"gold", &orv::Color4::gold, 255, 215, 0},
        {"tomato", &orv::Color4::tomato, 255, 99, 71},
        {"pink", &orv::Color4::pink, 255, 192, 203},
        {"coral", &orv::Color4::coral, 255, 127, 80},
        {"darkGreen", &orv::Color4::darkGreen, 0, 102, 51},
        {"dark_gray", &orv::Color4::dark_gray, 64, 64, 64},
        {"light_gray", &orv::Color4::light_gray, 192, 192, 192},
        {"swing_gray", &orv::Color4::swing_gray, 212, 212, 212},
        {"cornflowerBlue", &orv::Color4::cornflowerBlue, 100, 149, 237},
        {"darkBlue", &orv::Color4::darkBlue, 0, 0, 139},
        {"lightBlue", &orv::Color4::lightBlue, 173, 216, 230},
        {"mediumBlue", &orv::Color4::mediumBlue, 0, 0, 205},
        {"darkOrange", &orv::Color4::darkOrange, 255, 140, 0},
        {"darkRed", &orv::Color4::darkRed, 139, 0, 0},
        {"darkMagenta", &orv::Color4::darkMagenta, 139, 0, 139},
        {"darkGoldenrod1", &orv::Color4::darkGoldenrod1, 255, 185, 15},
        {"mistyRose", &orv::Color4::mistyRose, 255, 228, 225},
    };
    // Equals the number of rows above, so a built-in colour added without a row makes the test
    // fail here.
    EXPECT_EQ(builtInCount(), 28u);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        // Stops at a missing name, because the look-up below would answer with INVALID and the
        // following checks would only report its values.
        ASSERT_TRUE(orv::Color4::hasColor(name));
        const orv::Color4 &entry = orv::Color4::getColorRefByName(name);
        EXPECT_EQ(entry.getName(), name);
        expectRGBA(entry, row.r / 255.0f, row.g / 255.0f, row.b / 255.0f, 0.0f);
        EXPECT_TRUE(row.constant->isSame(entry));
        EXPECT_EQ(row.constant->getName(), name);
    }
    EXPECT_FALSE(orv::Color4::INVALID.isValid());
    EXPECT_TRUE(orv::Color4::INVALID.getName().isEmpty());
    // An invalid colour is marked by this alpha value and not by a separate flag that callers
    // could read.
    EXPECT_EQ(orv::Color4::INVALID.getAlpha(), orv::GMath::MIN_FLOAT);
    orv::Color4 orange = orv::Color4::orange;
    // Two decimals are written: 200 / 255 is 0.784 and becomes 0.78.
    EXPECT_EQ(orange.toString(), QStringLiteral("[1.00, 0.78, 0.00, 0.00]"));
}

TEST(Color4, ConstructorsDivideIntegersAndWordsBy255)
{
    orv::Color4 none;
    // A default colour is opaque black, unlike the registered black, whose alpha is 0.
    expectRGBA(none, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(none.getName().isEmpty());
    // Integers are bytes: (1, 0, 0, 1) is nearly black.
    expectRGBA(orv::Color4(1, 0, 0, 1), 1.0f / 255.0f, 0.0f, 0.0f, 1.0f / 255.0f);
    // The argument type alone picks the meaning: 1.0f is a full component, while the integer 1
    // above is 1/255.
    expectRGBA(orv::Color4(1.0f, 0.5f, 0.0f, 0.25f), 1.0f, 0.5f, 0.0f, 0.25f);
    const orv::Color4 named(QStringLiteral("n"), 255, 0, 51, 255);
    EXPECT_EQ(named.getName(), QStringLiteral("n"));
    // Name, red, green and blue come from the source, and only alpha is replaced, here 1 by 0.5.
    // The blue byte 51 gives 51 / 255 = 0.2.
    expectRGBA(orv::Color4(named, 0.5f), 1.0f, 0.0f, 0.2f, 0.5f);
    EXPECT_EQ(orv::Color4(named, 0.5f).getName(), QStringLiteral("n"));

    // The word constructor and assignment take red, green, blue from bytes 0-2, alpha 1.
    expectRGBA(orv::Color4(0x80FF0000u), 0.0f, 0.0f, 1.0f, 1.0f);
    expectRGBA(orv::Color4(0u), 0.0f, 0.0f, 0.0f, 1.0f);
    expectRGBA(orv::Color4(0xFFFFFFFFu), 1.0f, 1.0f, 1.0f, 1.0f);
    orv::Color4 assigned(QStringLiteral("kept"), 0.1f, 0.1f, 0.1f, 0.1f);
    // Byte 0 is 255, so red becomes 1. Byte 3 is 0, yet alpha becomes 1, and the name survives the
    // assignment.
    assigned = 0x000000FFu;
    EXPECT_EQ(assigned.getName(), QStringLiteral("kept"));
    expectRGBA(assigned, 1.0f, 0.0f, 0.0f, 1.0f);

    // The pointer leads to the colour's own components in the order red, green, blue, alpha, so
    // writing to index 2 changes blue.
    float *rgba = assigned.getAsArray();
    rgba[2] = 0.75f;
    EXPECT_EQ(assigned.getBlue(), 0.75f);
    // Alpha stays out of the average: 1.75 / 3 is about 0.583.
    EXPECT_FLOAT_EQ(assigned.getRGBAverage(), (1.0f + 0.0f + 0.75f) / 3.0f);
    assigned.setInValid();
    EXPECT_FALSE(assigned.isValid());
}

TEST(Color4, PackedWords)
{
    // fromRGB writes the other byte order: blue in bits 0-7, alpha 255 on top.
    const unsigned word = orv::fromRGB(1, 2, 3);
    EXPECT_EQ(word, 0xFF010203u);
    // getRed reads bits 0-7, where fromRGB has put blue. A word packed by one and read by the
    // other therefore has red and blue exchanged, while green and alpha agree.
    EXPECT_EQ(orv::getRed(word), 3u);
    EXPECT_EQ(orv::getGreen(word), 2u);
    EXPECT_EQ(orv::getBlue(word), 1u);
    EXPECT_EQ(orv::getAlpha(word), 255u);
    EXPECT_EQ(orv::getRedF(word), 3.0f / 255.0f);
    EXPECT_EQ(orv::fromRGB(0x1FF, 0, 0), 0xFFFF0000u) << "only the low byte counts";
    // With all bits equal the byte order plays no part, so these two words test only the scaling
    // to 0 and 1.
    for (unsigned w : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(w);
        const float v = w ? 1.0f : 0.0f;
        EXPECT_EQ(orv::getRedF(w), v);
        EXPECT_EQ(orv::getGreenF(w), v);
        EXPECT_EQ(orv::getBlueF(w), v);
        EXPECT_EQ(orv::getAlphaF(w), v);
    }

    orvtest::LogCapture log;
    // Unlike the constructor, the registration takes alpha from byte 3.
    const orv::Color4 c = orv::Color4::createColor(QStringLiteral("test.word"), 0x80FF0000u);
    expectRGBA(c, 0.0f, 0.0f, 1.0f, 128.0f / 255.0f);
    const orv::Color4 all = orv::Color4::createColor(QStringLiteral("test.allBits"), 0xFFFFFFFFu);
    expectRGBA(all, 1.0f, 1.0f, 1.0f, 1.0f);
    // An empty log shows that both names were new, since registering a name again writes a line.
    EXPECT_TRUE(orvtest::stopLogged(log).empty());
}

TEST(Color4, CreateColorRejectsOutOfRangeAndNaNComponents)
{
    // Comparisons such as x < 0 or x > 1 are both false for NaN, so a range test built only from
    // them would accept it. The row test.b pins that it is refused.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row
    {
        const char *name;
        float r, g, b, a;
        const char *message; // null: accepted
    };
    // Both limits, 0 and 1, are accepted. The red value of test.r is the next float above 1, so it
    // is refused although its message prints 1.000000.
    const Row rows[] = {
        {"test.zero", 0.0f, 0.0f, 0.0f, 0.0f, nullptr},
        {"test.one", 1.0f, 1.0f, 1.0f, 1.0f, nullptr},
        {"test.r", 1.0000001f, 0.0f, 0.0f, 0.0f, "Color4::createMat, r:1.000000 out of 0->1 range"},
        {"test.g", 0.0f, -0.5f, 0.0f, 0.0f, "Color4::createMat, g:-0.500000 out of 0->1 range"},
        {"test.b", 0.0f, 0.0f, nan, 0.0f, "Color4::createMat, b:nan out of 0->1 range"},
        {"test.a", 0.0f, 0.0f, 0.0f, inf, "Color4::createMat, a:inf out of 0->1 range"},
        // The range test comes first: a registered name with a bad component logs only it.
        {"white", 2.0f, 0.0f, 0.0f, 0.0f, "Color4::createMat, r:2.000000 out of 0->1 range"},
    };
    orvtest::LogCapture log;
    std::vector<std::string> expected;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const orv::Color4 c =
            orv::Color4::createColor(QString::fromLatin1(row.name), row.r, row.g, row.b, row.a);
        if (row.message) {
            // Collected in row order and compared as a whole list, so an accepted row that wrote a
            // line would fail too.
            expected.push_back(row.message);
            EXPECT_FALSE(c.isValid());
            EXPECT_TRUE(c.getName().isEmpty());
            EXPECT_EQ(c.getAlpha(), orv::GMath::MIN_FLOAT);
        } else {
            EXPECT_TRUE(c.isValid());
            EXPECT_EQ(c.getName(), QString::fromLatin1(row.name));
        }
        // A refused call must not leave an entry behind. The name white is the exception, because
        // it was in the registry before the call.
        const bool registered = row.message == nullptr || QLatin1String(row.name) == "white";
        EXPECT_EQ(orv::Color4::hasColor(QString::fromLatin1(row.name)), registered);
    }
    EXPECT_EQ(orvtest::stopLogged(log), expected);
    EXPECT_TRUE(orv::Color4::getColorRefByName(QStringLiteral("white")).isSame(orv::Color4::white));
}

TEST(Color4, RegisteredNameKeepsItsColour)
{
    orvtest::LogCapture log;
    const orv::Color4 again =
        orv::Color4::createColor(QStringLiteral("white"), 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(orvtest::stopLogged(log),
              std::vector<std::string> {"Color4::createMat, 'white' already in map"});
    // The caller gets the stored colour and not the one asked for: the components are 1 and not
    // 0.5, and alpha is 0 and not 1.
    expectRGBA(again, 1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(again.getName(), QStringLiteral("white"));
    EXPECT_TRUE(orv::Color4::getColorByName(QStringLiteral("white")).isSame(orv::Color4::white));
}

TEST(Color4, LookUps)
{
    const orv::Color4 missing = orv::Color4::getColorByName(QStringLiteral("no such colour"));
    EXPECT_FALSE(missing.isValid());
    EXPECT_TRUE(missing.getName().isEmpty());
    // The addresses are compared: for an unknown name the reference leads to the shared INVALID
    // object itself, while getColorByName returns a colour by value.
    EXPECT_EQ(&orv::Color4::getColorRefByName(QStringLiteral("no such colour")),
              &orv::Color4::INVALID);

    // The registered white has alpha 0, so an opaque white has no name.
    EXPECT_TRUE(orv::Color4::getNameFromColor(orv::Color4(1.0f, 1.0f, 1.0f, 1.0f)).isEmpty());
    EXPECT_EQ(orv::Color4::getNameFromColor(orv::Color4(1.0f, 1.0f, 1.0f, 0.0f)),
              QStringLiteral("white"));
    // Names are ignored by the comparison.
    EXPECT_TRUE(orv::Color4(QStringLiteral("x"), 1.0f, 0.0f, 0.0f, 0.0f) == orv::Color4::red);

    std::vector<QString> keys {QStringLiteral("first"), QStringLiteral("second")};
    // The keys are appended behind what the vector already holds, and the result counts only the
    // added ones. The two old entries stay in front, so the sorted part starts at index 2.
    const unsigned n = orv::Color4::getKeyArray(keys);
    EXPECT_EQ(n, orv::Color4::getColorMap().size());
    ASSERT_EQ(keys.size(), n + 2);
    EXPECT_EQ(keys[0], QStringLiteral("first"));
    EXPECT_EQ(keys[1], QStringLiteral("second"));
    EXPECT_TRUE(std::is_sorted(keys.begin() + 2, keys.end()));

    const QColor q = QColor::fromRgbF(0.25, 0.5, 0.75, 1.0);
    const orv::Color4 fromQt = orv::Color4::from_QColor(q);
    EXPECT_TRUE(fromQt.getName().isEmpty());
    EXPECT_NEAR(fromQt.getGreen(), 0.5f, 1e-4f); // QColor keeps 16 bits
    // QColor compares its stored integers exactly, so the way through floats and back must arrive
    // at the same ones.
    EXPECT_EQ(orv::Color4::from_Color4(fromQt), q);
}

// Registrations and look-ups from several threads keep one entry per name.
TEST(Color4, RegistryIsSharedSafelyBetweenThreads)
{
    // Six threads compete for the same 150 names. Each name is won once and refused five times,
    // which makes 5 * 150 = 750 log lines, provided no name was registered before.
    constexpr int threads = 6;
    constexpr int names = 150;
    orvtest::LogCapture log;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value, because the loop goes on changing it while the worker runs.
        workers.emplace_back([t] {
            for (int i = 0; i < names; ++i) {
                const QString name = QStringLiteral("test.thread.%1").arg(i);
                // The red share t / 6 differs per thread but stays below 1, so a refusal here
                // comes from the name and not from the range.
                orv::Color4::createColor(name, float(t) / threads, 0.0f, 0.0f, 1.0f);
                orv::Color4::getColorByName(name);
                orv::Color4::getNameFromColor(orv::Color4::white);
            }
        });
    }
    // All workers must have finished before the log lines are counted and the entries read.
    for (std::thread &w : workers)
        w.join();
    EXPECT_EQ(log.stop(QStringLiteral("Color4::createMat, 'test.thread.")).size(),
              size_t((threads - 1) * names));
    for (int i = 0; i < names; ++i) {
        const orv::Color4 &c =
            orv::Color4::getColorRefByName(QStringLiteral("test.thread.%1").arg(i));
        ASSERT_TRUE(c.isValid());
        // Red depends on which thread came first, so only alpha, the same for all of them, can be
        // checked.
        EXPECT_EQ(c.getAlpha(), 1.0f);
    }
}
