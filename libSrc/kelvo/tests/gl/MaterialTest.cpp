/*
 * Checks the named materials of the engine: the built-in presets, the texts of ten numbers that
 * materials are read from, and the form that takes the numbers as arguments. The tests share one
 * registry of materials by name, so a material made from text is still found by name afterwards,
 * and each text row needs a name of its own. What is logged on the way is recorded by a
 * LogCapture, which has to be open before the calls and is ended by stopLogged, whose texts are
 * compared as one list.
 */
#include <orv/Material.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "LoggedLines.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The initialiser runs during static initialisation, before main() starts the tests. The bool only
// gives the call a place to stand at namespace scope.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Compares red, green and blue within four units in the last place, as decimal literals and
// computed values may round apart. Alpha is compared exactly with 1, since neither form of
// createMat used here takes an alpha value.
void expectColour(const orv::Color4 &c, float r, float g, float b)
{
    EXPECT_FLOAT_EQ(c.getRed(), r);
    EXPECT_FLOAT_EQ(c.getGreen(), g);
    EXPECT_FLOAT_EQ(c.getBlue(), b);
    EXPECT_EQ(c.getAlpha(), 1.0f);
}

} // namespace

TEST(Material, PresetsAreRegisteredWithTheirShininess)
{
    struct Row
    {
        const char *name;
        const orv::Material *member;
        // The value as stored, on the scale that ends at 128, not the fraction that a text gives.
        // For emerald that is 0.6 * 128 = 76.8.
        float shininess;
    };
    // Each row pairs a registry name with the static member for the same material, so a swapped or
    // misspelt name shows up. Names are written with hyphens where the members have underscores.
    const Row rows[] = {
        {"emerald", &orv::Material::emerald, 76.8f},
        {"jade", &orv::Material::jade, 12.8f},
        {"obsidian", &orv::Material::obsidian, 38.4f},
        {"pearl", &orv::Material::pearl, 11.264f},
        {"ruby", &orv::Material::ruby, 76.8f},
        {"turquoise", &orv::Material::turquoise, 12.8f},
        {"brass", &orv::Material::brass, 27.897436f},
        {"bronze", &orv::Material::bronze, 25.6f},
        {"chrome", &orv::Material::chrome, 76.8f},
        {"copper", &orv::Material::copper, 12.8f},
        {"gold", &orv::Material::gold, 51.2f},
        {"silver", &orv::Material::silver, 51.2f},
        {"black-plastic", &orv::Material::black_plastic, 32.0f},
        {"cyan-plastic", &orv::Material::cyan_plastic, 32.0f},
        {"green-plastic", &orv::Material::green_plastic, 32.0f},
        {"red-plastic", &orv::Material::red_plastic, 32.0f},
        {"white-plastic", &orv::Material::white_plastic, 32.0f},
        {"yellow-plastic", &orv::Material::yellow_plastic, 32.0f},
        {"black-rubber", &orv::Material::black_rubber, 10.0f},
        {"cyan-rubber", &orv::Material::cyan_rubber, 10.0f},
        {"green-rubber", &orv::Material::green_rubber, 10.0f},
        {"red-rubber", &orv::Material::red_rubber, 10.0f},
        {"white-rubber", &orv::Material::white_rubber, 10.0f},
        {"yellow-rubber", &orv::Material::yellow_rubber, 10.0f},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        const orv::Material &entry = orv::Material::getMaterialRefByName(name);
        // An unknown name gives an invalid material and not an error, so the test ends here before
        // comparing values that would mean nothing.
        ASSERT_TRUE(entry.isValid());
        EXPECT_EQ(entry.getName(), name);
        EXPECT_FLOAT_EQ(entry.shininess, row.shininess);
        // isSame compares the name as well, so the member must carry the hyphenated name besides
        // equal values.
        EXPECT_TRUE(row.member->isSame(entry));
    }

    // The loop compares colours only between member and registry, where an error common to both
    // would pass. One preset is therefore checked against literal numbers.
    const orv::Material &plastic = orv::Material::black_plastic;
    expectColour(plastic.ambient, 0.0f, 0.0f, 0.0f);
    expectColour(plastic.diffuse, 0.01f, 0.01f, 0.01f);
    expectColour(plastic.specular, 0.5f, 0.5f, 0.5f);
    expectColour(plastic.emission, 0.0f, 0.0f, 0.0f);
    orv::Material copy = plastic;
    // The order is ambient, diffuse, specular, emission, then shininess. Colours are rounded to
    // two decimals with alpha as the fourth number, while shininess has six decimals.
    EXPECT_EQ(copy.toString(),
              QStringLiteral("[0.00, 0.00, 0.00, 1.00] - [0.01, 0.01, 0.01, 1.00] - "
                             "[0.50, 0.50, 0.50, 1.00] - [0.00, 0.00, 0.00, 1.00] - "
                             "32.000000"));
    // The colour "gold" and the material "gold" live in separate registries.
    EXPECT_NE(orv::Material::gold.diffuse.getName(), QStringLiteral("gold"));

    EXPECT_EQ(orv::Material::INVALID.getName(), QStringLiteral("INVALID"));
    EXPECT_FALSE(orv::Material::INVALID.isValid());
    // A failed lookup answers with a material named INVALID, so callers have to ask isValid() and
    // cannot rely on the name they asked for.
    const orv::Material missing = orv::Material::getMaterialByName(QStringLiteral("no such"));
    EXPECT_EQ(missing.getName(), QStringLiteral("INVALID"));
    EXPECT_FALSE(missing.isValid());
}

TEST(Material, TextIsReadWithFallbacks)
{
    struct Row
    {
        const char *name;
        const char *text;
        float ambient[3];
        float diffuse[3];
        float specular[3];
        float shininess;
        // Lines the row must log, in order. An empty list means that the text is accepted or
        // filled up silently: missing numbers and words log nothing, numbers out of range do.
        std::vector<std::string> messages;
    };
    // A message names the channel but not the colour it belongs to. In test.range the fourth
    // number is logged under r again, because it is the red of diffuse.
    const std::string r = "Material::createMat, r:";
    const std::string g = "Material::createMat, g:";
    const std::string b = "Material::createMat, b:";
    const std::string tail = " outta range, must be between 0.0 and 1.0";
    // Numbers one to nine fill ambient, diffuse and specular; the tenth is multiplied by 128. So
    // .25 gives 32, 1 gives 128 and is still accepted, and 1.0078125 gives 129 and is replaced by
    // 80. A word counts as 1, so "zero" in tenth place gives 128. 1e40 is too large for a float
    // and is reported as inf.
    const Row rows[] = {
        // Semicolons, tabs and runs of blanks separate alike.
        {"test.semicolons",
         "0.0;0.0;0.0;0.01;0.01;0.01;0.50;0.50;0.50;.25",
         {0, 0, 0},
         {0.01f, 0.01f, 0.01f},
         {0.5f, 0.5f, 0.5f},
         32.0f,
         {}},
        {"test.blanks",
         "  0.0   0.0\t0.0 ;; 0.01  0.01 0.01\t\t0.50 0.50 0.50   .25 ",
         {0, 0, 0},
         {0.01f, 0.01f, 0.01f},
         {0.5f, 0.5f, 0.5f},
         32.0f,
         {}},
        // Missing numbers read as 1, a missing tenth as shininess 128.
        {"test.two", "0.5 0.5", {0.5f, 0.5f, 1}, {1, 1, 1}, {1, 1, 1}, 128.0f, {}},
        {"test.empty", "", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 128.0f, {}},
        {"test.separators", " ;\t; ", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 128.0f, {}},
        {"test.words",
         "red 0.5 x 0.5 0.5 0.5 0.5 0.5 0.5 zero",
         {1, 0.5f, 1},
         {0.5f, 0.5f, 0.5f},
         {0.5f, 0.5f, 0.5f},
         128.0f,
         {}},
        // Numbers beyond the tenth are not read.
        {"test.many", "0 0 0 0 0 0 0 0 0 0.5 7 7", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 64.0f, {}},
        // Colours outside 0-1 (NaN and infinity among them) become 1.
        {"test.range",
         "-0.5 1.5 nan inf 1e40 0 0 0 0 0",
         {1, 1, 1},
         {1, 1, 0},
         {0, 0, 0},
         0.0f,
         {r + "-0.500000" + tail, g + "1.500000" + tail, b + "nan" + tail, r + "inf" + tail,
          g + "inf" + tail}},
        // Shininess is taken in 0-128, the range OpenGL accepts; outside it 80.
        {"test.shiny256",
         "0 0 0 0 0 0 0 0 0 2",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         80.0f,
         {"Material::createMat, shininess '256.000000' outta range 0-128"}},
        {"test.shiny129",
         "0 0 0 0 0 0 0 0 0 1.0078125",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         80.0f,
         {"Material::createMat, shininess '129.000000' outta range 0-128"}},
        {"test.shiny128", "0 0 0 0 0 0 0 0 0 1", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 128.0f, {}},
        {"test.shinyNaN",
         "0 0 0 0 0 0 0 0 0 nan",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         80.0f,
         {"Material::createMat, shininess 'nan' outta range 0-128"}},
        {"test.shinyNegative",
         "0 0 0 0 0 0 0 0 0 -0.5",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         80.0f,
         {"Material::createMat, shininess '-64.000000' outta range 0-128"}},
    };
    // One capture spans all rows, so a stray message from a row that should be silent also breaks
    // the comparison after the loop.
    orvtest::LogCapture log;
    std::vector<std::string> expected;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const orv::Material m = orv::Material::createMat(row.name, row.text);
        expected.insert(expected.end(), row.messages.begin(), row.messages.end());
        expectColour(m.ambient, row.ambient[0], row.ambient[1], row.ambient[2]);
        expectColour(m.diffuse, row.diffuse[0], row.diffuse[1], row.diffuse[2]);
        expectColour(m.specular, row.specular[0], row.specular[1], row.specular[2]);
        // The text has no place for emission, which is black whatever the numbers say.
        expectColour(m.emission, 0.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(m.shininess, row.shininess);
        EXPECT_TRUE(m.isValid());
        // Creation from text also registers the material. This check needs fresh row names,
        // because a name already taken gives back the earlier entry.
        EXPECT_TRUE(orv::Material::getMaterialRefByName(QString::fromLatin1(row.name)).isSame(m));
    }
    EXPECT_EQ(orvtest::stopLogged(log), expected);
}

TEST(Material, RegisteredNameAndTheUnregisteredForm)
{
    orvtest::LogCapture log;
    // The name is taken, so the preset comes back and the text is not used. The three nines lie
    // outside 0-1 and would each log a message if they were read; the empty log shows that they
    // are not.
    const orv::Material again = orv::Material::createMat("emerald", "9 9 9 words");
    EXPECT_TRUE(orvtest::stopLogged(log).empty());
    EXPECT_TRUE(again.isSame(orv::Material::emerald));

    // Comparing the size before and after also catches an entry made under some other name, which
    // hasMaterial alone would miss.
    const size_t before = orv::Material::getMaterialMap().size();
    // Given as numbers, shininess is stored unchanged: 0.6 stays 0.6, where the text "0.6" in
    // tenth place would become 76.8.
    const orv::Material loose = orv::Material::createMat("test.loose", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f,
                                                         0.6f, 0.7f, 0.8f, 0.9f, 0.6f);
    EXPECT_FLOAT_EQ(loose.shininess, 0.6f) << "not scaled by 128";
    expectColour(loose.diffuse, 0.4f, 0.5f, 0.6f);
    EXPECT_TRUE(loose.isValid());
    EXPECT_FALSE(orv::Material::hasMaterial(QStringLiteral("test.loose")));
    EXPECT_EQ(orv::Material::getMaterialMap().size(), before);

    // The name is part of the comparison, validity is not.
    orv::Material renamed = orv::Material::emerald;
    // The edits are made on copies, so the shared preset keeps its name and validity for other
    // tests.
    renamed.setName(QStringLiteral("other"));
    EXPECT_FALSE(renamed.isSame(orv::Material::emerald));
    orv::Material invalid = orv::Material::emerald;
    invalid.setValid(false);
    EXPECT_TRUE(invalid.isSame(orv::Material::emerald));
}
