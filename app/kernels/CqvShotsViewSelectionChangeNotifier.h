// Published by a shot strip's selection tool after the picked shots of a
// strip may have changed, so that dialogs reading the strip's picks refresh.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvShotsViewSelectionChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000012;
    static constexpr std::int32_t kSubId = 0;

    CqvShotsViewSelectionChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
