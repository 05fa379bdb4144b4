// The fathers of a graph node: a set of node addresses kept sorted in one
// vector. A shot is the son of every residual that observes it and those
// residuals come and go with each minimisation, so a tree node per father
// cost an allocation and a pointer walk each time; iteration stays in
// address order, as before.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class CqvENode;

class CqvEFatherSet {
public:
    using const_iterator = std::vector<CqvENode*>::const_iterator;
    using iterator = const_iterator;

    // Returns whether the father was new. New nodes usually have the highest
    // address so far, hence the look at the end first.
    bool insert(CqvENode* father) {
        if (m_items.empty() || m_items.back() < father) {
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
        const auto at = std::lower_bound(m_items.begin(), m_items.end(), father);
        if (at == m_items.end() || *at != father)
            return 0;
        m_items.erase(at);
        if (m_items.empty())
            std::vector<CqvENode*>().swap(m_items);
        return 1;
    }
    std::size_t count(CqvENode* father) const {
        return std::binary_search(m_items.begin(), m_items.end(), father) ? 1 : 0;
    }
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    std::vector<CqvENode*> m_items;
};
