/*
 * Evaluates raster operations on all 24 colour bits at once: each set bit i of the code's truth
 * table switches on the colour bits whose operands spell i in binary.
 */
#include "platform/gfx/pfRop.h"

std::uint32_t pfApplyRop2(int code, std::uint32_t pen, std::uint32_t dst) {
    // Codes start at 1, so R2_MASKPEN (9) gives table 8: only entry 3 is set, which is pen & dst.
    const unsigned table = static_cast<unsigned>(code - 1) & 0xFu;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 4; ++i) {
        if (!((table >> i) & 1u))
            continue;
        result |= ((i & 2u) ? pen : ~pen) & ((i & 1u) ? dst : ~dst);
    }
    return result & 0xFFFFFFu;
}

std::uint32_t pfApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t src, std::uint32_t dst) {
    const unsigned table = pfRop3Table(rop);
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((table >> i) & 1u))
            continue;
        result |= ((i & 4u) ? pattern : ~pattern) & ((i & 2u) ? src : ~src) & ((i & 1u) ? dst : ~dst);
    }
    return result & 0xFFFFFFu;
}
