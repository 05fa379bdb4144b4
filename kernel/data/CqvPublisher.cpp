#include "kernel/CqvPublisher.h"

#include "kernel/CqvDispatcher.h"

CqvPublisher::~CqvPublisher() = default;

bool CqvPublisher::Publish(CqvNotifier& notifier) {
    return CqvDispatcher::GetInstance().Deliver(notifier);
}
