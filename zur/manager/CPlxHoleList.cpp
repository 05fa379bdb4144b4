/*
 * Manages an ordered array of pointers to holes, which the list creates and destroys itself.
 * Growth and shifting move only the pointers, so a hole keeps its address until it is removed or
 * the list is cleared. Failures are reported through the polygon and leave the existing holes in
 * place.
 */
#include "zur/manager/CPlxHoleList.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "zur/manager/CPlxPolygon.h"

namespace AvZur {

CPlxHoleList::~CPlxHoleList()
{
    clear();
    std::free(m_holes);
}

void CPlxHoleList::warn(const char* text)
{
    if (m_polygon)
        m_polygon->warn(text);
}

void CPlxHoleList::clear()
{
    // The count drops before each delete, so a hole being destroyed is no longer counted. The
    // pointer array stays allocated for reuse.
    while (m_count > 0)
        delete m_holes[--m_count];
}

bool CPlxHoleList::Reserve(std::int64_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    // On failure realloc keeps the old array, so m_holes is replaced only after the null check.
    void* grown = capacity <= INT_MAX ? std::realloc(m_holes, sizeof(CPlxHole*) * std::size_t(capacity)) : nullptr;
    if (!grown) {
        warn("No memory availiable");
        return false;
    }
    m_holes = static_cast<CPlxHole**>(grown);
    m_capacity = static_cast<int>(capacity);
    return true;
}

int CPlxHoleList::getCount() { return m_count; }

CPlxHole* CPlxHoleList::getZurObject(int index)
{
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_count)) {
        warn("getZurObject: Bad index value");
        return nullptr;
    }
    return m_holes[index];
}

CPlxHole* CPlxHoleList::newZurObject(int index)
{
    if (m_count == m_capacity && !Reserve(m_capacity == 0 ? 2 : std::int64_t(m_capacity) * 2))
        return nullptr;
    if (index == -1)
        index = m_count;
    // An index equal to the count is allowed and appends; with 3 holes, 0 to 3 are valid.
    if (static_cast<unsigned>(index) > static_cast<unsigned>(m_count)) {
        warn("newZurObject: Bad index value");
        return nullptr;
    }
    // Allocated before the shift, so a failure here leaves no gap in the array.
    CPlxHole* hole = new (std::nothrow) CPlxHole(m_polygon);
    if (!hole) {
        warn("newZurObject: Can't allocate object");
        return nullptr;
    }
    std::memmove(m_holes + index + 1, m_holes + index, sizeof(CPlxHole*) * std::size_t(m_count - index));
    m_holes[index] = hole;
    ++m_count;
    return hole;
}

void CPlxHoleList::removeObject(int index)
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
    // The hole must be deleted before the shift overwrites its pointer.
    delete m_holes[index];
    std::memmove(m_holes + index, m_holes + index + 1, sizeof(CPlxHole*) * std::size_t(m_count - index - 1));
    --m_count;
}

} // namespace AvZur
