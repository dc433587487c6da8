// main() of the window tests: one GUI kernel for the executable under the command "app".
#include "WindowsFixture.h"

#include "KernelTestMain.h"

namespace orvtest {

namespace {
TestKernel *theKernel = nullptr;
}

TestKernel &windowsKernel()
{
    return *theKernel;
}

} // namespace orvtest

int main(int argc, char **argv)
{
    return orvtest::runTestsInKernel(argc, argv, "wintest", &orvtest::theKernel);
}
