/*
 * Manages a subscriber's entries in the process-wide dispatcher; the object itself stores none.
 * The one-argument forms use sub id -1, which is a key of its own here and not a pattern over the
 * others.
 */
#include "kernel/data/CqvSubscriber.h"

#include "kernel/data/CqvDispatcher.h"

CqvSubscriber::~CqvSubscriber() {
    CqvDispatcher& dispatcher = CqvDispatcher::GetInstance();
    dispatcher.RemoveAll(this);
    // Nothing can be pending without a subscription, but a dead subscriber
    // must never be called whatever happened.
    dispatcher.DropPending(this);
}

bool CqvSubscriber::Subscribe(std::int32_t classId) {
    return Subscribe(classId, -1);
}

bool CqvSubscriber::Subscribe(std::int32_t classId, std::int32_t subId) {
    CqvDispatcher::GetInstance().Add(this, classId, subId);
    return true;
}

bool CqvSubscriber::Unsubscribe(std::int32_t classId) {
    return Unsubscribe(classId, -1);
}

bool CqvSubscriber::Unsubscribe(std::int32_t classId, std::int32_t subId) {
    CqvDispatcher& dispatcher = CqvDispatcher::GetInstance();
    // After two equal subscriptions one call leaves the other in place, yet the waiting deliveries
    // are dropped all the same.
    if (!dispatcher.Remove(this, classId, subId))
        return false;
    dispatcher.DropPending(this);
    return true;
}

bool CqvSubscriber::UnsubscribeAll() {
    CqvDispatcher& dispatcher = CqvDispatcher::GetInstance();
    if (!dispatcher.RemoveAll(this))
        return false;
    dispatcher.DropPending(this);
    return true;
}

bool CqvSubscriber::IsSubscribed(std::int32_t classId) const {
    return IsSubscribed(classId, -1);
}

// The key must match exactly: after Subscribe(7) alone, IsSubscribed(7, 3) is false although
// notifiers of (7, 3) are delivered.
bool CqvSubscriber::IsSubscribed(std::int32_t classId, std::int32_t subId) const {
    return CqvDispatcher::GetInstance().Contains(this, classId, subId);
}
