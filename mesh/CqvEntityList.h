// One of a mesh's own element lists: a collection of elements with a
// built-in cursor, as CqvCollection<T*> is, each entry a 32-bit link
// (CqvEntityLink.h) instead of a pointer. An entry reads and assigns like
// the pointer it stands for.
//
// Only elements of the kind's range have a link: Add and Insert refuse one
// made anywhere else (on the stack, inside another object) and say so.
// Every element made with new is in the range.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "mesh/CqvEntityLink.h"

#include <cstdint>

template <class T> class CqvEntityList : private CqvCollection<CqvLink<T>> {
    using Links = CqvCollection<CqvLink<T>>;
    static_assert(sizeof(CqvLink<T>) == 4, "an entry is a 32-bit link");

public:
    using reference = CqvLink<T>&;
    using const_reference = const CqvLink<T>&;

    // Appends; false, and nothing added, for an element outside the range.
    // The cursor does not move.
    bool Add(T* element) {
        if (!Linkable(element))
            return false;
        Links::Add(CqvLink<T>(element));
        return true;
    }
    // Puts an element at index (clamped to 0..count); later entries move up
    // one place. False, and nothing inserted, outside the range.
    bool Insert(int index, T* element) {
        if (!Linkable(element))
            return false;
        Links::Insert(index, CqvLink<T>(element));
        return true;
    }
    // The rest reads and moves as the collection does.
    using Links::Clear;
    using Links::Erase;
    using Links::First;
    using Links::GetCount;
    using Links::GetCurrent;
    using Links::IsValid;
    using Links::Last;
    using Links::Next;
    using Links::operator[];
    using Links::Previous;
    using Links::Reserve;
    using Links::Seek;

    // A copy of the whole list as pointers, taking over the cursor value as
    // a copy of a collection does.
    CqvCollection<T*> ToCollection() const {
        CqvCollection<T*> out;
        out.Reserve(GetCount());
        for (int i = 0; i < GetCount(); ++i)
            out.Add((*this)[i].Get());
        out.Seek(Links::GetPosition());
        return out;
    }

    // Whether an element can be listed: null (link 0) or one of the range.
    // Whatever of the kind lies inside the range is one of its entities, so
    // the bounds tell.
    static bool Linkable(const T* element) {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(element) - CqvEntitySpace<T>::base;
        return !element || (offset != 0 && offset < CqvEntitySpace<T>::bytes);
    }
};
