// The display material of the camera gizmo: lit, colour-tracked drawing in
// one colour that the views set (locked or free).
#pragma once

#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CtfCameronutMaterial : public CsgMaterial {
public:
    CtfCameronutMaterial();

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // 0x00RRGGBB.
    void SetColor(std::int32_t rgb);
    unsigned char GetRed() const { return m_red; }
    unsigned char GetGreen() const { return m_green; }
    unsigned char GetBlue() const { return m_blue; }

private:
    unsigned char m_blue = 47;
    unsigned char m_green = 106;
    unsigned char m_red = 228;
};
