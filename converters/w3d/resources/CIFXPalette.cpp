/*
 * Keeps named, use-counted entries in an array and finds them by id, by lower-cased name through
 * m_nameIndex, or by resource through m_byResource. Setup has to succeed before the table can be
 * used. An entry is in use exactly when it has a name; free ones are chained through nextFree,
 * with m_capacity + 1 as the end mark. Add takes the head of that chain and Remove puts an entry
 * back there once its last use is gone. Entry 0 can be changed or removed only while m_defaultEdit
 * is set, which the default methods do for the length of a call.
 */
#include "converters/w3d/resources/CIFXPalette.h"

#include <algorithm>
#include <string>

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/NameMapInterface.h"

#include <new>
#include <string>

namespace {

// Capacities below 50 get 50 buckets; from there it is three fifths, so 100 gives 60.
std::uint32_t BucketCount(std::uint32_t capacity) {
    return capacity < 50 ? 50u : capacity * 3u / 5u;
}

} // namespace

IFXRESULT CIFXPalette::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_PaletteInterface, static_cast<PaletteInterface*>(this)},
                               {&IID_PaletteInterfaceAlias, static_cast<PaletteInterface*>(this)},
                               {&IID_BaseInterface, static_cast<PaletteInterface*>(this)}});
}

CIFXPalette::~CIFXPalette() {
    // The array holds one entry more than m_capacity, because entry 0 is not counted in it.
    FreeEntries(m_entries, m_entries ? m_capacity + 1 : 0);
    IFXRelease(m_nameIndex);
}

// Chains each entry to the one after it. For a capacity of 3 the entries 0 to 3 point to 1, 2, 3
// and 4, and 4 is the end mark.
void CIFXPalette::InitEntries(Entry* entries, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t i = from; i < to; ++i)
        entries[i] = Entry{nullptr, nullptr, 0, i + 1};
}

// Frees names and gives up resource references along with the array. Code that has moved entries
// elsewhere must clear the old pointers first, as Compact does, or delete only the array, as Grow
// does.
void CIFXPalette::FreeEntries(Entry* entries, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        delete entries[i].name;
        if (entries[i].resource)
            entries[i].resource->Release();
    }
    delete[] entries;
}

IFXRESULT CIFXPalette::Setup(std::uint32_t capacity, std::uint32_t growthStep) {
    m_growthStep = growthStep;
    if (m_entries)
        return IFX_E_ALREADY_INITIALIZED;
    // The largest value is refused because capacity + 1 would wrap to 0.
    if (capacity == 0 || capacity == 0xFFFFFFFFu)
        return IFX_E_INVALID_VALUE;
    Entry* entries = new (std::nothrow) Entry[std::size_t(capacity) + 1];
    if (!entries)
        return IFX_E_OUT_OF_MEMORY;
    InitEntries(entries, 0, capacity + 1);
    // The index is created only once. When Compact calls Setup the old index is still there with
    // its old ids, and Compact refills it afterwards.
    if (!m_nameIndex) {
        IFXRESULT r = IFXCreateComponent(CID_CIFXHashMap, IID_NameMapInterface, &m_nameIndex);
        if (IFXSUCCESS(r))
            r = m_nameIndex->Initialize(BucketCount(capacity));
        if (IFXFAILURE(r)) {
            IFXRelease(m_nameIndex);
            delete[] entries;
            return r;
        }
    }
    m_entries = entries;
    m_capacity = capacity;
    // The free list starts at 1, which leaves entry 0 to SetDefaultName.
    m_freeHead = 1;
    m_usedCount = 0;
    m_nextCopy.clear();
    m_byResource.clear();
    return IFX_OK;
}

// Moves the pointer and its index record only; Retain and Release are left to the callers.
void CIFXPalette::PlaceResource(std::uint32_t id, BaseInterface* component) {
    BaseInterface* old = m_entries[id].resource;
    if (old == component)
        return;
    // Recording the new holder is the one step that can throw, so it comes before anything else is
    // changed.
    if (component)
        m_byResource[component].insert(id);
    if (old) {
        const auto at = m_byResource.find(old);
        if (at != m_byResource.end()) {
            at->second.erase(id);
            // An empty set is dropped, so the address of a component that is gone does not linger
            // as a key.
            if (at->second.empty())
                m_byResource.erase(at);
        }
    }
    m_entries[id].resource = component;
}

IFXRESULT CIFXPalette::IndexName(const IFXString& name, std::uint32_t id) {
    IFXString lower(name);
    // A source with a buffer and a copy without one means that the copy ran out of memory.
    if (name.HasBuffer() && !lower.HasBuffer())
        return IFX_E_OUT_OF_MEMORY;
    lower.ForceLowercase();
    return m_nameIndex->Add(&lower, id);
}

// Lower-cases the name just as IndexName does, so that the same key is removed. It reads the name,
// so it must run before the name is deleted.
void CIFXPalette::UnindexName(const IFXString& name) {
    // A freed name may be taken again by a lower number.
    m_nextCopy.clear();
    IFXString lower(name);
    lower.ForceLowercase();
    m_nameIndex->Remove(&lower);
}

// Sizes here include entry 0. With capacity 10 and step 5, 11 entries become 16 and the capacity
// 15; with step 0 they double to 22. If that allocation fails, a single extra entry is tried.
bool CIFXPalette::Grow() {
    const std::uint64_t oldCount = std::uint64_t(m_capacity) + 1;
    const std::uint64_t wanted = m_growthStep ? oldCount + m_growthStep : 2 * oldCount;
    for (std::uint64_t count : {wanted, oldCount + 1}) {
        if (count > 0xFFFFFFFFull)
            continue;
        Entry* entries = new (std::nothrow) Entry[count];
        if (!entries)
            continue;
        for (std::uint64_t i = 0; i < oldCount; ++i)
            entries[i] = m_entries[i];
        // The old end mark equals the number of the first new entry, so the free list runs on into
        // the new part and m_freeHead needs no change.
        InitEntries(entries, static_cast<std::uint32_t>(oldCount), static_cast<std::uint32_t>(count));
        // Names and resources now belong to the copied entries, so only the array goes.
        delete[] m_entries;
        m_entries = entries;
        m_capacity = static_cast<std::uint32_t>(count - 1);
        return true;
    }
    return false;
}

// A name already present is either answered with its id and result 4, its use count unchanged, or,
// while renaming, stored under a numbered copy name.
IFXRESULT CIFXPalette::Add(const IFXString* name, std::uint32_t* id) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!id)
        return m_defaultEdit ? IFX_E_INVALID_POINTER : IFX_E_CONVERSION;

    IFXString chosen(*name);
    if (name->HasBuffer() && !chosen.HasBuffer())
        return IFX_E_OUT_OF_MEMORY;
    std::uint32_t existing = 0;
    if (IFXSUCCESS(Find(name, &existing))) {
        if (!m_renaming) {
            *id = existing;
            return 4;
        }
        // Numbers below the one last given to this name are taken while no
        // name is removed: resuming there keeps many equal names linear.
        IFXString lower(*name);
        lower.ForceLowercase();
        // The stored length counts the terminator, hence the minus one. The key is lower-cased, so
        // "Box" and "BOX" share one counter.
        const std::string key(lower.Raw() ? lower.Raw() : "",
                              lower.GetStoredLength() ? lower.GetStoredLength() - 1u : 0u);
        std::uint32_t& next = m_nextCopy[key];
        // With m_renameCounter at 1 and "Box" taken, the first repeat tries 1 and becomes
        // "Box-copy1", if that is free, and next becomes 2; the following repeat starts there and
        // becomes "Box-copy2".
        for (std::uint32_t n = std::max(m_renameCounter, next);; ++n) {
            IFXString candidate(*name);
            IFXString number;
            if (IFXFAILURE(candidate.Concatenate("-copy")) ||
                IFXFAILURE(number.AssignInteger(static_cast<std::int32_t>(n), 10)) ||
                IFXFAILURE(candidate.Concatenate(&number)))
                return IFX_E_OUT_OF_MEMORY;
            std::uint32_t unused = 0;
            if (IFXFAILURE(Find(&candidate, &unused))) {
                chosen = candidate;
                next = n + 1;
                break;
            }
        }
    }

    // A head at the end mark means that no entry is free.
    if (m_freeHead == m_capacity + 1 && !Grow())
        return IFX_E_OUT_OF_MEMORY;
    // The steps that can fail, copying and indexing the name, come before the entry is touched, so
    // a failure leaves it on the free list.
    IFXString* stored = new (std::nothrow) IFXString(chosen);
    if (!stored || (chosen.HasBuffer() && !stored->HasBuffer())) {
        delete stored;
        return IFX_E_OUT_OF_MEMORY;
    }
    const std::uint32_t newId = m_freeHead;
    const IFXRESULT r = IndexName(chosen, newId);
    if (IFXFAILURE(r)) {
        delete stored;
        return r;
    }
    // Taken only after Grow, which replaces the array and would leave an earlier reference
    // dangling.
    Entry& e = m_entries[newId];
    PlaceResource(newId, nullptr);
    e.name = stored;
    ++e.useCount;
    m_freeHead = e.nextFree;
    ++m_usedCount;
    *id = newId;
    return IFX_OK;
}

IFXRESULT CIFXPalette::AddText(const char* name, std::uint32_t* id) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    IFXString s(name);
    return Add(&s, id);
}

// Case is ignored. A miss sets the id to 0, which is also the default entry's id, so the result
// code has to be checked.
IFXRESULT CIFXPalette::Find(const IFXString* name, std::uint32_t* id) {
    if (!name || !id)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    IFXString lower(*name);
    lower.ForceLowercase();
    const IFXRESULT r = m_nameIndex->Find(&lower, id);
    if (IFXFAILURE(r))
        *id = 0;
    return r;
}

IFXRESULT CIFXPalette::FindText(const char* name, std::uint32_t* id) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    IFXString s(name);
    return Find(&s, id);
}

// Compares by address. The ids are kept in an ordered set, so if 3 and 7 hold the same component
// the answer is 3.
IFXRESULT CIFXPalette::FindResource(BaseInterface* component, std::uint32_t* id) {
    if (!component || !id)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    const auto at = m_byResource.find(component);
    // The set can be empty if an insert in PlaceResource ran out of memory.
    if (at != m_byResource.end() && !at->second.empty()) {
        *id = *at->second.begin();
        return IFX_OK;
    }
    *id = 0;
    return IFX_E_NOT_FOUND;
}

IFXRESULT CIFXPalette::GetName(std::uint32_t id, IFXString* name) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!InUse(id))
        return IFX_E_INVALID_VALUE;
    return name->Assign(m_entries[id].name);
}

// A null buffer asks for the length alone. The length leaves out the terminator, so the buffer
// needs one more character: "Box" reports 3 and writes 4.
IFXRESULT CIFXPalette::GetNameText(std::uint32_t id, char* buffer, std::uint32_t* length) {
    if (!length)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!InUse(id))
        return IFX_E_INVALID_VALUE;
    const IFXString& name = *m_entries[id].name;
    const std::uint32_t stored = name.GetStoredLength();
    *length = stored ? stored - 1 : 0;
    if (buffer) {
        if (stored)
            name.CopyOut(buffer, stored);
        else
            buffer[0] = 0;
    }
    return IFX_OK;
}

IFXRESULT CIFXPalette::GetCount(std::uint32_t* count) {
    if (!count)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    *count = m_usedCount;
    return IFX_OK;
}

IFXRESULT CIFXPalette::RemoveByName(const IFXString* name) {
    std::uint32_t id = 0;
    const IFXRESULT r = Find(name, &id);
    return IFXFAILURE(r) ? r : Remove(id);
}

IFXRESULT CIFXPalette::RemoveByNameText(const char* name) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    IFXString s(name);
    return RemoveByName(&s);
}

// Gives up one use. Only the last one frees the name, the resource and the id; before that the
// entry stays as it is and the result is still IFX_OK.
IFXRESULT CIFXPalette::Remove(std::uint32_t id) {
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!InUse(id) || m_entries[id].nextFree == 0)
        return IFX_E_INVALID_VALUE;
    if (id == 0 && !m_defaultEdit)
        return IFX_E_CONVERSION;
    Entry& e = m_entries[id];
    if (--e.useCount != 0)
        return IFX_OK;
    UnindexName(*e.name);
    delete e.name;
    e.name = nullptr;
    // PlaceResource clears the entry without releasing, so the pointer is kept here for the
    // release.
    BaseInterface* resource = e.resource;
    PlaceResource(id, nullptr);
    IFXRelease(resource);
    // The freed id becomes the head, so the next Add reuses it first.
    e.nextFree = m_freeHead;
    m_freeHead = id;
    --m_usedCount;
    return IFX_OK;
}

IFXRESULT CIFXPalette::GetResourceInterface(std::uint32_t id, const IFXGUID& interfaceId, void** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!InUse(id))
        return IFX_E_INVALID_VALUE;
    if (!m_entries[id].resource)
        return IFX_E_PALETTE_EMPTY_ENTRY;
    return m_entries[id].resource->GetInterface(interfaceId, out);
}

IFXRESULT CIFXPalette::GetResource(std::uint32_t id, BaseInterface** component) {
    if (!component)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!InUse(id))
        return IFX_E_INVALID_VALUE;
    if (!m_entries[id].resource)
        return IFX_E_PALETTE_EMPTY_ENTRY;
    // The caller gets a reference of its own and has to release it.
    m_entries[id].resource->Retain();
    *component = m_entries[id].resource;
    return IFX_OK;
}

// A null component empties the entry but leaves its name and use count.
IFXRESULT CIFXPalette::SetResource(std::uint32_t id, BaseInterface* component) {
    if (id == 0 && !m_defaultEdit)
        return IFX_E_CONVERSION;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    if (!InUse(id))
        return IFX_E_INVALID_VALUE;
    BaseInterface* old = m_entries[id].resource;
    try {
        PlaceResource(id, component);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    // The new reference is taken before the old one is given up; otherwise setting the same
    // component again could destroy it in between.
    if (component)
        component->Retain();
    IFXRelease(old);
    return IFX_OK;
}

// Packs the used entries to the front and returns a map from old to new ids, allocated with new[]
// and owned by the caller. With ids 0, 2 and 5 in use, they become 0, 1 and 2. Unused ids map to 0
// too, so a 0 in the map does not prove that the id was in use.
IFXRESULT CIFXPalette::Compact(std::uint32_t** idMap) {
    if (!idMap)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    const std::uint32_t oldCount = m_capacity + 1;
    std::uint32_t* map = new (std::nothrow) std::uint32_t[oldCount];
    if (!map)
        return IFX_E_OUT_OF_MEMORY;
    Entry* old = m_entries;
    const std::uint32_t oldCapacity = m_capacity;
    const std::uint32_t oldFreeHead = m_freeHead;
    const std::uint32_t oldUsed = m_usedCount;
    // Setup refuses to run while m_entries is set. The saved values are put back if it fails, as
    // it does for an empty palette, whose used count of 0 is no valid capacity.
    m_entries = nullptr;
    IFXRESULT r = Setup(m_usedCount, m_growthStep);
    if (IFXFAILURE(r)) {
        m_entries = old;
        m_capacity = oldCapacity;
        m_freeHead = oldFreeHead;
        m_usedCount = oldUsed;
        delete[] map;
        return r;
    }
    std::uint32_t next = 0;
    for (std::uint32_t i = 0; i < oldCount; ++i) {
        if (!old[i].name) {
            map[i] = 0;
            continue;
        }
        m_entries[next] = Entry{old[i].name, old[i].resource, old[i].useCount, next + 1};
        // Ownership has moved to the new entry; cleared pointers keep FreeEntries from freeing the
        // name and resource.
        old[i].name = nullptr;
        old[i].resource = nullptr;
        map[i] = next++;
    }
    // Setup made one entry more than the used count, so this is the single free one.
    m_freeHead = next;
    m_usedCount = next;
    FreeEntries(old, oldCount);
    // Setup cleared the index by resource, so it is filled again with the new ids.
    try {
        for (std::uint32_t i = 0; i < next; ++i)
            if (m_entries[i].resource)
                m_byResource[m_entries[i].resource].insert(i);
    } catch (const std::bad_alloc&) {
        delete[] map;
        return IFX_E_OUT_OF_MEMORY;
    }
    // The ids moved, so the name index is rebuilt to agree with them.
    r = m_nameIndex->Initialize(BucketCount(m_capacity));
    for (std::uint32_t i = 0; IFXSUCCESS(r) && i < next; ++i)
        r = IndexName(*m_entries[i].name, i);
    if (IFXFAILURE(r)) {
        delete[] map;
        return r;
    }
    *idMap = map;
    return IFX_OK;
}

IFXRESULT CIFXPalette::SetDefaultName(const IFXString* name) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    m_defaultEdit = 1;
    // Gives up one use of the old default. The result is ignored, because entry 0 may not be in
    // use yet.
    Remove(0);
    m_defaultEdit = 0;
    IFXString* stored = new (std::nothrow) IFXString(*name);
    if (!stored || (name->HasBuffer() && !stored->HasBuffer())) {
        delete stored;
        return IFX_E_OUT_OF_MEMORY;
    }
    Entry& e = m_entries[0];
    if (e.name) {
        // Still held by another user: only the name changes.
        UnindexName(*e.name);
        delete e.name;
        e.name = stored;
        // Makes up for the use that Remove has just taken away.
        ++e.useCount;
        return IndexName(*stored, 0);
    }
    const IFXRESULT r = IndexName(*stored, 0);
    if (IFXFAILURE(r)) {
        delete stored;
        return r;
    }
    // Take entry 0 out of the free list wherever it sits in it, so no entry
    // in use is handed out again.
    if (m_freeHead == 0) {
        // This is the usual case after Remove has freed entry 0, since it was put at the head.
        m_freeHead = e.nextFree;
    } else {
        // Looks for the free entry that points to 0 and links it past. On a fresh table none does,
        // and the walk stops at the end mark.
        for (std::uint32_t i = m_freeHead; i <= m_capacity; i = m_entries[i].nextFree) {
            if (m_entries[i].nextFree == 0) {
                m_entries[i].nextFree = e.nextFree;
                break;
            }
        }
    }
    PlaceResource(0, nullptr);
    e.name = stored;
    ++e.useCount;
    ++m_usedCount;
    return IFX_OK;
}

IFXRESULT CIFXPalette::SetDefaultNameText(const char* name, std::uint32_t* id) {
    if (!name || !id)
        return IFX_E_INVALID_POINTER;
    IFXString s(name);
    const IFXRESULT r = SetDefaultName(&s);
    if (IFXSUCCESS(r))
        *id = 0;
    return r;
}

IFXRESULT CIFXPalette::SetDefaultResource(BaseInterface* component) {
    // Lifts the refusal of id 0 in SetResource for this one call; it is cleared again whether or
    // not the call succeeds.
    m_defaultEdit = 1;
    const IFXRESULT r = SetResource(0, component);
    m_defaultEdit = 0;
    return r;
}

IFXRESULT CIFXPalette::RemoveDefault() {
    m_defaultEdit = 1;
    const IFXRESULT r = Remove(0);
    m_defaultEdit = 0;
    return r;
}

// Walks start here or at Last and continue with Next or Previous until IFX_E_PALETTE_END. Entry 0
// is included when it has a name.
IFXRESULT CIFXPalette::First(std::uint32_t* id) {
    if (!id)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    *id = 0;
    if (m_usedCount == 0)
        return IFX_E_PALETTE_END;
    for (std::uint32_t i = 0; i <= m_capacity; ++i) {
        if (m_entries[i].name) {
            *id = i;
            return IFX_OK;
        }
    }
    return IFX_E_PALETTE_END;
}

IFXRESULT CIFXPalette::Last(std::uint32_t* id) {
    if (!id)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    *id = 0;
    if (m_usedCount == 0)
        return IFX_E_PALETTE_END;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping.
    for (std::uint32_t i = m_capacity + 1; i-- > 0;) {
        if (m_entries[i].name) {
            *id = i;
            return IFX_OK;
        }
    }
    return IFX_E_PALETTE_END;
}

IFXRESULT CIFXPalette::Next(std::uint32_t* id) {
    if (!id)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    // In 64 bits an id of 0xFFFFFFFF steps past the end instead of wrapping to 0. At the end the
    // id is left as it was, unlike in Previous, which sets it to 0.
    for (std::uint64_t i = std::uint64_t(*id) + 1; i <= m_capacity; ++i) {
        if (m_entries[i].name) {
            *id = static_cast<std::uint32_t>(i);
            return IFX_OK;
        }
    }
    return IFX_E_PALETTE_END;
}

IFXRESULT CIFXPalette::Previous(std::uint32_t* id) {
    if (!id)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    // An id beyond the table is pulled back, so the search begins at the last entry.
    std::uint32_t i = *id > m_capacity + 1 ? m_capacity + 1 : *id;
    while (i-- > 0) {
        if (m_entries[i].name) {
            *id = i;
            return IFX_OK;
        }
    }
    *id = 0;
    return IFX_E_PALETTE_END;
}

IFXRESULT CIFXPalette::BeginRenaming() {
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    m_renaming = 1;
    // Each renaming session starts one number higher: in the second, copies begin at 2 even if 1
    // is free.
    ++m_renameCounter;
    return IFX_OK;
}

IFXRESULT CIFXPalette::EndRenaming() {
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    m_renaming = 0;
    return IFX_OK;
}

IFXRESULT CIFXPalette::IsRenaming(std::uint32_t* renaming) {
    if (!renaming)
        return IFX_E_INVALID_POINTER;
    if (!m_entries)
        return IFX_E_NOT_INITIALIZED;
    *renaming = m_renaming;
    return IFX_OK;
}
