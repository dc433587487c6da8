// main() of the test areas that need the GUI kernel: one kernel for the executable (calls posted
// from workers run through it).
#include "KernelTestMain.h"

#include <orv/KernelGUI.h>

int main(int argc, char **argv)
{
    return orvtest::runTestsInKernel<orv::KernelGUI>(argc, argv, "kelvotest");
}
