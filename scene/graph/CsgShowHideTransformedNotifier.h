// After placed objects were shown or hidden.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgShowHideTransformedNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 5;

    CsgShowHideTransformedNotifier() : CsgNotifier(kSubId) {}
};
