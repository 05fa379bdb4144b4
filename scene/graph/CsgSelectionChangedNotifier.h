// After the selection of entities or of mesh components changed.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgSelectionChangedNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 3;

    CsgSelectionChangedNotifier() : CsgNotifier(kSubId) {}
};
