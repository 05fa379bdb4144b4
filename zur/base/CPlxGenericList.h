// The owning list of most element kinds: a growable array of element
// pointers in list order.
#pragma once

#include <new>
#include <vector>

#include "zur/base/CPlxObjectList.h"
#include "zur/base/WarnOwner.h"

namespace AvZur {

class CPlxMgr;

template <class T>
class CPlxGenericList final : public CPlxObjectList<T> {
public:
    // The manager receives the list's warnings; without one the list is silent.
    explicit CPlxGenericList(CPlxMgr* manager) : m_manager(manager) {}
    ~CPlxGenericList()
    {
        while (!m_elements.empty()) {
            PlxDeleteElement(m_elements.back());
            m_elements.pop_back();
        }
    }
    CPlxGenericList(const CPlxGenericList&) = delete;
    CPlxGenericList& operator=(const CPlxGenericList&) = delete;

    int GetCount() override { return static_cast<int>(m_elements.size()); }

    T* getZurObject(int index) override
    {
        if (static_cast<unsigned>(index) >= m_elements.size()) {
            WarnOwner(m_manager, "getZurObject: Bad index value");
            return nullptr;
        }
        return m_elements[static_cast<unsigned>(index)];
    }

    T* newZurObject(int index) override
    {
        if (index == -1)
            index = GetCount();
        if (static_cast<unsigned>(index) > m_elements.size()) {
            WarnOwner(m_manager, "newZurObject: Bad index value");
            return nullptr;
        }
        T* element = PlxCreateElement<T>(this);
        if (element) {
            try {
                m_elements.insert(m_elements.begin() + index, element);
                return element;
            } catch (const std::bad_alloc&) {
                PlxDeleteElement(element);
            }
        }
        WarnOwner(m_manager, "newZurObject: Can't allocate object");
        return nullptr;
    }

    void removeObject(int index) override
    {
        if (index == -1)
            index = GetCount() - 1;
        if (static_cast<unsigned>(index) >= m_elements.size()) {
            WarnOwner(m_manager, "removeObject: Bad index value");
            return;
        }
        PlxDeleteElement(m_elements[static_cast<unsigned>(index)]);
        m_elements.erase(m_elements.begin() + index);
    }

    CPlxMgr* GetManager() const { return m_manager; }

    // Appends an element made elsewhere; the list owns it from then on, also
    // when appending fails (it is then destroyed).
    bool Append(T* element)
    {
        try {
            m_elements.push_back(element);
            return true;
        } catch (const std::bad_alloc&) {
            PlxDeleteElement(element);
            WarnOwner(m_manager, "newZurObject: Can't allocate object");
            return false;
        }
    }

private:
    CPlxMgr* m_manager;
    std::vector<T*> m_elements;
};

} // namespace AvZur
