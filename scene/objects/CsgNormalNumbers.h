// The numbers a mesh export gives its rounded normals (keyed by the rounded
// components in thousandths, equal exactly when those are): from 1 in the
// order first asked for, equal keys sharing one.
// A key of a unit direction (each component within +-kReach thousandths) is
// packed into one word, so that the table of a large mesh's normals takes 16
// bytes a place and stays in the nearer caches; any other key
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
        if (2 * (m_packed + 1) > m_table.size())
            Grow();
        const std::uint64_t packed = Pack(key);
        Slot& slot = m_table[Find(packed)];
        if (slot.number == 0) {
            slot.key = packed;
            slot.number = Add(key);
            ++m_packed;
        }
        return slot.number;
    }
    // The normal of each number, number 1 first.
    std::vector<CqvVect3<double>> normals;

private:
    static constexpr std::int64_t kReach = (1 << 20) - 1;
    struct Slot {
        std::uint64_t key;
        int number; // 0: empty
    };

    static bool Packs(const Key& key) {
        for (const std::int64_t c : key)
            if (c < -kReach || c > kReach)
                return false;
        return true;
    }
    // 21 bits a component, offset to be non-negative.
    static std::uint64_t Pack(const Key& key) {
        std::uint64_t packed = 0;
        for (const std::int64_t c : key)
            packed = (packed << 21) | static_cast<std::uint64_t>(c + kReach);
        return packed;
    }
    std::size_t Find(std::uint64_t packed) const {
        const std::size_t mask = m_table.size() - 1;
        std::size_t at = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_table[at].number != 0 && m_table[at].key != packed)
            at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_table.size()), Slot{0, 0});
        old.swap(m_table);
        for (const Slot& slot : old)
            if (slot.number != 0)
                m_table[Find(slot.key)] = slot;
    }
    int Add(const Key& key) {
        normals.emplace_back(static_cast<double>(key[0]) * 0.001, static_cast<double>(key[1]) * 0.001,
                               static_cast<double>(key[2]) * 0.001);
        return static_cast<int>(normals.size());
    }

    std::vector<Slot> m_table;
    std::size_t m_packed = 0;
    std::map<Key, int> m_others;
};
