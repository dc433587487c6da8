// libFuzzer entry: query compilation and evaluation over arbitrary bytes.
#include "../QueryFuzzTarget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!orvtest::runQueryFuzzInput(data, size))
        std::abort();
    return 0;
}
