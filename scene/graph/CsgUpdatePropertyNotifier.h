// Values shown in the property panels of changed entities may differ.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgUpdatePropertyNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 8;

    CsgUpdatePropertyNotifier() : CsgNotifier(kSubId) {}
};
