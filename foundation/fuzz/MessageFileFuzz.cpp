// libFuzzer target: the message catalogue file read by CqvMessageServer.
// Reading must end, never crash, and give the same texts when read again.
#include "foundation/text/qvMessageFuzzEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (qvMessageFuzzEntry(data, size) == EqvMessageFuzzOutcome::Broken)
        std::abort();
    return 0;
}
