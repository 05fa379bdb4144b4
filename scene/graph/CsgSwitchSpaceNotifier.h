// Subscribed to by the 3D views; nothing publishes it.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgSwitchSpaceNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 12;

    CsgSwitchSpaceNotifier() : CsgNotifier(kSubId) {}
};
