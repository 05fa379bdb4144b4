/*
 * Chains items through their own m_next and m_listed fields, with m_first and m_last as the ends,
 * both null when the list is empty. Append, InsertBefore and Remove change the links only between
 * Lock and Unlock. Clear deletes the items, so a listed item must have been made with new.
 */
#include "zur/base/CPlxList.h"

#include <thread>

#include "zur/base/CPlxListable.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

void CPlxList::Lock()
{
    // Only the thread that moves the count from 0 to 1 holds the lock; the others take their
    // increment back and yield. The lock is not recursive: a locking method called while holding
    // it would spin forever.
    while (m_lock.fetch_add(1, std::memory_order_acquire) + 1 != 1) {
        m_lock.fetch_sub(1, std::memory_order_relaxed);
        std::this_thread::yield();
    }
}

void CPlxList::Unlock() { m_lock.fetch_sub(1, std::memory_order_release); }

void CPlxList::Append(CPlxListable* item)
{
    Lock();
    item->m_next = nullptr;
    item->m_listed = true;
    if (m_last)
        m_last->m_next = item;
    else
        m_first = item;
    m_last = item;
    Unlock();
}

void CPlxList::InsertBefore(CPlxListable* item, CPlxListable* before)
{
    if (!before) {
        Append(item);
        return;
    }
    Lock();
    CPlxListable* previous = nullptr;
    CPlxListable* p = m_first;
    for (; p && p != before; p = p->m_next)
        previous = p;
    if (!p) {
        // Released by hand before the throw, since no guard object unlocks during unwinding.
        Unlock();
        ThrowUnknownFailure();
    }
    item->m_next = before;
    item->m_listed = true;
    if (previous)
        previous->m_next = item;
    else
        m_first = item;
    Unlock();
}

void CPlxList::Remove(CPlxListable* item)
{
    if (!item || !item->m_listed)
        return;
    Lock();
    CPlxListable* previous = nullptr;
    CPlxListable* p = m_first;
    for (; p && p != item; p = p->m_next)
        previous = p;
    // An item listed elsewhere is left where it is.
    if (p) {
        (previous ? previous->m_next : m_first) = item->m_next;
        if (m_last == item)
            m_last = previous;
        item->m_next = nullptr;
        item->m_listed = false;
    }
    Unlock();
}

void CPlxList::Clear()
{
    while (CPlxListable* item = m_first) {
        // Unlinking comes first because the item's destructor asserts that it is no longer listed.
        Remove(item);
        delete item;
    }
}

} // namespace AvZur
