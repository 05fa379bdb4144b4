// Base of the notices of the movie-settings sub-kernel (class id 1000016),
// published for observers of the settings.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvQTSettingsActionNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000016;

    explicit CqvQTSettingsActionNotifier(std::int32_t subId) : CqvNotifier(kClassId, subId) {}
};
