// A listener for notifiers of one class id (every sub id) or of one
// (class id, sub id) pair. Destruction unsubscribes from everything.
#pragma once

#include "kernel/data/CqvPublisher.h"

#include <cstdint>

class CqvSubscriber : public CqvPublisher {
public:
    CqvSubscriber() = default;
    // A copy starts without subscriptions.
    CqvSubscriber(const CqvSubscriber&) : CqvPublisher() {}
    CqvSubscriber& operator=(const CqvSubscriber&) { return *this; }
    ~CqvSubscriber() override;

    virtual void Notify(CqvNotifier& notifier) = 0;

    // No check for an earlier subscription: subscribing twice is allowed.
    bool Subscribe(std::int32_t classId);
    bool Subscribe(std::int32_t classId, std::int32_t subId);
    // Removes the most recent subscription to that key; when one was removed,
    // every pending delivery to this subscriber is dropped, whatever its notifier.
    bool Unsubscribe(std::int32_t classId);
    bool Unsubscribe(std::int32_t classId, std::int32_t subId);
    bool UnsubscribeAll();
    // The one-argument form looks only at the every-sub-id subscription.
    bool IsSubscribed(std::int32_t classId) const;
    bool IsSubscribed(std::int32_t classId, std::int32_t subId) const;
};
