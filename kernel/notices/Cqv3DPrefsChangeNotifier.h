// Published after every load and every apply of all preferences, for the 3D
// views, right after the 2D notice.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class Cqv3DPrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 4;

    Cqv3DPrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
