// Published after shots were taken out of the document.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvReleaseShotNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 1;

    CqvReleaseShotNotifier() : CqvShotNotifier(kSubId) {}
    explicit CqvReleaseShotNotifier(std::int32_t shotId) : CqvShotNotifier(kSubId, shotId) {}
};
