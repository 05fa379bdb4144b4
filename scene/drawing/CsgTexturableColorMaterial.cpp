#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <GL/gl.h>

#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgFileTexture.h"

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

void CsgTexturableColorMaterial::Begin(CsgDrawContext& context) {
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT |
                 GL_CURRENT_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    ApplyLineWidth(context, 0.0f);
    ApplyPointSize(context, 0.0f);
    ApplyShadeModel(context);
    ApplyBlending(context);
}

void CsgTexturableColorMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgTexturableColorMaterial::Apply(CsgDrawContext& context) {
    RefreshLineWidth(context, 0.0f);
    RefreshPointSize(context, 0.0f);
    RefreshShadeModel(context);
    RefreshBlending(context);
    const float alpha =
        static_cast<float>(context.GetAlphaLevel() / 255.0 * (1.0 - GetTransparency()));
    unsigned char bgr[3];
    m_color.GetColor(bgr);
    const auto withAlpha = [&] { glColor4f(bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f, alpha); };
    if (m_color.IsTextured() && context.GetDrawTextures()) {
        // Unlit: the colour modulates the texture, white shows it unchanged.
        glDisable(GL_LIGHTING);
        if (context.IsAlphaActive())
            withAlpha();
        else
            glColor3ub(bgr[2], bgr[1], bgr[0]);
        auto* texture = dynamic_cast<CsgFileTexture*>(m_color.GetTexture());
        if (texture != nullptr && texture->GetImage() != nullptr) {
            glEnable(GL_TEXTURE_2D);
            // A texture the cache could not bind must not leave the previous
            // material's texture showing.
            if (!texture->Bind(context, GL_REPEAT, GL_LINEAR))
                glDisable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
    } else {
        glEnable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        if (context.GetUseAlpha())
            withAlpha();
        else
            glColor3ub(bgr[2], bgr[1], bgr[0]);
    }
}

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
