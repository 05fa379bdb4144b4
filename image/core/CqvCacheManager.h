// Keeps cached objects under a memory budget, a percentage of the machine's
// physical memory; evicts the least recently added or touched objects that
// are not locked. The manager owns every object it holds.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "image/core/CqvCachedObject.h"

class CqvCacheManager {
public:
    explicit CqvCacheManager(int percent);
    virtual ~CqvCacheManager();
    CqvCacheManager(const CqvCacheManager&) = delete;
    CqvCacheManager& operator=(const CqvCacheManager&) = delete;

    // The object's id, or -1 for null. An object already held is only touched.
    int AddObject(CqvCachedObject* object);
    bool SetBudgetPercent(int percent);
    void Purge();
    bool PurgeAll();
    // True and nothing changes for a locked id; false for an unknown one.
    bool RemoveById(int id);
    bool RemoveObject(CqvCachedObject* object);
    // Locks nest: every LockObject needs its own UnlockById.
    bool LockObject(CqvCachedObject* object);
    bool LockById(int id);
    bool UnlockById(int id);

    // The object of id, or null when none is held; touch makes it the most
    // recently used.
    CqvCachedObject* FindById(int id, bool touch);
    bool IsLocked(int id) const { return m_inUse.count(id) != 0; }

    // The one manager of the image library, made at first use with a budget of
    // 40 percent and destroyed at exit with the objects it still holds.
    static CqvCacheManager& GetLibraryCache();

protected:
    // Total physical memory in bytes; a seam for tests.
    virtual std::uint64_t GetPhysicalMemory() const;

    // Evicts the object of id: size, maps and deletion; the recency list is
    // left to the caller.
    void Evict(std::map<int, CqvCachedObject*>::iterator it);
    void EraseFromRecency(int id);

    int m_budgetPercent = 0;
    std::int64_t m_budget = 0;
    std::int64_t m_total = 0;
    int m_nextId = 0;
    std::list<int> m_recency;                  // most recent first
    std::map<int, int> m_inUse;                // id -> lock count, never 0
    std::map<int, CqvCachedObject*> m_objects; // id -> object
    std::map<CqvCachedObject*, int> m_ids;     // object -> id
};
