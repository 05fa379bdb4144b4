/*
 * Keeps one stepper per compiled mesh and moves them together between resolutions counted in
 * authoring steps. Start checks the set against the meshes, creates the steppers and places them
 * all at full or lowest resolution. From then on a mesh stands at exactly those of its steps whose
 * authoring step lies below the current resolution, and SetResolution keeps it so. It goes through
 * the step index when that is ordered and otherwise counts the steps to move mesh by mesh.
 */
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"

#include <algorithm>
#include <new>

namespace {

// Every step stays inside its mesh's arrays and the step maps cover the steps,
// so stepping can trust the set from then on.
bool Consistent(const CIFXMeshSet& set, const CIFXCompiledUpdateSet& updates) {
    for (std::uint32_t m = 0; m < set.MeshCount(); ++m) {
        const CIFXMesh* mesh = set.Mesh(m);
        const MeshSteps* steps = updates.Steps(m);
        const std::vector<std::int32_t>* map = updates.StepMap(m);
        if (!mesh || !steps || !map || steps->steps.size() < steps->stepCount || map->size() < steps->stepCount ||
            steps->faceUpdates.size() < steps->faceUpdateCount)
            return false;
        // The sums are 64 bits wide so that large 32-bit counts cannot wrap round and pass the
        // capacity test.
        std::uint64_t vertices = 0, faces = 0, used = 0;
        for (std::uint32_t k = 0; k < steps->stepCount; ++k) {
            const MeshStep& s = steps->steps[k];
            vertices += s.newVertexCount;
            faces += s.newFaceCount;
            used += s.faceUpdateCount;
        }
        // The updates claimed by the steps must add up to exactly the list's length, so stepping
        // through them neither runs past the end nor leaves some over.
        if (vertices > mesh->VertexCapacity() || faces > mesh->FaceCapacity() || used != steps->faceUpdateCount)
            return false;
        for (std::uint32_t i = 0; i < steps->faceUpdateCount; ++i) {
            const CompiledFaceUpdate& u = steps->faceUpdates[i];
            if (u.face >= mesh->FaceCapacity() || u.corner > 2 || u.newVertex >= mesh->VertexCapacity() ||
                u.oldVertex >= mesh->VertexCapacity())
                return false;
        }
    }
    return true;
}

} // namespace

IFXRESULT CIFXUpdateSetHolder::Start(CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet, bool atFull) {
    if (!meshSet || !updateSet)
        return IFX_E_INVALID_POINTER;
    if (meshSet->MeshCount() != updateSet->MeshCount() || !Consistent(*meshSet, *updateSet))
        return IFX_E_UNDEFINED;
    // Built aside, so that running out of memory leaves the former sets and steppers in place.
    std::vector<std::unique_ptr<CIFXMeshStepper>> steppers;
    try {
        for (std::uint32_t m = 0; m < meshSet->MeshCount(); ++m)
            steppers.push_back(std::make_unique<CIFXMeshStepper>());
        // The result is not needed here: an unordered index sends SetResolution to its walk over
        // every mesh.
        m_index.Build(*updateSet);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    // Both sets are held as plain pointers and not owned; they must outlive their use here.
    m_set = meshSet;
    m_updates = updateSet;
    m_steppers = std::move(steppers);
    m_current = m_previous = atFull ? updateSet->AuthorStepCount() : 0;
    for (std::uint32_t m = 0; m < m_steppers.size(); ++m) {
        const IFXRESULT r = atFull ? m_steppers[m]->StartAtFull(this, m) : m_steppers[m]->StartAtLowest(this, m);
        if (IFXFAILURE(r))
            return r;
    }
    return IFX_OK;
}

IFXRESULT CIFXUpdateSetHolder::Initialize(CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet) {
    return Start(meshSet, updateSet, true);
}

IFXRESULT CIFXUpdateSetHolder::InitializeAtLowest(CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet) {
    return Start(meshSet, updateSet, false);
}

// The same mesh set keeps its resolution; another one is started at full resolution with the
// present update set. Before any Initialize a new set fails, as there is no update set to pair it
// with.
IFXRESULT CIFXUpdateSetHolder::Rebind(CIFXMeshSet* meshSet, CIFXMeshSet** out) {
    if (meshSet != m_set) {
        const IFXRESULT r = Initialize(meshSet, m_updates);
        if (IFXFAILURE(r))
            return r;
    }
    if (out)
        *out = m_set;
    return IFX_OK;
}

std::uint32_t CIFXUpdateSetHolder::GetMaxResolution() const {
    return m_updates ? m_updates->MaxResolution() : 0;
}

CIFXMeshStepper* CIFXUpdateSetHolder::GetMeshStepper(std::uint32_t meshIndex) {
    return meshIndex < m_steppers.size() ? m_steppers[meshIndex].get() : nullptr;
}

std::uint32_t CIFXUpdateSetHolder::SetResolution(std::uint32_t r) {
    if (!m_updates)
        return m_current;
    // Requests past the last step are cut to it, so the returned resolution may be lower than the
    // one asked for.
    r = std::min(r, m_updates->AuthorStepCount());
    // Written on every call, even one that moves nothing. RestorePrevious comes through here too,
    // so calling it twice returns to where it began.
    m_previous = m_current;
    if (m_index.Ordered()) {
        // Each mesh stands at the steps below the current resolution, so only
        // the meshes with a step in between move.
        for (std::uint32_t w = m_current; w < r; ++w)
            for (const std::uint32_t* m = m_index.Begin(w); m != m_index.End(w); ++m)
                m_steppers[*m]->StepUp(1);
        // Steps are taken back from the highest down, the reverse of how they were applied. From 5
        // to 2 this visits 4, 3 and 2, and the test before the decrement also ends the loop
        // properly at r = 0.
        for (std::uint32_t w = m_current; w-- > r;)
            for (const std::uint32_t* m = m_index.Begin(w); m != m_index.End(w); ++m)
                m_steppers[*m]->StepDown(1);
        m_current = r;
        return r;
    }
    for (std::uint32_t m = 0; m < m_steppers.size(); ++m) {
        CIFXMeshStepper& stepper = *m_steppers[m];
        const MeshSteps* steps = m_updates->Steps(m);
        const std::vector<std::int32_t>& map = *m_updates->StepMap(m);
        // Widened to signed, because comparing a negative map entry with an unsigned number would
        // turn it into a huge one.
        const auto rr = static_cast<std::int64_t>(r);
        if (r > m_current) {
            std::uint32_t n = 0;
            // Counts the steps still to apply. With map {1, 4, 6}, the stepper at 1 and r = 5,
            // only the entry 4 qualifies, so n is 1.
            for (std::uint32_t k = stepper.GetStep(); k < steps->stepCount && map[k] < rr; ++k)
                ++n;
            if (n)
                stepper.StepUp(n);
        } else if (r < m_current) {
            std::uint32_t n = 0;
            for (std::uint32_t k = stepper.GetStep(); k > 0 && map[k - 1] >= rr; --k)
                ++n;
            if (n)
                stepper.StepDown(n);
        }
    }
    m_current = r;
    return r;
}
