/*
 * Keeps a light's settings and a range derived from two of them. Setting the colour or the
 * attenuation recomputes the range at once, so readers get a stored value and no work is done on
 * reading.
 */
#include "converters/w3d/scene/CIFXLightResource.h"

#include <cmath>

IFXRESULT CIFXLightResource::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<LightResourceInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_LightResourceInterface, face},
                               {&IID_SceneElementInterface, face},
                               {&IID_BaseInterface, face}});
}

// A null buffer is accepted and returned as null; otherwise it needs room for four floats.
float* CIFXLightResource::GetLightColour(float* rgba) {
    if (rgba)
        for (int i = 0; i < 4; ++i)
            rgba[i] = m_colour[i];
    return rgba;
}

// The alpha argument is ignored, so the stored fourth component keeps its value.
void CIFXLightResource::SetLightColour(float red, float green, float blue, float) {
    m_colour[0] = red;
    m_colour[1] = green;
    m_colour[2] = blue;
    ComputeRange();
}

IFXRESULT CIFXLightResource::GetAttenuation(float* attenuation) {
    if (!attenuation)
        return IFX_E_INVALID_POINTER;
    for (int i = 0; i < 3; ++i)
        attenuation[i] = m_attenuation[i];
    return IFX_OK;
}

IFXRESULT CIFXLightResource::SetAttenuation(const float* attenuation) {
    if (!attenuation)
        return IFX_E_INVALID_POINTER;
    const float c = attenuation[0], l = attenuation[1], q = attenuation[2];
    // The negated tests also refuse NaN.
    if (!(c >= 0.0f && l >= 0.0f && q >= 0.0f && c + l + q > 0.0f))
        return IFX_E_INVALID_VALUE;
    // Stored only after all three have passed, so a refused call leaves the old attenuation and
    // range in place.
    m_attenuation[0] = c;
    m_attenuation[1] = l;
    m_attenuation[2] = q;
    ComputeRange();
    return IFX_OK;
}

// The distance at which the light falls to a tenth, scaled by its brightest
// colour component.
void CIFXLightResource::ComputeRange() {
    const float c = m_attenuation[0], l = m_attenuation[1], q = m_attenuation[2];
    float d;
    // Solves c + l*d + q*d*d = 10 for the positive d. With c = 0, l = 0 and q = 0.1 this is
    // sqrt(0.04) / 0.02 = 10.
    if (q > 0.0f)
        d = (-0.1f * l + std::sqrt((0.1f * l) * (0.1f * l) - 0.4f * q * (0.1f * c - 1.0f))) / (0.2f * q);
    else if (l > 0.0f)
        d = (1.0f - 0.1f * c) / (0.1f * l);
    else
        d = 1.0e9f;
    // A tiny l or q can give a huge distance, so it is held to the value used for constant
    // attenuation.
    if (d > 1.0e9f)
        d = 1.0e9f;
    float brightest = m_colour[1] >= m_colour[0] ? m_colour[1] : m_colour[0];
    if (!(brightest > m_colour[2]))
        brightest = m_colour[2];
    m_range = d * brightest;
}
