// An owning intrusive list in insertion order. Changes take a small spin
// lock, so several threads may add to one tree; readers walk it unlocked.
#pragma once

#include <atomic>

namespace AvZur {

class CPlxListable;

class CPlxList {
public:
    CPlxList() = default;
    CPlxList(const CPlxList&) = delete;
    CPlxList& operator=(const CPlxList&) = delete;
    ~CPlxList() { Clear(); }

    CPlxListable* First() const { return m_first; }
    // Constant time: the list keeps its last item.
    void Append(CPlxListable* item);
    // A null before appends; before must be in this list.
    void InsertBefore(CPlxListable* item, CPlxListable* before);
    // Nothing when the item is not listed.
    void Remove(CPlxListable* item);
    // Removes and destroys every item.
    void Clear();

private:
    void Lock();
    void Unlock();

    CPlxListable* m_first = nullptr;
    CPlxListable* m_last = nullptr;
    std::atomic<int> m_lock{0};
};

} // namespace AvZur
