// Orders shot indices by their distance to the nearer shot of the initial
// pair, so that shots beside the calibrated pair are tried first.
#pragma once

#include <algorithm>
#include <cstdint>

class KeyFrameDistanceLess {
public:
    KeyFrameDistanceLess(std::int32_t a, std::int32_t b) : m_a(a), m_b(b) {}

    bool operator()(std::int32_t x, std::int32_t y) const { return Key(x) < Key(y); }

    // min((x - a)^2, (x - b)^2). Two 32-bit indices lie up to 2^32 - 1
    // apart; that square fits 64 unsigned bits.
    std::uint64_t Key(std::int32_t x) const { return std::min(Square(x, m_a), Square(x, m_b)); }

private:
    static std::uint64_t Square(std::int32_t x, std::int32_t k) {
        const std::int64_t d = static_cast<std::int64_t>(x) - k;
        const std::uint64_t m = static_cast<std::uint64_t>(d < 0 ? -d : d);
        return m * m;
    }

    std::int32_t m_a;
    std::int32_t m_b;
};
