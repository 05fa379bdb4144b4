// A small map from shot id to a value, ordered by id, held in one vector:
// a patch keeps one per point and per face, and a node per shot of a
// std::map made the visibility pass an allocation storm. Answers the
// std::map questions its readers ask.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T> class TxShotMap {
public:
    using value_type = std::pair<int, T>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    void reserve(std::size_t n) { m_entries.reserve(n); }

    iterator find(int shot) {
        const iterator at = LowerBound(shot);
        return at != end() && at->first == shot ? at : end();
    }
    const_iterator find(int shot) const {
        const const_iterator at = LowerBound(shot);
        return at != end() && at->first == shot ? at : end();
    }
    std::size_t count(int shot) const { return find(shot) != end() ? 1 : 0; }
    T& at(int shot) {
        const iterator found = find(shot);
        if (found == end())
            throw std::out_of_range("no entry for the shot");
        return found->second;
    }
    const T& at(int shot) const {
        const const_iterator found = find(shot);
        if (found == end())
            throw std::out_of_range("no entry for the shot");
        return found->second;
    }
    T& operator[](int shot) {
        // Shots mostly come in increasing order: appending is the usual case.
        if (m_entries.empty() || m_entries.back().first < shot) {
            m_entries.emplace_back(shot, T());
            return m_entries.back().second;
        }
        const iterator at = LowerBound(shot);
        if (at != end() && at->first == shot)
            return at->second;
        return m_entries.insert(at, value_type(shot, T()))->second;
    }
    bool operator==(const TxShotMap& other) const { return m_entries == other.m_entries; }

private:
    iterator LowerBound(int shot) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), shot,
                                [](const value_type& e, int s) { return e.first < s; });
    }
    const_iterator LowerBound(int shot) const {
        return std::lower_bound(m_entries.begin(), m_entries.end(), shot,
                                [](const value_type& e, int s) { return e.first < s; });
    }

    std::vector<value_type> m_entries;
};
