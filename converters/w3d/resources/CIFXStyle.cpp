/*
 * Keeps a resizable array of shader ids and turns an entry into a shader name by asking the scene
 * graph's shader palette. SetupLayers must run first, since it supplies both the array and the
 * scene graph. Until then the indexed methods fail because the count is 0.
 */
#include "converters/w3d/resources/CIFXStyle.h"

#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

#include <algorithm>
#include <new>

IFXRESULT CIFXStyle::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_StyleInterface, static_cast<StyleInterface*>(this)},
                               {&IID_BaseInterface, static_cast<StyleInterface*>(this)}});
}

// Resizing keeps the ids that still fit and fills new places with 0: {7, 9} becomes {7, 9, 0, 0}
// for a count of 4 and {7} for 1.
IFXRESULT CIFXStyle::SetupLayers(std::uint32_t count, SceneGraphInterface* sceneGraph) {
    if (!sceneGraph)
        return IFX_E_INVALID_POINTER;
    m_sceneGraph = sceneGraph;
    // The scene graph is stored before this early return, so a call with the same count can still
    // move the style to another graph.
    if (count == m_count)
        return IFX_OK;
    std::unique_ptr<std::uint32_t[]> ids(count ? new (std::nothrow) std::uint32_t[count] : nullptr);
    // Without memory the style becomes empty, which keeps array and count in agreement.
    if (count && !ids) {
        m_ids.reset();
        m_count = 0;
        return IFX_E_OUT_OF_MEMORY;
    }
    const std::uint32_t kept = std::min(count, m_count);
    for (std::uint32_t i = 0; i < count; ++i)
        ids[i] = i < kept ? m_ids[i] : 0;
    m_ids = std::move(ids);
    m_count = count;
    return IFX_OK;
}

IFXRESULT CIFXStyle::GetShaderId(std::uint32_t index, std::uint32_t* id) {
    if (!id)
        return IFX_E_INVALID_POINTER;
    if (index >= m_count)
        return IFX_E_INVALID_VALUE;
    *id = m_ids[index];
    return IFX_OK;
}

IFXRESULT CIFXStyle::SetShaderId(std::uint32_t index, std::uint32_t id) {
    if (index >= m_count)
        return IFX_E_INVALID_VALUE;
    m_ids[index] = id;
    return IFX_OK;
}

// Checks the index for the name getters, so m_ids may be read once this succeeds. The caller
// releases the palette.
IFXRESULT CIFXStyle::WithShaderPalette(std::uint32_t index, PaletteInterface** palette) {
    if (index >= m_count)
        return IFX_E_INVALID_VALUE;
    if (!m_sceneGraph)
        return IFX_E_NOT_INITIALIZED;
    return m_sceneGraph->GetPalette(kIFXShaderPalette, palette);
}

IFXRESULT CIFXStyle::GetShaderName(std::uint32_t index, IFXString* name) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    // Starts as null so that the release below is harmless when no palette was obtained.
    PaletteInterface* palette = nullptr;
    IFXRESULT r = WithShaderPalette(index, &palette);
    if (IFXSUCCESS(r))
        r = palette->GetName(m_ids[index], name);
    IFXRelease(palette);
    return r;
}

IFXRESULT CIFXStyle::GetShaderNameText(std::uint32_t index, char* buffer, std::uint32_t* length) {
    if (!buffer || !length)
        return IFX_E_INVALID_POINTER;
    PaletteInterface* palette = nullptr;
    IFXRESULT r = WithShaderPalette(index, &palette);
    if (IFXSUCCESS(r))
        r = palette->GetNameText(m_ids[index], buffer, length);
    IFXRelease(palette);
    return r;
}
