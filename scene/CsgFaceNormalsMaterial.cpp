#include "scene/CsgFaceNormalsMaterial.h"

#include "scene/PackedColor.h"

CsgFaceNormalsMaterial::CsgFaceNormalsMaterial() {
    SetName("Face Normals Material");
    UnpackColor(PackColor(0, 200, 0), m_color);
}

CsgFaceNormalsMaterial::~CsgFaceNormalsMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgFaceNormalsMaterial::Begin(CsgDrawContext&) {}
void CsgFaceNormalsMaterial::End(CsgDrawContext&) {}
void CsgFaceNormalsMaterial::Apply(CsgDrawContext&) {}

void CsgFaceNormalsMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgFaceNormalsMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
