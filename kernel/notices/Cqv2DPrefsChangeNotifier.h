// Published after every load and every apply of all preferences, for the 2D
// views.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class Cqv2DPrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 3;

    Cqv2DPrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
