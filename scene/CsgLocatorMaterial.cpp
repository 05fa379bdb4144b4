/*
 * Holds a main colour and a marker colour for locators, which the setters unpack from one packed
 * integer and the getters copy out as separate components.
 */
#include "scene/CsgLocatorMaterial.h"

#include "scene/PackedColor.h"

CsgLocatorMaterial::CsgLocatorMaterial() {
    SetName("Locator Material");
    UnpackColor(PackColor(128, 128, 255), m_color);
    UnpackColor(PackColor(0, 0, 128), m_markerColor);
}

CsgLocatorMaterial::~CsgLocatorMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgLocatorMaterial::Begin(CsgDrawContext&) {}
void CsgLocatorMaterial::End(CsgDrawContext&) {}
void CsgLocatorMaterial::Apply(CsgDrawContext&) {}

void CsgLocatorMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

// The caller supplies room for three bytes and gets a copy, so changing it leaves the material
// untouched.
void CsgLocatorMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}

void CsgLocatorMaterial::SetMarkerColor(std::uint32_t color) {
    UnpackColor(color, m_markerColor);
}

void CsgLocatorMaterial::GetMarkerColor(unsigned char color[3]) const {
    CopyColor(m_markerColor, color);
}
