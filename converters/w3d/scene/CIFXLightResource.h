// A light resource: what a light node shines with.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/scene/LightResourceInterface.h"

// Stores the settings of one light, most of them through plain accessors because nothing else
// depends on them. Colour and attenuation have setters defined out of line, since each must also
// renew the private range. The device calls report that they are unsupported.
class CIFXLightResource : public IFXComponentT<IFXSceneElementT<LightResourceInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    std::uint32_t GetLightKind() override { return m_kind; }
    void SetLightKind(std::uint32_t kind) override { m_kind = kind; }
    std::uint8_t GetLightFlags() override { return m_flags; }
    void SetLightFlags(std::uint8_t flags) override { m_flags = flags; }
    float* GetLightColour(float* rgba) override;
    void SetLightColour(float red, float green, float blue, float alpha) override;
    float GetSpotAngle() override { return m_spotAngle; }
    void SetSpotAngle(float degrees) override { m_spotAngle = degrees; }
    IFXRESULT GetAttenuation(float* attenuation) override;
    IFXRESULT SetAttenuation(const float* attenuation) override;
    std::uint32_t GetLightValue() override { return m_value; }
    void SetLightValue(std::uint32_t value) override { m_value = value; }
    float GetRange() override { return m_range; }
    IFXRESULT ApplyToDevice(void*, std::uint32_t) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT ApplyAttenuationToDevice(void*, std::uint32_t) override { return IFX_E_UNSUPPORTED; }

private:
    void ComputeRange();

    std::uint32_t m_kind = kIFXPointLight;
    std::uint8_t m_flags = 3;
    float m_colour[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    // Constant, linear and quadratic factors, in that order; 1, 0, 0 means no fall-off with
    // distance.
    float m_attenuation[3] = {1.0f, 0.0f, 0.0f};
    float m_spotAngle = 90.0f;
    std::uint32_t m_value = 1;
    // Holds until the first successful colour or attenuation set; from then on it is the computed
    // distance times the brightest colour component.
    float m_range = 1.0e9f;
};
