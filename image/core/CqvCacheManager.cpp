#include "image/core/CqvCacheManager.h"

#include <vector>

#include "platform/memory/pfMemory.h"

CqvCacheManager::CqvCacheManager(int percent) {
    SetBudgetPercent(percent);
}

CqvCacheManager::~CqvCacheManager() {
    for (auto& [id, object] : m_objects)
        delete object;
}

CqvCacheManager& CqvCacheManager::GetLibraryCache() {
    static CqvCacheManager cache(40);
    return cache;
}

std::uint64_t CqvCacheManager::GetPhysicalMemory() const {
    return pf::GetTotalPhysicalMemory();
}

bool CqvCacheManager::SetBudgetPercent(int percent) {
    m_budgetPercent = percent;
    // In 64 bits: a machine with a multiple of 4 GiB must not get a budget of 0.
    const double bytes = percent * 0.01 * static_cast<double>(GetPhysicalMemory());
    if (!(bytes > 0.0))
        m_budget = 0;
    else if (bytes >= 9.2e18)
        m_budget = INT64_MAX;
    else
        m_budget = static_cast<std::int64_t>(bytes);
    Purge();
    return true;
}

void CqvCacheManager::EraseFromRecency(int id) {
    m_recency.remove(id);
}

void CqvCacheManager::Evict(std::map<int, CqvCachedObject*>::iterator it) {
    CqvCachedObject* object = it->second;
    m_total -= object->GetSize();
    m_ids.erase(object);
    m_objects.erase(it);
    delete object;
}

int CqvCacheManager::AddObject(CqvCachedObject* object) {
    if (!object)
        return -1;
    auto held = m_ids.find(object);
    if (held != m_ids.end()) {
        EraseFromRecency(held->second);
        m_recency.push_front(held->second);
        return held->second;
    }
    const int id = m_nextId++;
    m_total += object->GetSize();
    m_objects.emplace(id, object);
    m_ids.emplace(object, id);
    m_recency.push_front(id);

    // The newcomer is never evicted by its own arrival.
    ++m_inUse[id];
    Purge();
    if (--m_inUse[id] == 0)
        m_inUse.erase(id);
    return id;
}

void CqvCacheManager::Purge() {
    if (m_total <= m_budget)
        return;
    std::vector<int> evicted;
    for (auto it = m_recency.rbegin(); it != m_recency.rend(); ++it) {
        if (m_inUse.count(*it))
            continue;
        auto object = m_objects.find(*it);
        if (object != m_objects.end())
            Evict(object);
        evicted.push_back(*it);
        if (m_total < m_budget)
            break;
    }
    for (int id : evicted)
        EraseFromRecency(id);
}

bool CqvCacheManager::PurgeAll() {
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        const int id = it->first;
        auto next = std::next(it);
        if (!m_inUse.count(id)) {
            Evict(it);
            EraseFromRecency(id);
        }
        it = next;
    }
    return true;
}

bool CqvCacheManager::RemoveById(int id) {
    auto it = m_objects.find(id);
    if (it == m_objects.end())
        return false;
    if (m_inUse.count(id))
        return true;
    EraseFromRecency(id);
    Evict(it);
    return true;
}

bool CqvCacheManager::RemoveObject(CqvCachedObject* object) {
    if (!object)
        return false;
    auto held = m_ids.find(object);
    if (held == m_ids.end())
        return false;
    return RemoveById(held->second);
}

bool CqvCacheManager::LockObject(CqvCachedObject* object) {
    if (!object)
        return false;
    auto held = m_ids.find(object);
    if (held == m_ids.end() || !m_objects.count(held->second))
        return false;
    ++m_inUse[held->second];
    return true;
}

bool CqvCacheManager::LockById(int id) {
    if (!m_objects.count(id))
        return false;
    ++m_inUse[id];
    return true;
}

CqvCachedObject* CqvCacheManager::FindById(int id, bool touch) {
    auto it = m_objects.find(id);
    if (it == m_objects.end())
        return nullptr;
    if (touch) {
        EraseFromRecency(id);
        m_recency.push_front(id);
    }
    return it->second;
}

bool CqvCacheManager::UnlockById(int id) {
    if (!m_objects.count(id))
        return false;
    // An id that is not locked stays unlocked: no count below zero.
    auto lock = m_inUse.find(id);
    if (lock != m_inUse.end() && --lock->second == 0)
        m_inUse.erase(lock);
    return true;
}
