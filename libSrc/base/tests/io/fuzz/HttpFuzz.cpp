// libFuzzer entry: the header parsers over arbitrary bytes.
#include "../HttpFuzzTarget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!orvtest::runHttpFuzzInput(data, size))
        std::abort();
    return 0;
}
