// The nodes a walk has been through: addresses in an open-addressing table,
// so that a walk over a problem's thousands of nodes makes no allocation per
// node. Membership only; there is no order to iterate. The null address
// counts as always there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CqvENodeAddressSet {
public:
    // True when the address was not there before.
    bool insert(const void* address) {
        if (!address)
            return false;
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        if (!Place(m_slots, address))
            return false;
        ++m_count;
        return true;
    }
    bool contains(const void* address) const {
        if (!address)
            return true;
        if (m_slots.empty())
            return false;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = Hash(address) & mask;; at = (at + 1) & mask) {
            if (m_slots[at] == address)
                return true;
            if (!m_slots[at])
                return false;
        }
    }
    std::size_t size() const { return m_count; }

private:
    static std::size_t Hash(const void* address) {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
    }
    // False when it was there already. The table has a free slot.
    static bool Place(std::vector<const void*>& slots, const void* address) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = Hash(address) & mask;; at = (at + 1) & mask) {
            if (slots[at] == address)
                return false;
            if (!slots[at]) {
                slots[at] = address;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<const void*> slots(m_slots.empty() ? 64 : 2 * m_slots.size(), nullptr);
        for (const void* address : m_slots)
            if (address)
                Place(slots, address);
        m_slots.swap(slots);
    }

    std::vector<const void*> m_slots; // a power of two in size, or empty
    std::size_t m_count = 0;
};
