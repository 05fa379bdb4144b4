#include "scene/CsgCameraMaterial.h"

#include "scene/PackedColor.h"

CsgCameraMaterial::CsgCameraMaterial() {
    SetName("Camera Material");
    UnpackColor(PackColor(255, 0, 0), m_color);
}

CsgCameraMaterial::~CsgCameraMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgCameraMaterial::Begin(CsgDrawContext&) {}
void CsgCameraMaterial::End(CsgDrawContext&) {}
void CsgCameraMaterial::Apply(CsgDrawContext&) {}

void CsgCameraMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgCameraMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
