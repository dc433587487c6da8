#include "main/ConsoleStart.h"
#include "main/OrvFindLibrary.h"

#include <orv/Platform.h>

int main(int argc, char **argv, char **envp)
{
    orv::pinLocalTimeZone();
    orvFinder::registerLibrary();
    return orvFinder::runConsole(argc, argv, envp);
}
