// After locator points changed; each id names a locator object.
#pragma once

#include "scene/graph/CsgEntityIdsNotifier.h"

class CsgUpdateLocatorNotifier : public CsgEntityIdsNotifier {
public:
    static constexpr std::int32_t kSubId = 13;

    CsgUpdateLocatorNotifier() : CsgEntityIdsNotifier(kSubId) {}
};
