// A preferences file was loaded, or the preferences were saved under a new
// name: the file path changed.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvPreferencesNameChangedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 1;

    CqvPreferencesNameChangedNotifier() : CqvNotifier(kClassId, kSubId) {}
};
