// Cursor that a slice of a multi-dimensional array returns: it walks one order
// of the array from a search position. The walk idiom:
//     for (auto r = array.SliceAlongDim3(4, 0, shot, 0); r.IsMatching(); r.Next())
//         use(*r.GetItem());
// Any change of the array invalidates the range.
#pragma once

#include <vector>

template <class T> class CqvMultiDimArray;

template <class T> class CqvMultiDimRange {
public:
    CqvMultiDimRange() = default;

    // Valid, and every key of the current item but the walked one equals the
    // slice's key.
    bool IsMatching() const {
        if (!m_valid)
            return false;
        for (int e = 0; e < m_dimensions; ++e)
            if (e != m_walked && m_array->m_keys[e][m_positions[e]] != m_keys[e])
                return false;
        return true;
    }
    // Null once the range is no longer valid.
    T* GetItem() const { return m_valid ? m_item : nullptr; }
    // 0 for a key position outside the array's or for an invalid range.
    int GetKey(int d) const {
        if (!m_valid || d < 0 || d >= m_dimensions)
            return 0;
        return m_array->m_keys[d][m_positions[d]];
    }
    void Next() {
        if (!m_valid)
            return;
        ++m_positions[m_walked];
        MoveTo(m_positions[m_walked]);
    }

private:
    friend class CqvMultiDimArray<T>;

    // Positions in every order follow from the one in the walked order.
    void MoveTo(int position) {
        m_valid = position >= 0 && position < m_array->m_count;
        if (!m_valid) {
            m_item = nullptr;
            return;
        }
        m_array->FollowLinks(m_walked, position, m_positions.data());
        m_item = &m_array->m_items[m_positions[0]];
    }

    CqvMultiDimArray<T>* m_array = nullptr;
    T* m_item = nullptr;
    std::vector<int> m_keys;
    std::vector<int> m_positions;
    int m_dimensions = 0;
    int m_walked = 0;
    bool m_valid = false;
};
