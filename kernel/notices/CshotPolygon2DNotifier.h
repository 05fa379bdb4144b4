// Published after the 2-D contours of shots changed (nodes moved, inserted
// or deleted, contours added to or taken from a shot's mask).
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CshotPolygon2DNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 4000001;
    static constexpr std::int32_t kSubId = 0;

    CshotPolygon2DNotifier() : CqvNotifier(kClassId, kSubId) {}
};
