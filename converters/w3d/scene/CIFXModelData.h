// The model data of a model resource: it owns the mesh set and the compiled
// update set, and keeps the styles, volumes and bounds of the meshes.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/scene/ModelDataInterface.h"

#include <memory>
#include <vector>

// Declares the store behind a model resource, with sole ownership of the mesh and update sets and
// a counted reference to the style palette. Bounds and volumes are caches steered by the flags
// among the fields: stale bounds are renewed on reading, volumes are built once and then kept
// until computed again.
class CIFXModelData : public IFXComponentT<ModelDataInterface> {
public:
    CIFXModelData();
    ~CIFXModelData() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetMeshSet(CIFXMeshSet** out) override;
    IFXRESULT SetMeshSet(CIFXMeshSet* meshSet, SceneGraphInterface* sceneContext) override;
    IFXRESULT GetUpdateSet(CIFXCompiledUpdateSet** out) override;
    IFXRESULT SetUpdateSet(CIFXCompiledUpdateSet* updateSet) override;
    IFXRESULT GetNeighbourData(CIFXNeighbourData** out) override;
    IFXRESULT SetModifier(ModifierInterface* modifier) override;
    IFXRESULT GetModifier(ModifierInterface** out) override;
    IFXRESULT GetStyleAt(std::uint32_t id, StyleInterface** out) override;
    IFXRESULT GetStylePalette(PaletteInterface** out) override;
    IFXRESULT SetStylePalette(PaletteInterface* palette) override;
    IFXRESULT InvalidateBounds() override;
    IFXRESULT GetBounds(float* sphere) override;
    IFXRESULT SetBounds(float x, float y, float z, float radius) override;
    IFXRESULT SetAutoBounds(std::uint32_t flag) override;
    std::uint32_t GetEncodingFlag() override { return m_encodingFlag; }
    void SetEncodingFlag(std::uint32_t flag) override { m_encodingFlag = flag; }
    IFXRESULT ComputeVolumes() override;
    IFXRESULT GetVolumes(const float** out) override;
    std::uint32_t GetChangeFlags() override { return m_changeFlags; }
    void SetChangeFlags(std::uint32_t flags) override { m_changeFlags = flags; }
    // Adds bits where SetChangeFlags replaces the whole word. Every bit is set at the start, so
    // adding has no effect until the word has been replaced.
    void AddChangeFlags(std::uint32_t flags) override { m_changeFlags |= flags; }

private:
    std::unique_ptr<CIFXMeshSet> m_meshSet;
    std::unique_ptr<CIFXCompiledUpdateSet> m_updateSet;
    PaletteInterface* m_stylePalette = nullptr;
    std::uint32_t m_changeFlags = 0xFFFFFFFFu;
    // One borrowed mesh pointer per mesh, in mesh order.
    std::vector<const void*> m_renderRecords;
    // Centre x, y, z and then the radius, which stays at -1 until a sphere is computed or set.
    float m_bounds[4] = {0, 0, 0, -1.0f};
    // A separate flag, because a set without meshes gives a list that is finished yet empty.
    bool m_volumesBuilt = false;
    std::vector<float> m_volumes;
    // Held without a reference, so the destructor does not release it.
    ModifierInterface* m_modifier = nullptr;
    bool m_boundsStale = true;
    bool m_autoBounds = true;
    std::uint32_t m_encodingFlag = 1;
};
