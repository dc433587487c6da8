#pragma once

#include <orv/XLineInfo.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Random access to the lines of a text source by record; hit-mark layers point to it.
class ORV_BASE_EXPORT XDirectLineAccess
{
public:
    virtual QString lineAt(uint index) const = 0;
    virtual QString lineAt(const XLineInfo &li) const = 0;
    virtual QString paragraphAt(uint index) const = 0;
    virtual QString lineAtRamPos(int pos) const = 0;
    virtual XLineInfo lineInfoAtRamPos(int pos) const = 0;
    virtual quint64 countLines() const = 0;
    virtual quint64 longestLine() const = 0;
    virtual quint64 countAllBytes() const = 0;
    virtual QString toString(bool details) const = 0;
    virtual QString midString(uint posStart, uint posEnd) const = 0;

protected:
    ~XDirectLineAccess() = default;
};

} // namespace orv
