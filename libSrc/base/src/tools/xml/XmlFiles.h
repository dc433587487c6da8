#pragma once

#include <QString>

namespace orv::xml {

// Where an INCLUDE's file lies: an absolute value as it is, a relative one in the folder of the
// including document (the current folder for a document read from memory).
QString resolveIncludePath(const QString &includingFile, const QString &value);

// The files being read on this thread, innermost last; an INCLUDE of one of them is a cycle.
class IncludeChain
{
public:
    explicit IncludeChain(const QString &path);
    ~IncludeChain();
    IncludeChain(const IncludeChain &) = delete;
    IncludeChain &operator=(const IncludeChain &) = delete;

    static bool contains(const QString &path);
    static QString key(const QString &path);

private:
    bool pushed = false;
};

} // namespace orv::xml
