// The object texture size changed.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvObjectTexturePrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 9;

    CqvObjectTexturePrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
