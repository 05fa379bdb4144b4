/*
 * Holds the shared helpers behind the material's accessors: getters refuse a null target, and only
 * the values set through SetUnit are checked for range.
 */
#include "converters/w3d/resources/CIFXMaterialResource.h"

IFXRESULT CIFXMaterialResource::GetInterface(const IFXGUID& id, void** out) {
    // Converted to the interface type before it becomes a void pointer, so each of the three ids
    // is paired with the same interface address.
    auto* face = static_cast<MaterialResourceInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_MaterialResourceInterface, face},
                               {&IID_SceneElementInterface, face},
                               {&IID_BaseInterface, face}});
}

IFXRESULT CIFXMaterialResource::Get(const float* colour, float* rgb) {
    if (!rgb)
        return IFX_E_INVALID_POINTER;
    for (int i = 0; i < 3; ++i)
        rgb[i] = colour[i];
    return IFX_OK;
}

// The fourth component of the colour is left as it is.
IFXRESULT CIFXMaterialResource::Set(float* colour, float r, float g, float b) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    return IFX_OK;
}

IFXRESULT CIFXMaterialResource::GetValue(float value, float* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = value;
    return IFX_OK;
}

IFXRESULT CIFXMaterialResource::SetUnit(float& value, float wanted) {
    // Written as a negated range test so that NaN is refused too; the old value then stays.
    if (!(wanted >= 0.0f && wanted <= 1.0f))
        return IFX_E_INVALID_VALUE;
    value = wanted;
    return IFX_OK;
}

IFXRESULT CIFXMaterialResource::GetTransparencySwitch(std::uint32_t* on) {
    if (!on)
        return IFX_E_INVALID_POINTER;
    *on = m_transparencySwitch;
    return IFX_OK;
}

IFXRESULT CIFXMaterialResource::SetTransparencySwitch(std::uint32_t on) {
    m_transparencySwitch = on;
    return IFX_OK;
}

// Unlike opacity and shininess, this takes any number.
IFXRESULT CIFXMaterialResource::SetExtraValue(float value) {
    m_extra = value;
    return IFX_OK;
}
