/*
 * Publishes notifiers synchronously from the stack and reads a subscriber's answer back from the
 * query itself.
 */
#include "texture/TxProgress.h"

#include "kernel/data/CqvPublisher.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"

namespace tx {

namespace {
constexpr int kQuery = 0;
constexpr int kStep = 6;
constexpr int kCancel = 8;
} // namespace

bool AskToContinue() {
    CtxFaceExtractedNotifier query(kQuery);
    CqvPublisher::Publish(query);
    return query.m_kind != kCancel;
}

void CountStep(int& counter, int interval) {
    // From 0 with interval 3, two calls only count and the third publishes; an interval of 1 or
    // less publishes every time.
    if (++counter < interval)
        return;
    CtxFaceExtractedNotifier step(kStep);
    step.m_stepCount = interval;
    CqvPublisher::Publish(step);
    counter = 0;
}

} // namespace tx
