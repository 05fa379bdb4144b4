// Mesh vertices moved.
#pragma once

#include "scene/graph/CsgNotifier.h"

// Adds no data of its own to CsgNotifier beyond a fixed sub-id.
class CsgVerticesChangedNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 9;

    CsgVerticesChangedNotifier() : CsgNotifier(kSubId) {}
};
