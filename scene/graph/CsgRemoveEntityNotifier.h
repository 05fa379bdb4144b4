// After entities left the database.
#pragma once

#include "scene/graph/CsgEntityIdsNotifier.h"

class CsgRemoveEntityNotifier : public CsgEntityIdsNotifier {
public:
    static constexpr std::int32_t kSubId = 2;

    CsgRemoveEntityNotifier() : CsgEntityIdsNotifier(kSubId) {}
};
