// Cursor over an id-keyed map: a cached map of the database or a plain map an
// element keeps of its own. Over a cached map every move onto an entry leaves
// that entry cached, so looking up the current id again costs no search.
// Erasing the entry under the cursor makes the cursor unusable.
#pragma once

#include "foundation/core/CqvCachedMap.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <type_traits>

template <class T> class CqvMapIterator {
public:
    using plain_map = std::map<std::int32_t, T>;

    // A cursor over no map: done at once, counts 0.
    CqvMapIterator() = default;
    explicit CqvMapIterator(CqvCachedMap<T>& map) : m_cached(&map) { First(); }
    explicit CqvMapIterator(plain_map& map) : m_plain(&map) { First(); }
    CqvMapIterator(const CqvMapIterator&) = default;
    CqvMapIterator& operator=(const CqvMapIterator&) = default;
    virtual ~CqvMapIterator() = default;

    void First() {
        if (plain_map* map = Map())
            MoveTo(map->begin());
    }
    void Next() {
        if (!IsDone())
            MoveTo(std::next(m_position));
    }
    bool IsDone() const {
        const plain_map* map = Map();
        return map == nullptr || m_position == map->end();
    }
    int GetCount() const {
        const plain_map* map = Map();
        return map == nullptr ? 0 : static_cast<int>(map->size());
    }
    // Only while the cursor is not done.
    T& GetCurrent() const { return m_position->second; }

    // Not found leaves the cursor past the end.
    bool Seek(std::int32_t id) {
        plain_map* map = Map();
        if (map == nullptr)
            return false;
        MoveTo(map->find(id));
        return !IsDone();
    }

    // The first entry holding the pointer; the cursor stays where it was when
    // no entry holds it.
    bool FindElement(T element) requires std::is_pointer_v<T> {
        plain_map* map = Map();
        if (map == nullptr)
            return false;
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (it->second == element) {
                MoveTo(it);
                return true;
            }
        }
        return false;
    }

private:
    plain_map* Map() const { return m_cached != nullptr ? &m_cached->m_entries : m_plain; }
    void MoveTo(typename plain_map::iterator position) {
        m_position = position;
        if (m_cached != nullptr && position != m_cached->m_entries.end())
            m_cached->m_cache = position;
    }

    CqvCachedMap<T>* m_cached = nullptr;
    plain_map* m_plain = nullptr;
    typename plain_map::iterator m_position{};
};
