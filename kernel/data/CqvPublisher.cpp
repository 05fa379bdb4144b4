/*
 * Forwards a publish call to the process-wide dispatcher and returns its answer.
 */
#include "kernel/data/CqvPublisher.h"

#include "kernel/data/CqvDispatcher.h"

CqvPublisher::~CqvPublisher() = default;

bool CqvPublisher::Publish(CqvNotifier& notifier) {
    return CqvDispatcher::GetInstance().Deliver(notifier);
}
