// Published after shots were added to the document.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvAddShotNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 0;

    CqvAddShotNotifier() : CqvShotNotifier(kSubId) {}
    explicit CqvAddShotNotifier(std::int32_t shotId) : CqvShotNotifier(kSubId, shotId) {}
};
