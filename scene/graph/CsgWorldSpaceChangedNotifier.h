// After the coordinate system was applied to the scene.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgWorldSpaceChangedNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 11;

    CsgWorldSpaceChangedNotifier() : CsgNotifier(kSubId) {}
};
