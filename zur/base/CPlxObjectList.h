// The client's view of every owning list of scene objects: four operations
// and the reserved slots. Indices are compared as unsigned numbers, so every
// negative index other than -1 (where -1 is allowed) is out of range.
#pragma once

#include <new>
#include <type_traits>

#include "zur/base/zurReserved.h"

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

// Destroys an element made by PlxCreateElement. The client-visible classes
// keep their table of operations exactly as listed, so most have no virtual
// destructor; a list always knows the element's own class.
template <class T>
void PlxDeleteElement(T* element)
{
    if constexpr (std::is_polymorphic_v<T> && !std::is_final_v<T>) {
        if (element) {
            element->~T();
            ::operator delete(element);
        }
    } else {
        delete element;
    }
}

struct PlxElementDeleter {
    template <class T>
    void operator()(T* element) const
    {
        PlxDeleteElement(element);
    }
};

} // namespace AvZur
