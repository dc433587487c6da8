// main() of the test areas that need the GUI kernel: one kernel for the executable (calls posted
// from workers run through it).
#include "KernelTestMain.h"
#include "TestKernel.h"

namespace orvtest {

namespace {
TestKernel *theKernel = nullptr;
}

TestKernel &testKernel()
{
    return *theKernel;
}

} // namespace orvtest

int main(int argc, char **argv)
{
    return orvtest::runTestsInKernel(argc, argv, "kelvotest", &orvtest::theKernel);
}
