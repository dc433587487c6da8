#include "main/ConsoleStart.h"
#include "main/OrvFindLibrary.h"

int main(int argc, char **argv, char **envp)
{
    orvFinder::registerLibrary();
    return orvFinder::runConsole(argc, argv, envp);
}
