// Display material of the face normals, face and edge centres and the
// highlighted face group outline.
#pragma once

#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CsgFaceNormalsMaterial : public CsgMaterial {
public:
    CsgFaceNormalsMaterial();
    ~CsgFaceNormalsMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // Takes a packed colour; the getter copies the bytes out blue, green, red.
    void SetColor(std::uint32_t color);
    void GetColor(unsigned char color[3]) const;

    float GetPointSize() const { return m_pointSize; }
    float GetLineWidth() const { return m_lineWidth; }

private:
    unsigned char m_color[3];
    float m_pointSize = 5.0f;
    float m_lineWidth = 2.0f;
};
