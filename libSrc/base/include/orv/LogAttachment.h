#pragma once

#include <orv/base_export.h>

#include <orv/XMemFile.h>

namespace orv {

// A named block of memory that rides along with one log message, which owns it.
class ORV_BASE_EXPORT LogAttachment : public XMemFile
{
public:
    LogAttachment();
    // A copy of the memory, or its contents taken over (the source is left empty).
    explicit LogAttachment(const XMemFile &mem);
    explicit LogAttachment(XMemFile &&mem);
    LogAttachment(const LogAttachment &other);
    LogAttachment(LogAttachment &&other) noexcept;
    LogAttachment &operator=(const LogAttachment &other);
    LogAttachment &operator=(LogAttachment &&other) noexcept;
    ~LogAttachment() override;

    // The byte count of the memory.
    int getSize() const;
};

} // namespace orv
