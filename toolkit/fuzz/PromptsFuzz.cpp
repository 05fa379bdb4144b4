// libFuzzer target over the remembered prompt answers ("prompts.ini"):
//   build with -DTF_FUZZ=ON, run build-fuzz/fuzz/prompts_fuzz <new corpus>
//   toolkit/tests/data/prompts-seeds
#include "toolkit/fuzz/PromptsFuzzEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!tkFuzzPromptAnswers(data, size))
        std::abort();
    return 0;
}
