// Texture records of one half-edge by mapping channel, in channel order;
// reads like the std::map it stands for (empty, find, count, erase, []
// and iteration over (channel, record) pairs, given by value).
//
// 32 bits: a half-edge nearly always holds a single record on channel 0,
// kept as the record's index in the records' range (times two); anything
// else (other channels, a null record, several channels, a record made
// outside the range) moves to a small table on the heap, kept by number in
// a shared registry and marked by the low bit.
#pragma once

#include "mesh/CqvEntityLink.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class CqvUV;

class CqvUVSlots {
public:
    using value_type = std::pair<int, CqvUV*>;

    class const_iterator {
    public:
        struct Arrow {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };
        // Not "slots": Qt's headers define that word away, and this header
        // is read after them in the program's sources.
        const_iterator(const CqvUVSlots* owner, int index) : m_slots(owner), m_index(index) {}
        value_type operator*() const { return m_slots->At(m_index); }
        Arrow operator->() const { return Arrow{m_slots->At(m_index)}; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const CqvUVSlots* m_slots;
        int m_index;
    };
    using iterator = const_iterator;

    CqvUVSlots() = default;
    CqvUVSlots(const CqvUVSlots& other) { *this = other; }
    CqvUVSlots& operator=(const CqvUVSlots& other) {
        if (this != &other) {
            clear();
            if (!other.IsTable()) {
                m_word = other.m_word;
            } else {
                const Table* t = other.GetTable();
                for (int i = 0; i < t->size; ++i)
                    (*this)[Entries(t)[i].first] = Entries(t)[i].second;
            }
        }
        return *this;
    }
    ~CqvUVSlots() { clear(); }

    bool empty() const { return m_word == 0; }
    std::size_t size() const {
        if (m_word == 0)
            return 0;
        return IsTable() ? static_cast<std::size_t>(GetTable()->size) : 1;
    }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, static_cast<int>(size())); }

    const_iterator find(int channel) const {
        if (m_word == 0)
            return end();
        if (!IsTable())
            return channel == 0 ? begin() : end();
        const Table* t = GetTable();
        for (int i = 0; i < t->size; ++i)
            if (Entries(t)[i].first == channel)
                return const_iterator(this, i);
        return end();
    }
    std::size_t count(int channel) const { return find(channel) == end() ? 0 : 1; }
    // The record of a channel, null when missing.
    CqvUV* Get(int channel) const {
        if (!IsTable())
            return channel == 0 ? Record(m_word) : nullptr;
        const Table* t = GetTable();
        for (int i = 0; i < t->size; ++i)
            if (Entries(t)[i].first == channel)
                return Entries(t)[i].second;
        return nullptr;
    }
    // Puts a record on a channel (made when missing), as [] would.
    void Set(int channel, CqvUV* uv) {
        if (channel == 0 && !IsTable() && Space::Holds(uv)) {
            m_word = Space::IndexOf(uv) << 1;
            return;
        }
        (*this)[channel] = uv;
    }

    // The record slot of a channel, made (null) when missing.
    CqvUV*& operator[](int channel) {
        Table* t = MakeTable();
        int at = 0;
        while (at < t->size && Entries(t)[at].first < channel)
            ++at;
        if (at < t->size && Entries(t)[at].first == channel)
            return Entries(t)[at].second;
        if (t->size == t->capacity)
            t = Grow(t, t->capacity * 2);
        for (int i = t->size; i > at; --i)
            Entries(t)[i] = Entries(t)[i - 1];
        Entries(t)[at] = value_type(channel, nullptr);
        ++t->size;
        return Entries(t)[at].second;
    }
    std::size_t erase(int channel) {
        if (m_word == 0)
            return 0;
        if (!IsTable()) {
            if (channel != 0)
                return 0;
            m_word = 0;
            return 1;
        }
        Table* t = GetTable();
        for (int i = 0; i < t->size; ++i) {
            if (Entries(t)[i].first != channel)
                continue;
            for (int k = i; k + 1 < t->size; ++k)
                Entries(t)[k] = Entries(t)[k + 1];
            if (--t->size == 0)
                clear();
            return 1;
        }
        return 0;
    }
    void clear() {
        if (IsTable())
            Free(GetTable());
        m_word = 0;
    }

private:
    // Followed by capacity entries.
    struct Table {
        int size;
        int capacity;
    };
    using Space = CqvEntitySpace<CqvUV>;
    static CqvUV* Record(std::uint32_t word) { return Space::At(word >> 1); }

    // Tables by number; never destroyed, as meshes outlive static ones.
    struct Registry {
        std::vector<Table*> tables;
        std::vector<std::uint32_t> freeNumbers;
    };
    static Registry& Tables() {
        static Registry* registry = new Registry;
        return *registry;
    }

    static value_type* Entries(Table* t) { return reinterpret_cast<value_type*>(t + 1); }
    static const value_type* Entries(const Table* t) { return reinterpret_cast<const value_type*>(t + 1); }

    bool IsTable() const { return (m_word & 1) != 0; }
    Table* GetTable() const { return Tables().tables[m_word >> 1]; }
    value_type At(int index) const {
        if (!IsTable())
            return value_type(0, Record(m_word));
        return Entries(GetTable())[index];
    }
    static Table* Allocate(int capacity) {
        const std::size_t bytes = sizeof(Table) + sizeof(value_type) * static_cast<std::size_t>(capacity);
        Table* t = static_cast<Table*>(::operator new(bytes));
        t->size = 0;
        t->capacity = capacity;
        return t;
    }
    // Frees the table this holds and its number.
    void Free(Table* t) {
        Registry& registry = Tables();
        registry.tables[m_word >> 1] = nullptr;
        registry.freeNumbers.push_back(m_word >> 1);
        ::operator delete(static_cast<void*>(t));
    }
    Table* Grow(Table* t, int capacity) {
        Table* g = Allocate(capacity);
        for (int i = 0; i < t->size; ++i)
            Entries(g)[i] = Entries(t)[i];
        g->size = t->size;
        ::operator delete(static_cast<void*>(t));
        Tables().tables[m_word >> 1] = g; // same number
        return g;
    }
    Table* MakeTable() {
        if (IsTable())
            return GetTable();
        Table* t = Allocate(2);
        if (m_word != 0) {
            Entries(t)[0] = value_type(0, Record(m_word));
            t->size = 1;
        }
        Registry& registry = Tables();
        std::uint32_t number;
        if (!registry.freeNumbers.empty()) {
            number = registry.freeNumbers.back();
            registry.freeNumbers.pop_back();
            registry.tables[number] = t;
        } else {
            if (registry.tables.size() >= (std::size_t(1) << 31)) {
                ::operator delete(static_cast<void*>(t));
                throw std::bad_alloc();
            }
            number = static_cast<std::uint32_t>(registry.tables.size());
            registry.tables.push_back(t);
        }
        m_word = (number << 1) | 1;
        return t;
    }

    std::uint32_t m_word = 0;
};
