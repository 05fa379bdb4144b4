// A material: colours, opacity, shininess and which of them are written.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

inline constexpr IFXGUID IID_MaterialResourceInterface = {
    0xCA165395, 0xB33D, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

class MaterialResourceInterface : public SceneElementInterface {
public:
    // The attribute flags are returned directly and set without a result, while the other
    // properties report success or failure through IFXRESULT.
    virtual std::uint32_t GetMaterialAttributes() = 0;
    virtual void SetMaterialAttributes(std::uint32_t flags) = 0;
    // Colours go in as separate floats but come out through one pointer, so the caller has to pass
    // an array here, not the address of a single float as for GetOpacity.
    virtual IFXRESULT GetAmbient(float* rgb) = 0;
    virtual IFXRESULT SetAmbient(float red, float green, float blue, float alpha) = 0;
    virtual IFXRESULT GetDiffuse(float* rgb) = 0;
    virtual IFXRESULT SetDiffuse(float red, float green, float blue, float alpha) = 0;
    virtual IFXRESULT GetSpecular(float* rgb) = 0;
    virtual IFXRESULT SetSpecular(float red, float green, float blue, float alpha) = 0;
    virtual IFXRESULT GetEmissive(float* rgb) = 0;
    virtual IFXRESULT SetEmissive(float red, float green, float blue, float alpha) = 0;
    virtual IFXRESULT GetOpacity(float* opacity) = 0;
    virtual IFXRESULT SetOpacity(float opacity) = 0;
    // The switch has its own pair of calls beside the opacity, so a caller that means to change
    // both has to make both calls.
    virtual IFXRESULT GetTransparencySwitch(std::uint32_t* on) = 0;
    virtual IFXRESULT SetTransparencySwitch(std::uint32_t on) = 0;
    virtual IFXRESULT GetShininess(float* shininess) = 0;
    virtual IFXRESULT SetShininess(float shininess) = 0;
    virtual IFXRESULT GetExtraValue(float* value) = 0;
    virtual IFXRESULT SetExtraValue(float value) = 0;

protected:
    ~MaterialResourceInterface() = default;
};
