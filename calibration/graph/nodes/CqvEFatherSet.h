// The fathers of a graph node: a set of node addresses kept sorted. A shot
// is the son of every residual that observes it and those residuals come and
// go with each minimisation, so a tree node per father cost an allocation and
// a pointer walk each time; iteration stays in address order, as before.
// Most nodes have one father (a residual holds itself, its observation is
// held by the residual): that one is kept in place, without an allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class CqvENode;

class CqvEFatherSet {
public:
    using const_iterator = CqvENode* const*;
    using iterator = const_iterator;

    CqvEFatherSet() = default;
    // The single father's place is inside the set.
    CqvEFatherSet(const CqvEFatherSet&) = delete;
    CqvEFatherSet& operator=(const CqvEFatherSet&) = delete;

    // Returns whether the father was new. New nodes usually have the highest
    // address so far, hence the look at the end first.
    bool insert(CqvENode* father) {
        if (m_items.empty()) {
            if (!m_hasSingle) {
                m_single = father;
                m_hasSingle = true;
                return true;
            }
            if (m_single == father)
                return false;
            m_items.reserve(2);
            m_items.push_back(std::min(m_single, father));
            m_items.push_back(std::max(m_single, father));
            m_single = nullptr;
            m_hasSingle = false;
            return true;
        }
        if (m_items.back() < father) {
            m_items.push_back(father);
            return true;
        }
        const auto at = std::lower_bound(m_items.begin(), m_items.end(), father);
        if (at != m_items.end() && *at == father)
            return false;
        m_items.insert(at, father);
        return true;
    }
    std::size_t erase(CqvENode* father) {
        if (m_items.empty()) {
            if (!m_hasSingle || m_single != father)
                return 0;
            m_single = nullptr;
            m_hasSingle = false;
            return 1;
        }
        const auto at = std::lower_bound(m_items.begin(), m_items.end(), father);
        if (at == m_items.end() || *at != father)
            return 0;
        m_items.erase(at);
        if (m_items.empty())
            std::vector<CqvENode*>().swap(m_items);
        return 1;
    }
    std::size_t count(CqvENode* father) const {
        return std::binary_search(begin(), end(), father) ? 1 : 0;
    }
    bool empty() const { return size() == 0; }
    std::size_t size() const { return m_items.empty() ? (m_hasSingle ? 1 : 0) : m_items.size(); }
    const_iterator begin() const { return m_items.empty() ? &m_single : m_items.data(); }
    const_iterator end() const { return begin() + size(); }

private:
    // Two fathers or more; empty while there is at most one, in m_single.
    std::vector<CqvENode*> m_items;
    CqvENode* m_single = nullptr;
    bool m_hasSingle = false;
};
