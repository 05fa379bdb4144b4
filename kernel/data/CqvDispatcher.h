// The one process-wide dispatcher of notifiers. It is made on first use and
// never destroyed, so static objects may subscribe before main and
// unsubscribe after it. It owns neither subscribers nor notifiers.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <utility>

class CqvNotifier;
class CqvSubscriber;

class CqvDispatcher {
public:
    static CqvDispatcher& GetInstance();

    CqvDispatcher(const CqvDispatcher&) = delete;
    CqvDispatcher& operator=(const CqvDispatcher&) = delete;

    // One publish call: queues the subscribers of (class id, -1) and of
    // (class id, sub id), each once, at the front of the pending list shared
    // by every publish call in progress, then calls pending subscribers until
    // that list is empty. False for a class id of -1.
    bool Deliver(CqvNotifier& notifier);
    void DropPending(const CqvSubscriber* subscriber);

    // The subscription lists; sub id -1 stands for every sub id. New
    // subscriptions go to the front of their list.
    void Add(CqvSubscriber* subscriber, std::int32_t classId, std::int32_t subId);
    // The most recent subscription to that key; false when there is none.
    bool Remove(const CqvSubscriber* subscriber, std::int32_t classId, std::int32_t subId);
    // Every subscription of the subscriber; false when there was none.
    bool RemoveAll(const CqvSubscriber* subscriber);
    bool Contains(const CqvSubscriber* subscriber, std::int32_t classId, std::int32_t subId) const;

private:
    CqvDispatcher() = default;
    ~CqvDispatcher() = default;

    using Key = std::pair<std::int32_t, std::int32_t>;
    std::map<Key, std::list<CqvSubscriber*>> m_subscriptions;
    std::list<std::pair<CqvSubscriber*, CqvNotifier*>> m_pending;
};
