// The panorama texture size changed, or on an apply the panorama equalization.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class Cqv3DTexturePrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 6;

    Cqv3DTexturePrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}
};
