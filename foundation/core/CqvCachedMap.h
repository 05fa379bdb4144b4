// Ordered map from 32-bit element ids to values that remembers the entry
// found last, so that a walk that looks up each entry it moves to costs no
// search. The id -1 stands for the first entry. Pointed-to elements are
// never deleted.
#pragma once

#include <cstdint>
#include <map>
#include <type_traits>

template <class T> class CqvCachedMap {
public:
    using map_type = std::map<std::int32_t, T>;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;
    // Pointer values are handed out as the pointer (null when missing), other
    // values as a pointer to the stored value in place (null when missing).
    using lookup_type = std::conditional_t<std::is_pointer_v<T>, T, T*>;

    CqvCachedMap() : m_cache(m_entries.end()) {}
    // A copy starts with nothing cached.
    CqvCachedMap(const CqvCachedMap& other) : m_entries(other.m_entries), m_cache(m_entries.end()) {}
    CqvCachedMap& operator=(const CqvCachedMap& other) {
        if (this != &other) {
            m_entries = other.m_entries;
            m_cache = m_entries.end();
        }
        return *this;
    }
    virtual ~CqvCachedMap() = default;

    lookup_type Lookup(std::int32_t id) {
        const iterator found = FindEntry(id);
        if (found == m_entries.end())
            return nullptr;
        if constexpr (std::is_pointer_v<T>)
            return found->second;
        else
            return &found->second;
    }
    // Inserts or replaces; the entry set becomes the cached one.
    void SetAt(std::int32_t id, const T& value) { m_cache = m_entries.insert_or_assign(id, value).first; }
    void RemoveKey(std::int32_t id) {
        const iterator found = m_entries.find(id);
        if (found == m_entries.end())
            return;
        if (m_cache == found)
            m_cache = m_entries.end();
        m_entries.erase(found);
    }
    void RemoveAll() {
        m_entries.clear();
        m_cache = m_entries.end();
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // The names the document database and the camera record use.
    lookup_type Find(std::int32_t id) { return Lookup(id); }
    // Also true for a key whose stored pointer is null.
    bool Contains(std::int32_t id) { return FindEntry(id) != m_entries.end(); }
    void Set(std::int32_t id, const T& value) { SetAt(id, value); }
    void Erase(std::int32_t id) { RemoveKey(id); }
    void Clear() { RemoveAll(); }

    // Walk in ascending id order.
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    // A cursor leaves the entry it moves onto cached.
    template <class> friend class CqvMapIterator;

    // The cached entry when it has the key, else a search that caches what it
    // finds; a failed search keeps the cache.
    iterator FindEntry(std::int32_t id) {
        if (m_entries.empty())
            return m_entries.end();
        if (id == -1)
            id = m_entries.begin()->first;
        if (m_cache != m_entries.end() && m_cache->first == id)
            return m_cache;
        const iterator found = m_entries.find(id);
        if (found != m_entries.end())
            m_cache = found;
        return found;
    }

    map_type m_entries;
    iterator m_cache;
};
