#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace orvtest {

// One row of a text table: what the row proves, the text made and the text expected.
struct TextCase
{
    const char *what;
    QString got;
    QString expected;
};

inline void checkTexts(const std::vector<TextCase> &cases)
{
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.toStdString(), c.expected.toStdString());
    }
}

} // namespace orvtest
