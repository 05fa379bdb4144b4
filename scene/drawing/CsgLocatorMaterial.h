// Display material of the locators: the point colour, and the colour of a
// locator's marker in a shot view.
#pragma once

#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CsgLocatorMaterial : public CsgMaterial {
public:
    CsgLocatorMaterial();
    ~CsgLocatorMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // Takes a packed colour; the getter copies the bytes out blue, green, red.
    void SetColor(std::uint32_t color);
    void GetColor(unsigned char color[3]) const;

    void SetMarkerColor(std::uint32_t color);
    void GetMarkerColor(unsigned char color[3]) const;
    float GetPointSize() const { return m_pointSize; }

private:
    unsigned char m_color[3];
    unsigned char m_markerColor[3];
    float m_pointSize = 3.0f;
};
