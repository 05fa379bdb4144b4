#include "scene/CsgGuidingLinesMaterial.h"

#include "scene/PackedColor.h"

CsgGuidingLinesMaterial::CsgGuidingLinesMaterial() {
    SetName("Guiding Lines Material");
    UnpackColor(PackColor(0, 0, 255), m_color);
}

CsgGuidingLinesMaterial::~CsgGuidingLinesMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgGuidingLinesMaterial::Begin(CsgDrawContext&) {}
void CsgGuidingLinesMaterial::End(CsgDrawContext&) {}
void CsgGuidingLinesMaterial::Apply(CsgDrawContext&) {}

void CsgGuidingLinesMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgGuidingLinesMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
