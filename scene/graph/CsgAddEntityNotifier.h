// After entities were entered into the database and the scene.
#pragma once

#include "scene/graph/CsgEntityIdsNotifier.h"

class CsgAddEntityNotifier : public CsgEntityIdsNotifier {
public:
    static constexpr std::int32_t kSubId = 0;

    CsgAddEntityNotifier() : CsgEntityIdsNotifier(kSubId) {}
};
