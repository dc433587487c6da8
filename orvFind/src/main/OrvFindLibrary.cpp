#include "main/OrvFindLibrary.h"

namespace orvFinder {

void registerLibrary()
{
}

} // namespace orvFinder
