#include "main/ProgramEntry.h"

#include <orv/Platform.h>

int main(int argc, char **argv, char **envp)
{
    orv::pinLocalTimeZone();
    // Searches run on many threads that keep many small records.
    orv::growHeapsInLargeSteps();
    return orvFinder::run_program(argc, argv, envp);
}
