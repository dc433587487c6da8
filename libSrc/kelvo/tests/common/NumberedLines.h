#pragma once

// A text whose lines say their numbers, "line 1" to "line <count>", the word "hit" after those of
// the lines named: a line read back from a view tells where it stands.

#include <QByteArray>

#include <algorithm>
#include <initializer_list>

namespace orvtest {

inline QByteArray numberedLines(int count, std::initializer_list<int> hits)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i) {
        const bool hit = std::find(hits.begin(), hits.end(), i) != hits.end();
        text += "line " + QByteArray::number(i) + (hit ? " hit\n" : "\n");
    }
    return text;
}

} // namespace orvtest
