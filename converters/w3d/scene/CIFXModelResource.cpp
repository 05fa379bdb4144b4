/*
 * Keeps a model's data and the two holders that point into it in step, and passes stamps and write
 * priorities on to the shaders the data's styles name. Data comes in three ways: BindSceneGraph
 * creates a fresh object, SetModelDataAndBuild builds the holders from the data's own sets, and
 * SetModelData takes over holders made elsewhere. Each of them drops the old holders before
 * ReplaceModelData swaps the data. SetResolution then moves the update holder; without one it only
 * records the fraction. Reaching the shaders takes both a bound scene graph and model data.
 */
#include "converters/w3d/scene/CIFXModelResource.h"

#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/scene/ModelDataInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/resources/ShaderDataInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <cmath>
#include <new>

CIFXModelResource::CIFXModelResource() {
    if (IFXFAILURE(IFXCreateComponent(CID_CIFXShaderData, IID_ShaderDataInterface, &m_shaderData)))
        m_shaderData = nullptr;
}

CIFXModelResource::~CIFXModelResource() {
    // The holders point into the model data's sets: they go first.
    m_neighbourHolder.reset();
    m_updateHolder.reset();
    IFXRelease(m_modelData);
    IFXRelease(m_next);
    IFXRelease(m_shaderData);
}

IFXRESULT CIFXModelResource::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<ModelResourceInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_BaseInterface, face},
                               {&IID_ModelResourceInterface, face},
                               {&IID_SceneElementInterface, face},
                               {&IID_ModifierInterface, face}});
}

void CIFXModelResource::ReplaceModelData(ModelDataInterface* data) {
    // Taking the new reference first matters when data is the object already held: releasing first
    // could destroy it before it is stored again.
    if (data)
        data->Retain();
    IFXRelease(m_modelData);
    m_modelData = data;
    if (m_modelData)
        m_modelData->SetModifier(this);
}

IFXRESULT CIFXModelResource::BindSceneGraph(SceneGraphInterface* sceneGraph) {
    IFXSceneElementT<ModelResourceInterface>::BindSceneGraph(sceneGraph);
    // The holders step the old data's sets; they go with it.
    m_neighbourHolder.reset();
    m_updateHolder.reset();
    ModelDataInterface* fresh = nullptr;
    const IFXRESULT r = IFXCreateComponent(CID_CIFXModelData, IID_ModelDataInterface, &fresh);
    ReplaceModelData(IFXSUCCESS(r) ? fresh : nullptr);
    // ReplaceModelData took its own reference, so the one from the creation is dropped here. After
    // a failed creation the resource holds no data at all, not the old one.
    IFXRelease(fresh);
    return r;
}

// Walks styles times mesh layers: with 2 styles and a mesh set of 3 meshes it makes up to 6
// visits. Nothing filters repeats, so a shader named by two layers is visited twice. Being a
// template defined here, it can be used from this .cpp only.
template <class Visit> void CIFXModelResource::ForEachStyleShader(Visit visit) {
    if (!m_sceneGraph || !m_modelData)
        return;
    PaletteInterface* styles = nullptr;
    PaletteInterface* shaders = nullptr;
    if (IFXSUCCESS(m_modelData->GetStylePalette(&styles)) &&
        IFXSUCCESS(m_sceneGraph->GetPalette(kIFXShaderPalette, &shaders))) {
        CIFXMeshSet* set = nullptr;
        m_modelData->GetMeshSet(&set);
        const std::uint32_t layers = set ? set->MeshCount() : 0;
        std::uint32_t id = 0;
        for (IFXRESULT walk = styles->First(&id); IFXSUCCESS(walk); walk = styles->Next(&id)) {
            StyleInterface* style = nullptr;
            if (IFXFAILURE(styles->GetResourceInterface(id, IID_StyleInterface, reinterpret_cast<void**>(&style))))
                continue;
            for (std::uint32_t layer = 0; layer < layers; ++layer) {
                std::uint32_t shader = 0;
                SceneElementInterface* element = nullptr;
                if (IFXSUCCESS(style->GetShaderId(layer, &shader)) &&
                    IFXSUCCESS(shaders->GetResourceInterface(shader, IID_SceneElementInterface,
                                                             reinterpret_cast<void**>(&element)))) {
                    visit(element);
                    element->Release();
                }
            }
            style->Release();
        }
    }
    IFXRelease(styles);
    IFXRelease(shaders);
}

IFXRESULT CIFXModelResource::TakeStamp() {
    const IFXRESULT r = IFXSceneElementT<ModelResourceInterface>::TakeStamp();
    if (IFXFAILURE(r))
        return r;
    // The shaders' own results are ignored; the caller sees the result of the base stamp, and a
    // failed one stops before any shader.
    ForEachStyleShader([](SceneElementInterface* shader) { shader->TakeStamp(); });
    return r;
}

void CIFXModelResource::SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) {
    IFXSceneElementT<ModelResourceInterface>::SetWritePriority(priority, recursive, onlyLower);
    // Only the exact value 1 spreads the priority to the shaders.
    if (recursive == 1)
        ForEachStyleShader([&](SceneElementInterface* shader) { shader->SetWritePriority(priority, 1, onlyLower); });
}

IFXRESULT CIFXModelResource::AppendModifier(ModifierInterface* modifier) {
    if (!modifier)
        return IFX_E_INVALID_POINTER;
    if (!m_next)
        return SetNextModifier(modifier);
    ModifierInterface* last = m_next;
    last->Retain();
    // GetNextModifier hands out a reference, so each step releases the element left behind and
    // goes on holding the one reached. For a chain A, B, C the loop ends with C held, and that
    // reference is released after the append.
    for (ModifierInterface* next = last->GetNextModifier(); next; next = last->GetNextModifier()) {
        last->Release();
        last = next;
        if (last == modifier) {
            // Already in the chain: appending it again would close a loop.
            last->Release();
            return IFX_E_INVALID_VALUE;
        }
    }
    const IFXRESULT r = last->SetNextModifier(modifier);
    last->Release();
    return r;
}

ModifierInterface* CIFXModelResource::GetNextModifier() {
    if (m_next)
        m_next->Retain();
    return m_next;
}

IFXRESULT CIFXModelResource::SetNextModifier(ModifierInterface* modifier) {
    if (modifier == this)
        return IFX_E_INVALID_VALUE;
    if (modifier)
        modifier->Retain();
    IFXRelease(m_next);
    m_next = modifier;
    // A modifier linked in after the data has arrived is given it here; one linked in before that
    // is not built at this point.
    if (m_next && m_modelData)
        m_next->SetModelDataAndBuild(m_modelData);
    return IFX_OK;
}

// Takes no reference and reports IFX_OK with null while unbound, unlike the node's method of this
// name, which retains the graph and fails when there is none.
IFXRESULT CIFXModelResource::GetSceneGraph(SceneGraphInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_sceneGraph;
    return IFX_OK;
}

ModelDataInterface* CIFXModelResource::GetModelData() {
    if (m_modelData)
        m_modelData->Retain();
    return m_modelData;
}

IFXRESULT CIFXModelResource::SetModelDataAndBuild(ModelDataInterface* data) {
    m_neighbourHolder.reset();
    m_updateHolder.reset();
    ReplaceModelData(data);
    if (!data)
        return IFX_OK;
    CIFXMeshSet* set = nullptr;
    CIFXCompiledUpdateSet* updates = nullptr;
    data->GetMeshSet(&set);
    data->GetUpdateSet(&updates);
    // Data without both sets is accepted as it is: the resource keeps it but has no holder, so the
    // resolution count stays unavailable.
    if (!set || !updates)
        return IFX_OK;
    auto holder = std::make_unique<CIFXUpdateSetHolder>();
    const IFXRESULT r = holder->InitializeAtLowest(set, updates);
    if (IFXFAILURE(r))
        return r;
    m_updateHolder = std::move(holder);
    if (set->NeighbourData()) {
        auto neighbours = std::make_unique<CIFXNeighbourHolder>();
        // A neighbour holder that fails to start is dropped and the build still succeeds;
        // GetNeighbourHolder then reports IFX_E_NOT_INITIALIZED.
        if (IFXSUCCESS(neighbours->InitializeEmpty(set->NeighbourData(), updates)))
            m_neighbourHolder = std::move(neighbours);
    }
    return IFX_OK;
}

IFXRESULT CIFXModelResource::GetAutoResolutionMode(std::uint32_t* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_autoResolutionMode;
    return IFX_OK;
}

IFXRESULT CIFXModelResource::SetAutoResolutionMode(std::uint32_t mode) {
    m_autoResolutionMode = mode;
    return IFX_OK;
}

IFXRESULT CIFXModelResource::GetAutoResolutionBias(float* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_autoResolutionBias;
    return IFX_OK;
}

IFXRESULT CIFXModelResource::SetAutoResolutionBias(float bias) {
    // Written as a negated test so that NaN is refused together with negative numbers.
    if (!(bias >= 0.0f))
        return IFX_E_INVALID_VALUE;
    m_autoResolutionBias = bias;
    return IFX_OK;
}

IFXRESULT CIFXModelResource::GetResolutionCount(std::uint32_t* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_updateHolder)
        return IFX_E_NOT_INITIALIZED;
    *out = m_updateHolder->GetMaxResolution();
    return IFX_OK;
}

IFXRESULT CIFXModelResource::GetResolution(float* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_resolution;
    return IFX_OK;
}

IFXRESULT CIFXModelResource::SetResolution(float fraction) {
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        return IFX_E_INVALID_VALUE;
    if (!m_modelData)
        return IFX_E_NOT_INITIALIZED;
    m_resolution = fraction;
    if (m_updateHolder) {
        // The product is cut to a whole step: a maximum of 7 and a fraction of 0.5 give 3.5, so
        // step 3.
        const auto target = static_cast<std::uint32_t>(static_cast<float>(m_updateHolder->GetMaxResolution()) * fraction);
        if (target != m_updateHolder->GetResolution()) {
            m_modelData->AddChangeFlags(0x20);
            m_updateHolder->SetResolution(target);
        }
    }
    return IFX_OK;
}

// The holder stays owned by the resource, and the pointer dies with the next bind or change of
// data.
IFXRESULT CIFXModelResource::GetUpdateSetHolder(CIFXUpdateSetHolder** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_updateHolder.get();
    return m_updateHolder ? IFX_OK : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXModelResource::GetNeighbourHolder(CIFXNeighbourHolder** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_neighbourHolder.get();
    return m_neighbourHolder ? IFX_OK : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXModelResource::SetModelData(ModelDataInterface* data, CIFXUpdateSetHolder* updates,
                                          CIFXNeighbourHolder* neighbours) {
    // Holders of the data held before point into its sets.
    m_neighbourHolder.reset();
    m_updateHolder.reset();
    ReplaceModelData(data);
    // Both holders belong to this method from the call on, so a refused call deletes them. The old
    // data is gone by then, and data given without an update holder stays held despite the error.
    if (!data || !updates) {
        delete updates;
        delete neighbours;
        return IFX_E_INVALID_POINTER;
    }
    m_updateHolder.reset(updates);
    m_neighbourHolder.reset(neighbours);
    m_modelData->InvalidateBounds();
    return IFX_OK;
}

IFXRESULT CIFXModelResource::GetStylePalette(PaletteInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_modelData)
        return IFX_E_NOT_INITIALIZED;
    return m_modelData->GetStylePalette(out);
}

// On success the caller must release the style, as ForEachStyleShader does with those it gets.
IFXRESULT CIFXModelResource::GetStyle(std::uint32_t id, StyleInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = nullptr;
    if (!m_modelData)
        return IFX_E_NOT_INITIALIZED;
    PaletteInterface* styles = nullptr;
    IFXRESULT r = m_modelData->GetStylePalette(&styles);
    if (IFXSUCCESS(r))
        r = styles->GetResourceInterface(id, IID_StyleInterface, reinterpret_cast<void**>(out));
    IFXRelease(styles);
    return r;
}
