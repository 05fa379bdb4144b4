/*
 * Implements a light node that stores just a palette id and looks its resource up in the scene
 * graph's light palette on each use. Stamps and write priorities go to the node base first and
 * then on to the resource, if one is found. The id can be set before the scene graph is known, but
 * it can be resolved only afterwards.
 */
#include "converters/w3d/scene/CIFXLight.h"

#include "converters/w3d/scene/LightResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"

IFXRESULT CIFXLight::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<LightInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_LightInterface, face},
                               {&IID_NodeInterface, face},
                               {&IID_SceneElementInterface, face},
                               {&IID_BaseInterface, face}});
}

// The element comes with a reference that the caller releases, as TakeStamp and SetWritePriority
// do.
SceneElementInterface* CIFXLight::ResourceElement() {
    if (!m_sceneGraph)
        return nullptr;
    PaletteInterface* palette = nullptr;
    SceneElementInterface* element = nullptr;
    // After a failed lookup the pointer is put back to null, so callers need only a null test.
    if (IFXSUCCESS(m_sceneGraph->GetPalette(kIFXLightPalette, &palette)) &&
        IFXFAILURE(palette->GetResourceInterface(m_lightResourceId, IID_SceneElementInterface,
                                                 reinterpret_cast<void**>(&element))))
        element = nullptr;
    IFXRelease(palette);
    return element;
}

IFXRESULT CIFXLight::TakeStamp() {
    const IFXRESULT r = CIFXNode<LightInterface>::TakeStamp();
    if (IFXFAILURE(r))
        return r;
    // The resource's own result is dropped, so a node without a resource still reports the base's
    // success.
    if (SceneElementInterface* resource = ResourceElement()) {
        resource->TakeStamp();
        resource->Release();
    }
    return r;
}

void CIFXLight::SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) {
    CIFXNode<LightInterface>::SetWritePriority(priority, recursive, onlyLower);
    // Only the value 1 reaches the resource; 0 or 2, for example, stops after the node base.
    if (recursive != 1)
        return;
    if (SceneElementInterface* resource = ResourceElement()) {
        resource->SetWritePriority(priority, 1, onlyLower);
        resource->Release();
    }
}

IFXRESULT CIFXLight::GetLightResource(LightResourceInterface** resource) {
    if (!resource)
        return IFX_E_INVALID_POINTER;
    if (!m_sceneGraph)
        return IFX_E_NOT_INITIALIZED;
    PaletteInterface* palette = nullptr;
    IFXRESULT r = m_sceneGraph->GetPalette(kIFXLightPalette, &palette);
    if (IFXSUCCESS(r))
        r = palette->GetResourceInterface(m_lightResourceId, IID_LightResourceInterface,
                                          reinterpret_cast<void**>(resource));
    IFXRelease(palette);
    return r;
}

IFXRESULT CIFXLight::GetLightResourceId(std::uint32_t* id) {
    if (!id)
        return IFX_E_INVALID_POINTER;
    *id = m_lightResourceId;
    return IFX_OK;
}

IFXRESULT CIFXLight::SetLightResourceId(std::uint32_t id) {
    // Id 0 is refused and the old id kept, although 0 is also the value a node starts with.
    if (id == 0)
        return IFX_E_UNDEFINED;
    m_lightResourceId = id;
    return IFX_OK;
}
