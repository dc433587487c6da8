// Runs a batch of the registered programs: "orvRegression <test file or name filter>".

#include "main/OrvFindLibrary.h"

#include <orv/RegressionTests.h>

int main(int argc, char **argv, char **envp)
{
    orvFinder::registerLibrary();
    return orv::RegressionTests::execRegressionTests(argc, argv, envp);
}
