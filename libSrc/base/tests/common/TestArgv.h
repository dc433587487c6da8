#pragma once

#include <QByteArray>

#include <initializer_list>
#include <vector>

namespace orvtest {

// An argument vector as main receives it: owned C strings and a closing null pointer.
struct Argv
{
    std::vector<QByteArray> bytes;
    std::vector<char *> ptrs;

    Argv(std::initializer_list<const char *> args)
    {
        for (const char *a : args)
            bytes.emplace_back(a);
        for (QByteArray &b : bytes)
            ptrs.push_back(b.data());
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(bytes.size()); }
    char **argv() { return ptrs.data(); }
};

} // namespace orvtest
