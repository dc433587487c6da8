#pragma once

#include <orv/base_export.h>

namespace orv {

// Process-wide map from library ident (the upper 16 bits of a log flag word) to a short name.
class ORV_BASE_EXPORT OrvLibraries
{
public:
    OrvLibraries() = delete;

    // Registers or renames a library; names longer than 128 bytes are refused.
    static void addLib(unsigned ident, const char *libName);
    // The name padded to the longest registered name (shorter ones end in "*"); the table is
    // frozen at the first call. Unknown idents give "UN-KN:<ident>", valid until the calling
    // thread asks for the next unknown ident.
    static const char *libNameByIdent(unsigned ident);
};

} // namespace orv
