#include "main/ProgramEntry.h"

#include <orv/Platform.h>

int main(int argc, char **argv, char **envp)
{
    orv::pinLocalTimeZone();
    return orvFinder::run_program(argc, argv, envp);
}
