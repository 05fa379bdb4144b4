// The list of points and of polygons: a counted array of element pointers
// that grows by doubling, with room reserved ahead for what a database
// announces.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "zur/base/CPlxObjectList.h"
#include "zur/base/WarnOwner.h"

namespace AvZur {

class CPlxMgr;

template <class T>
class CPlxBlockList final : public CPlxObjectList<T> {
public:
    // The manager creates its lists with room for 1024 elements; when that
    // room cannot be had the list starts without any.
    explicit CPlxBlockList(CPlxMgr* manager, int capacity = 1024) : m_manager(manager)
    {
        if (capacity > 0 && !Reserve(capacity))
            m_capacity = 0;
    }
    ~CPlxBlockList()
    {
        while (m_count > 0)
            PlxDeleteElement(m_elements[--m_count]);
        std::free(m_elements);
    }
    CPlxBlockList(const CPlxBlockList&) = delete;
    CPlxBlockList& operator=(const CPlxBlockList&) = delete;

    int GetCount() override { return m_count; }

    T* getZurObject(int index) override
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_count)) {
            WarnOwner(m_manager, "getZurObject: Bad index value");
            return nullptr;
        }
        return m_elements[index];
    }

    T* newZurObject(int index) override
    {
        if (m_count == m_capacity) {
            const std::int64_t grown = m_capacity == 0 ? 2 : std::int64_t(m_capacity) * 2;
            if (!Reserve(grown))
                return nullptr;
        }
        if (index == -1)
            index = m_count;
        if (static_cast<unsigned>(index) > static_cast<unsigned>(m_count)) {
            WarnOwner(m_manager, "newZurObject: Bad index value");
            return nullptr;
        }
        T* element = PlxCreateElement<T>(this);
        if (!element) {
            WarnOwner(m_manager, "newZurObject: Can't allocate object");
            return nullptr;
        }
        std::memmove(m_elements + index + 1, m_elements + index, sizeof(T*) * std::size_t(m_count - index));
        m_elements[index] = element;
        ++m_count;
        return element;
    }

    void removeObject(int index) override
    {
        if (index == -1) {
            if (m_count == 0) {
                WarnOwner(m_manager, "removeObject: no more object to remove");
                return;
            }
            index = m_count - 1;
        }
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_count)) {
            WarnOwner(m_manager, "removeObject: Bad index value");
            return;
        }
        PlxDeleteElement(m_elements[index]);
        std::memmove(m_elements + index, m_elements + index + 1, sizeof(T*) * std::size_t(m_count - index - 1));
        --m_count;
    }

    int GetCapacity() const { return m_capacity; }
    CPlxMgr* GetManager() const { return m_manager; }

    // Room for at least capacity elements. A failed growth keeps the list as
    // it was and warns "No memory availiable".
    bool Reserve(std::int64_t capacity)
    {
        if (capacity <= m_capacity)
            return true;
        void* grown = capacity <= INT_MAX ? std::realloc(m_elements, sizeof(T*) * std::size_t(capacity)) : nullptr;
        if (!grown) {
            WarnOwner(m_manager, "No memory availiable");
            return false;
        }
        m_elements = static_cast<T**>(grown);
        m_capacity = static_cast<int>(capacity);
        return true;
    }

private:
    int m_count = 0;
    int m_capacity = 0;
    T** m_elements = nullptr;
    CPlxMgr* m_manager;
};

} // namespace AvZur
