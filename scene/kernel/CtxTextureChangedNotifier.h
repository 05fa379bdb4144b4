// A file texture's image changed; the texture already holds the new image.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CsgFileTexture;

class CtxTextureChangedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 15000000;
    static constexpr std::int32_t kSubId = 15000003;

    explicit CtxTextureChangedNotifier(CsgFileTexture* texture)
        : CqvNotifier(kClassId, kSubId), m_texture(texture) {}

    CsgFileTexture* GetTexture() const { return m_texture; }

private:
    CsgFileTexture* m_texture;
};
