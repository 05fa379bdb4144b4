#include "scene/CsgTexturableColorMaterial.h"

#include "scene/CsgFileTexture.h"

CsgTexturableColorMaterial::CsgTexturableColorMaterial() {
    RegisterProperty(kTransparencyId, &m_transparency);
}

CsgTexturableColorMaterial::~CsgTexturableColorMaterial() {
    // The texture is looked at even while the colour is not textured: it
    // keeps its pointer to this material until told otherwise, and would
    // reach this material again when it is destroyed.
    auto* texture = dynamic_cast<CsgFileTexture*>(m_color.GetTexture());
    if (texture == nullptr)
        return;
    if (m_color.IsTextured())
        texture->FreeImage();
    if (texture->GetUserMaterial() == this)
        texture->SetUserMaterial(nullptr);
}

// The OpenGL state and the texture binding are set by the drawing layer.
void CsgTexturableColorMaterial::Begin(CsgDrawContext&) {}
void CsgTexturableColorMaterial::End(CsgDrawContext&) {}
void CsgTexturableColorMaterial::Apply(CsgDrawContext&) {}

void CsgTexturableColorMaterial::SetColor(std::uint32_t color) {
    m_color.SetColor(color & 0xFFFFFF);
}

void CsgTexturableColorMaterial::SetTexture(CsgTexture* texture) {
    // A texture this material lets go no longer points back to it.
    CsgTexture* former = m_color.GetTexture();
    if (former != nullptr && former != texture && former->GetUserMaterial() == this)
        former->SetUserMaterial(nullptr);
    m_color.SetTexture(texture);
    if (auto* file = dynamic_cast<CsgFileTexture*>(texture))
        file->SetUserMaterial(this);
}
