// A material resource: the colours and values a shader lights with.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"

// Keeps the whole material state in plain members, which start with usable defaults, so a new
// material can be read before anything is set. Most accessors are one-line calls that pass a
// member to one of four static helpers, so the null and range checks sit in one place each.
class CIFXMaterialResource : public IFXComponentT<IFXSceneElementT<MaterialResourceInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    // The flags are stored and returned as given; no other method here consults them.
    std::uint32_t GetMaterialAttributes() override { return m_attributes; }
    void SetMaterialAttributes(std::uint32_t flags) override { m_attributes = flags; }
    IFXRESULT GetAmbient(float* rgb) override { return Get(m_ambient, rgb); }
    // The fourth argument is unnamed and dropped, here and in the other colour setters; callers
    // get success whatever they pass for it.
    IFXRESULT SetAmbient(float r, float g, float b, float) override { return Set(m_ambient, r, g, b); }
    IFXRESULT GetDiffuse(float* rgb) override { return Get(m_diffuse, rgb); }
    IFXRESULT SetDiffuse(float r, float g, float b, float) override { return Set(m_diffuse, r, g, b); }
    IFXRESULT GetSpecular(float* rgb) override { return Get(m_specular, rgb); }
    IFXRESULT SetSpecular(float r, float g, float b, float) override { return Set(m_specular, r, g, b); }
    IFXRESULT GetEmissive(float* rgb) override { return Get(m_emissive, rgb); }
    IFXRESULT SetEmissive(float r, float g, float b, float) override { return Set(m_emissive, r, g, b); }
    IFXRESULT GetOpacity(float* opacity) override { return GetValue(m_opacity, opacity); }
    // Values outside 0 to 1 are refused, not clamped: 1.5 returns an error and leaves the opacity
    // alone.
    IFXRESULT SetOpacity(float opacity) override { return SetUnit(m_opacity, opacity); }
    IFXRESULT GetTransparencySwitch(std::uint32_t* on) override;
    IFXRESULT SetTransparencySwitch(std::uint32_t on) override;
    IFXRESULT GetShininess(float* shininess) override { return GetValue(m_shininess, shininess); }
    IFXRESULT SetShininess(float shininess) override { return SetUnit(m_shininess, shininess); }
    IFXRESULT GetExtraValue(float* value) override { return GetValue(m_extra, value); }
    IFXRESULT SetExtraValue(float value) override;

private:
    // Copies three floats, so the caller's array needs room for three, not four.
    static IFXRESULT Get(const float* colour, float* rgb);
    static IFXRESULT Set(float* colour, float r, float g, float b);
    static IFXRESULT GetValue(float value, float* out);
    static IFXRESULT SetUnit(float& value, float wanted);

    std::uint32_t m_attributes = 0x3F;
    // Colours have four components, but the last keeps its initial 1, as the setters write and the
    // getters read only the first three.
    float m_ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    float m_diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_emissive[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Opacity and shininess must start within 0 to 1, the range their setters enforce.
    float m_opacity = 1.0f;
    float m_shininess = 0.3f;
    float m_extra = 0.5f;
    std::uint32_t m_transparencySwitch = 1;
};
