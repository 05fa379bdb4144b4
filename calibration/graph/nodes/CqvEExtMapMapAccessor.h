// Reads one value out of a two-level map (first key, then second key),
// such as the by-feature view of the observation table.
#pragma once

#include <map>

template <class V, class K> class CqvEExtMapMapAccessor {
public:
    using value_type = V;
    using Table = std::map<K, std::map<K, V>>;

    CqvEExtMapMapAccessor(const Table* table, K first, K second)
        : m_table(table), m_first(first), m_second(second) {}

    // False, with out untouched, when the pair is not in the table. Never
    // inserts.
    bool Read(V& out) const {
        if (!m_table)
            return false;
        const auto outer = m_table->find(m_first);
        if (outer == m_table->end())
            return false;
        const auto inner = outer->second.find(m_second);
        if (inner == outer->second.end())
            return false;
        out = inner->second;
        return true;
    }

    const Table* GetTable() const { return m_table; }
    K GetFirstKey() const { return m_first; }
    K GetSecondKey() const { return m_second; }

private:
    const Table* m_table;
    K m_first;
    K m_second;
};
