/*
 * Matches an opener by the exact, case-sensitive text of its name().
 */
#include <orv/FileOpener.h>

namespace orv {

bool FileOpener::is_name(const QString &text) const
{
    // The cast lets this const method call name().
    return const_cast<FileOpener *>(this)->name() == text;
}

} // namespace orv
