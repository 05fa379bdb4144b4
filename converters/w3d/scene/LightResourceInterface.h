// A light's resource: kind, colour, attenuation and spot angle.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

// Describes the light itself, apart from any placement in the scene, so position and parent are
// found on the node and not here. Properties are read and written singly, and two further calls
// pass the light or its attenuation to a device slot.
inline constexpr IFXGUID IID_LightResourceInterface = {
    0xCA165394, 0xB33D, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

// The kind methods take a plain std::uint32_t, so the compiler does not reject a value outside 0
// to 3.
enum EIFXLightKind : std::uint32_t {
    kIFXAmbientLight = 0,
    kIFXDirectionalLight = 1,
    kIFXPointLight = 2,
    kIFXSpotLight = 3,
};

class LightResourceInterface : public SceneElementInterface {
public:
    virtual std::uint32_t GetLightKind() = 0;
    virtual void SetLightKind(std::uint32_t kind) = 0;
    virtual std::uint8_t GetLightFlags() = 0;
    virtual void SetLightFlags(std::uint8_t flags) = 0;
    // The setter takes four components, so the buffer needs room for four floats.
    virtual float* GetLightColour(float* rgba) = 0;
    virtual void SetLightColour(float red, float green, float blue, float alpha) = 0;
    virtual float GetSpotAngle() = 0;
    virtual void SetSpotAngle(float degrees) = 0;
    virtual IFXRESULT GetAttenuation(float* attenuation) = 0;
    virtual IFXRESULT SetAttenuation(const float* attenuation) = 0;
    virtual std::uint32_t GetLightValue() = 0;
    virtual void SetLightValue(std::uint32_t value) = 0;
    virtual float GetRange() = 0;
    virtual IFXRESULT ApplyToDevice(void* device, std::uint32_t index) = 0;
    virtual IFXRESULT ApplyAttenuationToDevice(void* device, std::uint32_t index) = 0;

protected:
    ~LightResourceInterface() = default;
};
