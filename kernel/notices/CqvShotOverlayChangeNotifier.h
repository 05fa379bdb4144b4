// Published after the overlays of shots changed.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvShotOverlayChangeNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 7;

    CqvShotOverlayChangeNotifier() : CqvShotNotifier(kSubId) {}
    explicit CqvShotOverlayChangeNotifier(std::int32_t shotId) : CqvShotNotifier(kSubId, shotId) {}
};
