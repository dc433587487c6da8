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
