#include "main/ConsoleStart.h"
#include "main/OrvFindLibrary.h"

#include <orv/Platform.h>

int main(int argc, char **argv, char **envp)
{
    orv::pinLocalTimeZone();
    // Searches run on many threads that keep many small records.
    orv::growHeapsInLargeSteps();
    orvFinder::registerLibrary();
    return orvFinder::runConsole(argc, argv, envp);
}
