// After the scene root's selection mode changed.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgSelectionModeChangedNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 4;

    CsgSelectionModeChangedNotifier() : CsgNotifier(kSubId) {}
};
