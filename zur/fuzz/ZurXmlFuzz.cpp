// libFuzzer target for the ZUR container reader: the document builder with
// a block reader that reads each section into the manager's databases.
#include "zur/fuzz/ZurXmlEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const EZurTextOutcome outcome = zurXmlEntry(data, size);
    if (outcome == EZurTextOutcome::Unreadable || outcome == EZurTextOutcome::Unstable)
        __builtin_trap();
    return 0;
}
