// The client's view of every owning list of scene objects: four operations
// and the reserved slots. Indices are compared as unsigned numbers, so every
// negative index other than -1 (where -1 is allowed) is out of range.
#pragma once

#include <new>

#include "zur/zurReserved.h"

namespace AvZur {

template <class T>
class CPlxObjectList {
public:
    virtual int GetCount() = 0;
    // Null and a warning when the index is not below the count.
    virtual T* getZurObject(int index) = 0;
    // A new default element at the index; -1 or the count appends.
    virtual T* newZurObject(int index) = 0;
    // Destroys the element at the index; -1 is the last one.
    virtual void removeObject(int index) = 0;
    AVZUR_RESERVED_SLOTS

protected:
    ~CPlxObjectList() = default;
};

// How a list makes and destroys its elements: elements that want their list
// get it at construction.
template <class T, class List>
T* PlxCreateElement(List* list)
{
    if constexpr (requires { new T(list); })
        return new (std::nothrow) T(list);
    else
        return new (std::nothrow) T();
}

} // namespace AvZur
