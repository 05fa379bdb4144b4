// A colour that a texture may replace. The three bytes are stored blue,
// green, red; packed colours hold blue in the low byte.
#pragma once

#include "scene/graph/CqvTexturableProperty.h"

#include <cstdint>

class CqvTexturableColor : public CqvTexturableProperty {
public:
    // Black.
    CqvTexturableColor();
    explicit CqvTexturableColor(std::uint32_t color);
    ~CqvTexturableColor() override;

    // Copies the bytes out in stored order.
    void GetColor(unsigned char color[3]) const;
    // No longer textured; the texture pointer stays.
    void SetColor(std::uint32_t color);

private:
    unsigned char m_color[3] = {0, 0, 0};
};
