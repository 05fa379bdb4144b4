/*
 * Keeps a contiguous array of point indices that opens a gap on insertion and closes it on
 * removal. Bad indices and failed growth are reported through the polygon and leave the entries as
 * they were. Growth may move the storage, so an address from getZurObject() or newZurObject() must
 * not be kept across a later insertion.
 */
#include "zur/manager/CIndexList.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "zur/manager/CPlxPolygon.h"

namespace AvZur {

CIndexList::CIndexList(CPlxPolygon* polygon, int capacity) : m_polygon(polygon)
{
    if (capacity > 0)
        Reserve(capacity);
}

CIndexList::~CIndexList() { std::free(m_elements); }

void CIndexList::warn(const char* text)
{
    if (m_polygon)
        m_polygon->warn(text);
}

bool CIndexList::Reserve(std::int64_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    // The result goes to a local first, because a failed realloc returns null and leaves the old
    // block allocated.
    void* grown =
        capacity <= INT_MAX ? std::realloc(m_elements, sizeof(std::int32_t) * std::size_t(capacity)) : nullptr;
    if (!grown) {
        warn("No memory availiable");
        return false;
    }
    m_elements = static_cast<std::int32_t*>(grown);
    m_capacity = static_cast<int>(capacity);
    return true;
}

int CIndexList::getCount() { return m_count; }

std::int32_t* CIndexList::getZurObject(int index)
{
    // One unsigned comparison covers both ends: -1 becomes a huge value and fails like an index
    // that is too large.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_count)) {
        warn("getZurObject: Bad index value");
        return nullptr;
    }
    return m_elements + index;
}

std::int32_t* CIndexList::newZurObject(int index)
{
    // Capacity runs 0, 2, 4, 8; the 64-bit product cannot overflow before Reserve() checks it.
    if (m_count == m_capacity && !Reserve(m_capacity == 0 ? 2 : std::int64_t(m_capacity) * 2))
        return nullptr;
    if (index == -1)
        index = m_count;
    if (static_cast<unsigned>(index) > static_cast<unsigned>(m_count)) {
        warn("newZurObject: Bad index value");
        return nullptr;
    }
    // With 5 entries and index 2, three entries move up by one; the ranges overlap, hence memmove.
    std::memmove(m_elements + index + 1, m_elements + index, sizeof(std::int32_t) * std::size_t(m_count - index));
    m_elements[index] = 0;
    ++m_count;
    return m_elements + index;
}

void CIndexList::removeObject(int index)
{
    if (index == -1) {
        if (m_count == 0) {
            warn("removeObject: no more object to remove");
            return;
        }
        index = m_count - 1;
    }
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_count)) {
        warn("removeObject: Bad index value");
        return;
    }
    std::memmove(m_elements + index, m_elements + index + 1, sizeof(std::int32_t) * std::size_t(m_count - index - 1));
    --m_count;
}

} // namespace AvZur
