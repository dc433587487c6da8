/*
 * Glues random header pieces into 6000 inputs and gives each to runHttpFuzzInput, which returns
 * false when a parsed header breaks its rules. The first failure ends the test and names its
 * round.
 */
#include "HttpFuzzTarget.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// A short run of the fuzz target over generated inputs: header pieces, line ends in every form,
// NUL and high bytes among them.
TEST(HttpFuzzSmoke, TextsStayCleanAndReadBack)
{
    // "\r\n" stands twice to double its chance. The NUL needs a length, as a plain literal would
    // end before it.
    const std::vector<std::string> pieces = {"GET",
                                             "HTTP/1.1",
                                             "HTTP/1.0 200 OK",
                                             "http",
                                             " ",
                                             "\t",
                                             ":",
                                             ": ",
                                             "/a?b=1",
                                             "Host",
                                             "host",
                                             "Content-Length",
                                             "content-length",
                                             "1",
                                             "2",
                                             "x",
                                             "\r\n",
                                             "\r\n",
                                             "\n",
                                             "\r",
                                             std::string(1, '\0'),
                                             "\xE9",
                                             "\xC3\xA9",
                                             "Cookie: s",
                                             "[::1]:80"};
    // The fixed seed and the plain remainders, instead of a library distribution, make a failing
    // round repeatable.
    std::mt19937 rng(2024);
    for (int round = 0; round < 6000; ++round) {
        std::string input;
        // Half of the inputs get a proper first line, so that enough are accepted to reach the
        // read-back check.
        if (rng() % 2)
            input = rng() % 2 ? "GET / HTTP/1.1\r\n" : "HTTP/1.1 204 No\r\n";
        // Gives 0 to 23 pieces, so empty input can occur too.
        const int n = int(rng() % 24);
        for (int i = 0; i < n; ++i)
            input += pieces[rng() % pieces.size()];
        ASSERT_TRUE(orvtest::runHttpFuzzInput(reinterpret_cast<const uint8_t *>(input.data()),
                                              input.size()))
            << "round " << round;
    }
}
