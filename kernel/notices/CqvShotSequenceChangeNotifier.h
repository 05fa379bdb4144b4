// Published after the image sequence of shots was opened again.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvShotSequenceChangeNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 4;

    CqvShotSequenceChangeNotifier() : CqvShotNotifier(kSubId) {}
    explicit CqvShotSequenceChangeNotifier(std::int32_t shotId) : CqvShotNotifier(kSubId, shotId) {}
};
