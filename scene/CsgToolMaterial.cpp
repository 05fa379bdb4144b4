/*
 * Keeps the tool colour as separate channels: the constructor's default and SetColor both go
 * through UnpackColor, so the array has one channel order, and GetColor copies it into the
 * caller's three bytes.
 */
#include "scene/CsgToolMaterial.h"

#include "scene/PackedColor.h"

CsgToolMaterial::CsgToolMaterial() {
    SetName("Tool Material");
    UnpackColor(PackColor(0, 0, 255), m_color);
}

CsgToolMaterial::~CsgToolMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgToolMaterial::Begin(CsgDrawContext&) {}
void CsgToolMaterial::End(CsgDrawContext&) {}
void CsgToolMaterial::Apply(CsgDrawContext&) {}

void CsgToolMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgToolMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
