/*
 * Enters the program's ident in the library list under "FIND".
 */
#include "main/OrvFindLibrary.h"

#include <orv/OrvLibraries.h>

namespace orvFinder {

void registerLibrary()
{
    orv::OrvLibraries::addLib(FIND_LIBRARY_IDENT, "FIND");
}

} // namespace orvFinder
