// The size of the images of the 2D image strips changed.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class Cqv2DTexturePrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 5;

    Cqv2DTexturePrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
