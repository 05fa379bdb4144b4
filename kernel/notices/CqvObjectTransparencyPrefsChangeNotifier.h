// The transparency of objects changed on an apply.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvObjectTransparencyPrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 7;

    CqvObjectTransparencyPrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
