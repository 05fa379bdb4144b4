/*
 * Ties a model node to a model resource and to one style in that resource's style palette. The
 * resource is held by id and resolved through ResourceAt on each use, which needs the scene graph.
 * The style is remembered by name as well as by id, because an id has meaning only within one
 * palette. When the resource or the name changes, Rebind looks the name up again and may create
 * the style. The style getters also call Rebind when they have nothing to give, so a read can
 * change the palette.
 */
#include "converters/w3d/scene/CIFXModel.h"

#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/scene/ModelDataInterface.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <algorithm>
#include <vector>

IFXRESULT CIFXModel::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<ModelInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_BaseInterface, face},
                               {&IID_ModelInterface, face},
                               {&IID_NodeInterface, face},
                               {&IID_SceneElementInterface, face}});
}

ModelResourceInterface* CIFXModel::ResourceAt(std::uint32_t id) {
    if (!m_sceneGraph || id == IFX_NO_ID)
        return nullptr;
    PaletteInterface* models = nullptr;
    ModelResourceInterface* resource = nullptr;
    if (IFXSUCCESS(m_sceneGraph->GetPalette(kIFXModelPalette, &models)) &&
        IFXFAILURE(models->GetResourceInterface(id, IID_ModelResourceInterface, reinterpret_cast<void**>(&resource))))
        resource = nullptr;
    IFXRelease(models);
    return resource;
}

IFXRESULT CIFXModel::TakeStamp() {
    if (!m_sceneGraph)
        return IFX_E_NOT_INITIALIZED;
    const IFXRESULT r = CIFXNode<ModelInterface>::TakeStamp();
    if (IFXFAILURE(r))
        return r;
    // The base is already stamped, so a missing resource does not make the call fail.
    if (ModelResourceInterface* resource = ResourceAt(m_resourceId)) {
        resource->TakeStamp();
        resource->Release();
    }
    return r;
}

void CIFXModel::SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) {
    // With no scene graph the base is skipped and ResourceAt gives null, so the whole call does
    // nothing.
    if (m_sceneGraph)
        CIFXNode<ModelInterface>::SetWritePriority(priority, recursive, onlyLower);
    if (recursive != 1)
        return;
    if (ModelResourceInterface* resource = ResourceAt(m_resourceId)) {
        // The caller's onlyLower applies to the node alone; the resource is given 1 whatever was
        // passed.
        resource->SetWritePriority(priority, 1, 1);
        resource->Release();
    }
}

IFXRESULT CIFXModel::GetShaderId(std::uint32_t* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_shaderId;
    return IFX_OK;
}

IFXRESULT CIFXModel::SetShaderId(std::uint32_t id) {
    m_shaderId = id;
    return IFX_OK;
}

IFXRESULT CIFXModel::GetResourceId(std::uint32_t* out) {
    if (!out)
        return IFX_E_UNDEFINED;
    *out = m_resourceId;
    return IFX_OK;
}

IFXRESULT CIFXModel::SetResourceId(std::uint32_t id) {
    // Setting the id already held returns early, so the modifier, the changed flag and the style
    // stay untouched.
    if (id == m_resourceId)
        return IFX_OK;
    SetModifier(nullptr);
    m_resourceChanged = 0;
    // Both ids are passed because Rebind reads shader ids from the old resource before it searches
    // the new one. If the new id has no resource, the style id ends as IFX_NO_ID but the name is
    // kept for a later try.
    Rebind(m_resourceId, id);
    m_resourceId = id;
    return IFX_OK;
}

IFXRESULT CIFXModel::GetStyleId(std::uint32_t* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    // A missing id is tried again on each read. The result is success even if no style was found,
    // so callers have to test the value for IFX_NO_ID.
    if (m_styleId == IFX_NO_ID)
        Rebind(m_resourceId, m_resourceId);
    *out = m_styleId;
    return IFX_OK;
}

IFXRESULT CIFXModel::SetStyleId(std::uint32_t id) {
    // Cleared first, so each failure below leaves the node with no style instead of the former
    // one.
    m_styleId = IFX_NO_ID;
    if (!m_sceneGraph)
        return IFX_E_NOT_INITIALIZED;
    // With a resource, the id has to be known to its style palette, and the name is read from
    // there so that both agree in a later Rebind. With no resource the id is simply stored and the
    // name stays as it was.
    if (m_resourceId != IFX_NO_ID) {
        ModelResourceInterface* resource = ResourceAt(m_resourceId);
        if (!resource)
            return IFX_E_INVALID_VALUE;
        PaletteInterface* styles = nullptr;
        IFXRESULT r = resource->GetStylePalette(&styles);
        if (IFXSUCCESS(r))
            r = styles->GetName(id, &m_styleName);
        IFXRelease(styles);
        resource->Release();
        if (IFXFAILURE(r))
            return r;
    }
    m_styleId = id;
    return IFX_OK;
}

IFXRESULT CIFXModel::GetStyleName(IFXString* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (m_styleName.IsEmpty())
        Rebind(m_resourceId, m_resourceId);
    *out = m_styleName;
    return IFX_OK;
}

IFXRESULT CIFXModel::SetStyleName(const IFXString* name) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    if (m_styleName.HasBuffer() && m_styleName.Compare(name) == 1)
        return IFX_OK;
    m_styleName = *name;
    // The style id still names the old style at this point, which lets Rebind carry its shaders
    // over to a style it creates under the new name. An empty new name makes Rebind fall back to
    // the node's own name.
    Rebind(m_resourceId, m_resourceId);
    return IFX_OK;
}

// Works in a fixed order: settle the name, read the old style's shader ids, then clear the style
// id and search the new palette. Clearing the id earlier would lose the shaders.
void CIFXModel::Rebind(std::uint32_t oldId, std::uint32_t newId) {
    if (m_styleName.IsEmpty()) {
        if (!m_sceneGraph) {
            m_styleId = IFX_NO_ID;
            return;
        }
        // The fallback name is the node's own: the palette is searched by pointer for this node's
        // id, and the id then gives the name.
        PaletteInterface* nodes = nullptr;
        std::uint32_t self = 0;
        IFXRESULT r = m_sceneGraph->GetPalette(kIFXNodePalette, &nodes);
        if (IFXSUCCESS(r))
            r = nodes->FindResource(static_cast<ModelInterface*>(this), &self);
        if (IFXSUCCESS(r))
            r = nodes->GetName(self, &m_styleName);
        IFXRelease(nodes);
        if (IFXFAILURE(r)) {
            m_styleId = IFX_NO_ID;
            return;
        }
    }
    // The shader ids of the style the node had.
    std::vector<std::uint32_t> shaders;
    if (oldId != IFX_NO_ID && m_styleId != IFX_NO_ID) {
        if (ModelResourceInterface* old = ResourceAt(oldId)) {
            StyleInterface* style = nullptr;
            ModelDataInterface* data = old->GetModelData();
            CIFXMeshSet* set = nullptr;
            if (data)
                data->GetMeshSet(&set);
            if (set && IFXSUCCESS(old->GetStyle(m_styleId, &style))) {
                // One entry is pushed per mesh, so that shaders[i] stays in line with layer i.
                for (std::uint32_t i = 0; i < set->MeshCount(); ++i) {
                    std::uint32_t shader = 0;
                    style->GetShaderId(i, &shader);
                    shaders.push_back(shader);
                }
                style->Release();
            }
            IFXRelease(data);
            old->Release();
        }
    }
    m_styleId = IFX_NO_ID;
    ModelResourceInterface* resource = ResourceAt(newId);
    if (!resource)
        return;
    PaletteInterface* styles = nullptr;
    ModelDataInterface* data = resource->GetModelData();
    CIFXMeshSet* set = nullptr;
    if (data)
        data->GetMeshSet(&set);
    std::uint32_t found = 0;
    if (IFXSUCCESS(resource->GetStylePalette(&styles))) {
        if (IFXSUCCESS(styles->Find(&m_styleName, &found))) {
            m_styleId = found;
        } else if (set && set->MeshCount() > 0) {
            // A style is created only if the resource has meshes, with one layer for each of them.
            StyleInterface* style = nullptr;
            std::uint32_t id = 0;
            IFXRESULT r = IFXCreateComponent(CID_CIFXStyle, IID_StyleInterface, &style);
            if (IFXSUCCESS(r))
                r = styles->Add(&m_styleName, &id);
            if (IFXSUCCESS(r))
                r = styles->SetResource(id, style);
            if (IFXSUCCESS(r))
                r = style->SetupLayers(set->MeshCount(), m_sceneGraph);
            // Layers beyond the old count get shader 0. Old shaders 4 and 7 with three meshes give
            // 4, 7 and 0.
            for (std::uint32_t i = 0; i < set->MeshCount() && IFXSUCCESS(r); ++i)
                r = style->SetShaderId(i, i < shaders.size() ? shaders[i] : 0);
            // The id is published last, so a failure in any step above leaves IFX_NO_ID.
            if (IFXSUCCESS(r))
                m_styleId = id;
            IFXRelease(style);
        }
    }
    IFXRelease(styles);
    IFXRelease(data);
    resource->Release();
}

IFXRESULT CIFXModel::UpdateBoundsFromResource() {
    ModelResourceInterface* resource = ResourceAt(m_resourceId);
    if (!resource)
        return IFX_E_NOT_INITIALIZED;
    ModelDataInterface* data = resource->GetModelData();
    IFXRESULT r = data ? data->GetBounds(m_sphere) : IFX_E_NOT_INITIALIZED;
    IFXRelease(data);
    resource->Release();
    return r;
}

// Gives the sphere from the last successful UpdateBoundsFromResource, or the origin with radius 1
// before that. Changing the resource does not refresh it.
IFXRESULT CIFXModel::GetBoundingSphere(float* sphere) {
    if (!sphere)
        return IFX_E_INVALID_POINTER;
    std::copy_n(m_sphere, 4, sphere);
    return IFX_OK;
}
