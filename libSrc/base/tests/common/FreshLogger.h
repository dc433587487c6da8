#pragma once

// Gives every test case of an executable a logger as in a fresh process, also when one process
// runs all its cases (CTest runs each case on its own; a plain run of the executable does not).
// Install it once per executable, from a static initialiser:
//     const bool freshLogger = orvtest::installFreshLoggerPerTest();

#include "LogRecorder.h"

#include <orv/Logger.h>

#include <gtest/gtest.h>

namespace orvtest {

class FreshLoggerPerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        LoggerState::reset();
        CountedMessage::destroyed().store(0);
    }
};

inline bool installFreshLoggerPerTest()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshLoggerPerTest);
    return true;
}

} // namespace orvtest
