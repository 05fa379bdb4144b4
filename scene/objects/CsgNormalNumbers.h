// The numbers a mesh export gives its rounded normals (keyed by the rounded
// components in thousandths, equal exactly when those are): from 1 in the
// order first asked for, equal keys sharing one.
// A key of a unit direction (each component within +-kReach thousandths) is
// packed with its number into one word, so that the table of a large mesh's
// normals takes 8 bytes a place and stays in the nearer caches; any other key
// is kept apart, numbered in the same sequence.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CsgNormalNumbers {
public:
    using Key = std::array<std::int64_t, 3>;

    int NumberOf(const Key& key) {
        if (!Packs(key)) {
            const auto found = m_others.find(key);
            if (found != m_others.end())
                return found->second;
            const int number = Add(key);
            m_others.emplace(key, number);
            return number;
        }
        if (4 * (m_packed + 1) > 3 * m_table.size())
            Grow();
        const std::uint64_t packed = Pack(key);
        std::uint64_t& slot = m_table[Find(packed)];
        if (slot == 0) {
            const int number = Add(key);
            slot = packed | (static_cast<std::uint64_t>(number) << kKeyBits);
            ++m_packed;
        }
        return static_cast<int>(slot >> kKeyBits);
    }
    // The normal of each number, number 1 first.
    std::vector<CqvVect3<double>> normals;

private:
    // A unit direction's components round to within +-1000 thousandths.
    static constexpr std::int64_t kReach = 1023;
    // A place holds a packed key in its low kKeyBits and the key's number
    // (at most INT_MAX) above them; 0 when empty, as no number is 0.
    static constexpr int kKeyBits = 33;
    static constexpr std::uint64_t kKeyMask = (std::uint64_t(1) << kKeyBits) - 1;

    static bool Packs(const Key& key) {
        for (const std::int64_t c : key)
            if (c < -kReach || c > kReach)
                return false;
        return true;
    }
    // 11 bits a component, offset to be non-negative.
    static std::uint64_t Pack(const Key& key) {
        std::uint64_t packed = 0;
        for (const std::int64_t c : key)
            packed = (packed << 11) | static_cast<std::uint64_t>(c + kReach);
        return packed;
    }
    std::size_t Find(std::uint64_t packed) const {
        const std::size_t mask = m_table.size() - 1;
        std::size_t at = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_table[at] != 0 && (m_table[at] & kKeyMask) != packed)
            at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * m_table.size()), 0);
        old.swap(m_table);
        for (const std::uint64_t slot : old)
            if (slot != 0)
                m_table[Find(slot & kKeyMask)] = slot;
    }
    int Add(const Key& key) {
        normals.emplace_back(static_cast<double>(key[0]) * 0.001, static_cast<double>(key[1]) * 0.001,
                               static_cast<double>(key[2]) * 0.001);
        return static_cast<int>(normals.size());
    }

    std::vector<std::uint64_t> m_table;
    std::size_t m_packed = 0;
    std::map<Key, int> m_others;
};
