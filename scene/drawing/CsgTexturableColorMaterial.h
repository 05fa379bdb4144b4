// The user material of the documents: a colour that a file texture may
// replace, and a transparency (the entity property "Transparency", 0 opaque
// to 1 fully transparent). It is drawn only while objects use it.
#pragma once

#include "database/elements/CqvDoubleProperty.h"
#include "scene/graph/CqvTexturableColor.h"
#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CsgTexture;

class CsgTexturableColorMaterial : public CsgMaterial {
public:
    // Data id of "Transparency".
    static constexpr std::int32_t kTransparencyId = kFirstPropertyId;

    // White, not textured, opaque.
    CsgTexturableColorMaterial();
    // Frees the image of its file texture and unlinks the texture from this
    // material; the texture stays in the database.
    ~CsgTexturableColorMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // The low 24 bits of a packed colour; the material is no longer textured.
    void SetColor(std::uint32_t color);
    CqvTexturableColor& GetTexturableColor() { return m_color; }
    const CqvTexturableColor& GetTexturableColor() const { return m_color; }
    // Textured from now on; a file texture records this material as its user.
    void SetTexture(CsgTexture* texture);

    void SetTransparency(double transparency) { m_transparency.m_value = transparency; }
    double GetTransparency() const { return m_transparency.m_value; }

private:
    CqvTexturableColor m_color{0xFFFFFF};
    CqvDoubleProperty m_transparency{"Transparency"};
};
