#include "QueryFuzzTarget.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

// A short run of the fuzz target over generated inputs: mostly query characters and text bytes,
// with invalid UTF-8, line ends and NUL bytes among them.
TEST(QueryFuzzSmoke, MarksStayInsideTheText)
{
    const std::string queryAlphabet = "ab \"&|~(){}iw,2-+!.\\*[]^$?";
    const std::string textAlphabet = std::string("ab AB.!?\n\r\t\0", 12)
        + "\xC3\xA4\xE4\xB8\xAD\xE3\x80\x82\xEF\xBB\xBF\xFF\x80";
    std::mt19937 rng(4711);
    for (int round = 0; round < 4000; ++round) {
        std::string input(1, char(rng()));
        const int q = int(rng() % 12);
        for (int i = 0; i < q; ++i)
            input += queryAlphabet[rng() % queryAlphabet.size()];
        input += '\0';
        const int t = int(rng() % 80);
        for (int i = 0; i < t; ++i)
            input += textAlphabet[rng() % textAlphabet.size()];
        ASSERT_TRUE(orvtest::runQueryFuzzInput(reinterpret_cast<const uint8_t *>(input.data()),
                                               input.size()))
            << "round " << round;
    }
}

// Inputs the fuzzer found, each in the scope it was found in and in the two others.
TEST(QueryFuzzSmoke, FoundInputsStayMended)
{
    const std::string found[] = {
        // \C over a character outside the Basic Multilingual Plane gave an empty mark.
        std::string("\x05\\C\0\xF1\x9A\x9A\x9A", 8),
    };
    for (const std::string &input : found) {
        for (char scope = 0; scope < 3; ++scope) {
            std::string variant = input;
            variant[0] = char((variant[0] & ~3) | scope);
            SCOPED_TRACE(testing::Message() << "flags " << int(variant[0]));
            EXPECT_TRUE(orvtest::runQueryFuzzInput(
                reinterpret_cast<const uint8_t *>(variant.data()), variant.size()));
        }
    }
}
