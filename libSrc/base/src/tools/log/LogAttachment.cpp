/*
 * A memory file that can be attached to a log message; construction, copy and move are left to
 * XMemFile, which holds the data.
 */
#include <orv/LogAttachment.h>

#include <utility>

namespace orv {

LogAttachment::LogAttachment() = default;

LogAttachment::LogAttachment(const XMemFile &mem)
    : XMemFile(mem)
{ }

LogAttachment::LogAttachment(XMemFile &&mem)
    : XMemFile(std::move(mem))
{ }

LogAttachment::LogAttachment(const LogAttachment &other) = default;

LogAttachment::LogAttachment(LogAttachment &&other) noexcept
    : XMemFile(std::move(other))
{ }

LogAttachment &LogAttachment::operator=(const LogAttachment &other) = default;

LogAttachment &LogAttachment::operator=(LogAttachment &&other) noexcept
{
    XMemFile::operator=(std::move(other));
    return *this;
}

LogAttachment::~LogAttachment() = default;

int LogAttachment::getSize() const
{
    // Narrowed to int, so the result is meaningful for lengths up to 2147483647 bytes.
    return static_cast<int>(length());
}

} // namespace orv
