// Ordered map from keys to values with the ordered map's own operations.
// Neither keys nor values are deleted.
#pragma once

#include <map>

template <class K, class V> class CqvtlMap {
public:
    using map_type = std::map<K, V>;
    using key_type = typename map_type::key_type;
    using mapped_type = typename map_type::mapped_type;
    using value_type = typename map_type::value_type;
    using size_type = typename map_type::size_type;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;

    CqvtlMap() = default;
    CqvtlMap(const CqvtlMap&) = default;
    CqvtlMap& operator=(const CqvtlMap&) = default;
    virtual ~CqvtlMap() = default;

    // Creates the entry with a default value when it is missing.
    V& operator[](const K& key) { return m_map[key]; }
    iterator find(const K& key) { return m_map.find(key); }
    const_iterator find(const K& key) const { return m_map.find(key); }
    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    size_type size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    size_type count(const K& key) const { return m_map.count(key); }
    size_type erase(const K& key) { return m_map.erase(key); }
    iterator erase(const_iterator pos) { return m_map.erase(pos); }
    void clear() { m_map.clear(); }

private:
    map_type m_map;
};
