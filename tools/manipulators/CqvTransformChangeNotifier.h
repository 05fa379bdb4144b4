// Published after a manipulator drag was committed, so that the pages that
// show measured angles and distances take their values again.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvTransformChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000013;
    static constexpr std::int32_t kSubId = 0;

    CqvTransformChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
