// Keeps the face-neighbour rings in step with the resolution of the compiled
// meshes, and holds for every authoring step the ring splices it needs
// besides the removal of its faces.
#pragma once

#include "converters/w3d/mesh/CIFXStepIndex.h"
#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>
#include <vector>

class CIFXCompiledUpdateSet;
class CIFXMeshSet;
class CIFXNeighbourData;
class CIFXUpdateSetHolder;
class CIFXVertexMap;

// The slot of one corner of one face in its neighbour record.
struct IFXRingEntry {
    std::uint32_t mesh = 0;
    std::uint32_t face = 0;
    std::uint32_t corner = 0;
    bool operator==(const IFXRingEntry&) const = default;
};

// One splice: the ring holding the first entry with the ring holding the second.
struct IFXNeighbourChange {
    std::uint32_t position = 0;
    IFXRingEntry first;
    IFXRingEntry second;
};

// Face flags while the holder works on the data.
inline constexpr std::uint8_t IFX_FACE_COLLAPSE_MASK = 0x3;
inline constexpr std::uint8_t IFX_FACE_NO_COLLAPSE = 0x3;
inline constexpr std::uint8_t IFX_FACE_TWIN = 0x4;

class CIFXNeighbourHolder {
public:
    virtual ~CIFXNeighbourHolder() = default;
    // The update-set holder stands at full resolution, the neighbour data built
    // for it. 0x80000002 without memory, 0x80000000 for data that do not fit.
    virtual IFXRESULT Initialize(CIFXMeshSet* meshSet, CIFXUpdateSetHolder* holder, CIFXNeighbourData* data,
                                 CIFXCompiledUpdateSet* updateSet, const CIFXVertexMap* map);
    virtual IFXRESULT InitializeEmpty(CIFXNeighbourData* data, CIFXCompiledUpdateSet* updateSet);
    // Step w's changes in list order; empty past the last step.
    virtual const std::vector<IFXNeighbourChange>& GetChangeList(std::uint32_t w) const;
    virtual void SetChangeList(std::uint32_t w, std::vector<IFXNeighbourChange> changes);
    virtual void SetStep(std::uint32_t w);
    virtual void StepUp();
    virtual void StepDown();

    std::uint32_t CurrentStep() const { return m_step; }
    // Splices two ring entries: each names the other's successor.
    void Splice(const IFXRingEntry& a, const IFXRingEntry& b);
    IFXRingEntry Successor(const IFXRingEntry& e) const;

private:
    struct MeshState {
        std::uint32_t stepsApplied = 0;
        std::uint32_t updatesApplied = 0;
        std::uint32_t removedEnd = 0;
        std::uint32_t faceCount = 0;
    };

    std::uint8_t& Flags(std::uint32_t mesh, std::uint32_t face) const;
    void Name(const IFXRingEntry& slot, const IFXRingEntry& target);
    bool Predecessor(const IFXRingEntry& e, IFXRingEntry* out) const;
    // The entry's place in the predecessor table; false for one the data
    // does not hold.
    bool EntryIndex(const IFXRingEntry& e, std::size_t* index) const;
    void BuildPredecessors() const;
    void Unlink(std::uint32_t mesh, std::uint32_t face);
    void Link(std::uint32_t mesh, std::uint32_t face);
    void ApplyChanges(std::uint32_t w);
    void LinkStep(std::uint32_t mesh);
    void ResetState();
    bool HasStepAt(std::uint32_t mesh, std::uint32_t w) const;
    bool NextStepBelow(std::uint32_t mesh, std::uint32_t r) const;
    // The meshes, ascending, whose top step goes when stepping down to w
    // (removing), or whose next step comes when stepping up from w.
    void MeshesAt(std::uint32_t w, bool removing, std::vector<std::uint32_t>* out) const;

    friend class NeighbourBuilder;

    CIFXMeshSet* m_set = nullptr;
    CIFXUpdateSetHolder* m_holder = nullptr;
    CIFXNeighbourData* m_data = nullptr;
    CIFXCompiledUpdateSet* m_updates = nullptr;
    std::vector<std::vector<std::uint32_t>> m_positionOf;
    std::uint32_t m_positionCount = 0;
    std::vector<std::vector<IFXNeighbourChange>> m_changes;
    std::uint32_t m_step = 0;
    std::uint32_t m_stepCount = 0;
    std::uint32_t m_meshCount = 0;
    std::vector<MeshState> m_state;
    CIFXStepIndex m_index;
    std::vector<std::uint32_t> m_due;
    std::uint64_t m_entryCount = 0;
    // The entry last named as each entry's predecessor, so that a ring of
    // many faces on one edge is not walked for every link: built from the
    // records on first use, kept by Name, and checked before it is trusted.
    mutable std::vector<std::size_t> m_entryBase;
    mutable std::vector<IFXRingEntry> m_predecessor;
};
