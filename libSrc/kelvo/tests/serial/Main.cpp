// The serial tests run with an application object, as Qt's serial port expects.
#include "FreshLogger.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    orvtest::installFreshLoggerPerTest();
    return RUN_ALL_TESTS();
}
