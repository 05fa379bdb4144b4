/*
 * Delivers each notifier synchronously to its subscribers through one pending list. Deliver queues
 * the matches of both keys at the front and then drains the list, so a publish call made inside
 * Notify also finishes the deliveries the outer call still had waiting. A subscriber that
 * unsubscribes or is destroyed in between has its waiting entries removed through DropPending.
 */
#include "kernel/data/CqvDispatcher.h"

#include "kernel/data/CqvNotifier.h"
#include "kernel/data/CqvSubscriber.h"

#include <algorithm>
#include <set>

CqvDispatcher& CqvDispatcher::GetInstance() {
    // Never destroyed: subscribers that live in static storage may outlast
    // any static dispatcher.
    static CqvDispatcher* instance = new CqvDispatcher;
    return *instance;
}

bool CqvDispatcher::Deliver(CqvNotifier& notifier) {
    const std::int32_t classId = notifier.GetClassId();
    if (classId == -1)
        return false;

    std::set<const CqvSubscriber*> queued;
    auto queue = [&](const Key& key) {
        const auto found = m_subscriptions.find(key);
        if (found == m_subscriptions.end())
            return;
        for (CqvSubscriber* subscriber : found->second) {
            // A subscriber met again moves to the front instead of being queued twice.
            if (!queued.insert(subscriber).second) {
                const auto pair = std::find(m_pending.begin(), m_pending.end(),
                                            std::pair<CqvSubscriber*, CqvNotifier*>(subscriber, &notifier));
                if (pair != m_pending.end())
                    m_pending.erase(pair);
            }
            // Front insertion here reverses the front insertion in Add: if A subscribed before B,
            // the list is B, A and the queue becomes A, B, so the older subscription is called
            // first. Exact sub id matches are queued second and therefore run ahead of the -1
            // ones.
            m_pending.emplace_front(subscriber, &notifier);
        }
    };
    queue(Key(classId, -1));
    queue(Key(classId, notifier.GetSubId()));

    while (!m_pending.empty()) {
        // The pair is copied and popped before the call, since Notify may publish, unsubscribe or
        // destroy the subscriber, and each of these changes the list.
        const auto [subscriber, pending] = m_pending.front();
        m_pending.pop_front();
        subscriber->Notify(*pending);
    }
    return true;
}

void CqvDispatcher::DropPending(const CqvSubscriber* subscriber) {
    m_pending.remove_if([subscriber](const auto& pair) { return pair.first == subscriber; });
}

void CqvDispatcher::Add(CqvSubscriber* subscriber, std::int32_t classId, std::int32_t subId) {
    m_subscriptions[Key(classId, subId)].push_front(subscriber);
}

bool CqvDispatcher::Remove(const CqvSubscriber* subscriber, std::int32_t classId, std::int32_t subId) {
    const auto found = m_subscriptions.find(Key(classId, subId));
    if (found == m_subscriptions.end())
        return false;
    auto& list = found->second;
    const auto entry = std::find(list.begin(), list.end(), subscriber);
    if (entry == list.end())
        return false;
    list.erase(entry);
    return true;
}

bool CqvDispatcher::RemoveAll(const CqvSubscriber* subscriber) {
    bool removed = false;
    for (auto& [key, list] : m_subscriptions) {
        const auto before = list.size();
        // Takes out repeated subscriptions too; an emptied list stays in the map.
        list.remove(const_cast<CqvSubscriber*>(subscriber));
        removed = removed || list.size() != before;
    }
    return removed;
}

bool CqvDispatcher::Contains(const CqvSubscriber* subscriber, std::int32_t classId,
                             std::int32_t subId) const {
    const auto found = m_subscriptions.find(Key(classId, subId));
    return found != m_subscriptions.end() &&
           std::find(found->second.begin(), found->second.end(), subscriber) != found->second.end();
}
