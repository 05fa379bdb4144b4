// Before one entity leaves the database; its id still names it.
#pragma once

#include "scene/graph/CsgEntityIdsNotifier.h"

class CsgBeforeRemoveEntityNotifier : public CsgEntityIdsNotifier {
public:
    static constexpr std::int32_t kSubId = 1;

    CsgBeforeRemoveEntityNotifier() : CsgEntityIdsNotifier(kSubId) {}
};
