// Display material of the guiding lines.
#pragma once

#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CsgGuidingLinesMaterial : public CsgMaterial {
public:
    CsgGuidingLinesMaterial();
    ~CsgGuidingLinesMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // Takes a packed colour; the getter copies the bytes out blue, green, red.
    void SetColor(std::uint32_t color);
    void GetColor(unsigned char color[3]) const;

private:
    unsigned char m_color[3];
};
