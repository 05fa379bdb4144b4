// Texture coordinates of a mesh changed.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CtxUVChangedNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 14;

    CtxUVChangedNotifier() : CsgNotifier(kSubId) {}
};
