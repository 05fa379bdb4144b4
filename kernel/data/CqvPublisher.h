// Base of everything that publishes notifiers.
#pragma once

class CqvNotifier;

class CqvPublisher {
public:
    CqvPublisher() = default;
    CqvPublisher(const CqvPublisher&) = default;
    CqvPublisher& operator=(const CqvPublisher&) = default;
    virtual ~CqvPublisher();

    // Calls every matching subscriber before it returns. False, delivering
    // nothing, for a class id of -1; true otherwise, also when nobody listens.
    static bool Publish(CqvNotifier& notifier);
};
