// An ordered list of tetrahedra; it does not own them.
#pragma once

#include <cstddef>
#include <vector>

class Tetrahedron;

// Keeps insertion order and accepts repeated entries.
class TetrahedronList {
public:
    void Append(Tetrahedron* t) { m_items.push_back(t); }
    std::size_t GetCount() const { return m_items.size(); }
    // The index is not checked, so i must be below GetCount().
    Tetrahedron* GetAt(std::size_t i) const { return m_items[i]; }

    // Append may move the storage, which invalidates iterators taken before it.
    std::vector<Tetrahedron*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Tetrahedron*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Tetrahedron*> m_items;
};
