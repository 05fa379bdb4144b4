// After the geometry or transform of entities changed; an empty set names no
// particular entity.
#pragma once

#include "scene/graph/CsgEntityIdsNotifier.h"

class CsgUpdateEntityNotifier : public CsgEntityIdsNotifier {
public:
    static constexpr std::int32_t kSubId = 7;

    CsgUpdateEntityNotifier() : CsgEntityIdsNotifier(kSubId) {}
};
