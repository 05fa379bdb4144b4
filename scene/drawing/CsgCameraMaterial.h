// Display material of the cameras.
#pragma once

#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CsgCameraMaterial : public CsgMaterial {
public:
    CsgCameraMaterial();
    ~CsgCameraMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // Takes a packed colour; the getter copies the bytes out blue, green, red.
    void SetColor(std::uint32_t color);
    void GetColor(unsigned char color[3]) const;

    float GetLineWidth() const { return m_lineWidth; }

private:
    unsigned char m_color[3];
    float m_lineWidth = 2.0f;
};
