// Base of the scene graph's notifiers: class id 15000000; the sub id names
// the event. Subscribing to (15000000, -1) receives them all, the texture
// extraction notifiers included.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CsgNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 15000000;

    CsgNotifier() : CqvNotifier(kClassId, -1) {}

protected:
    explicit CsgNotifier(std::int32_t subId) : CqvNotifier(kClassId, subId) {}
};
