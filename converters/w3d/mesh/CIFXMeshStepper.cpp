/*
 * Moves a mesh between resolutions by replaying a list of steps forwards or backwards. Each step
 * adds vertices and faces to the counts in use and redirects some face corners to other vertices.
 * Two cursors, steps applied and face updates applied, move together, so StepDown undoes just what
 * StepUp did. A start method must first set the cursors to match the state the mesh is really in.
 */
#include "converters/w3d/mesh/CIFXMeshStepper.h"

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"

CIFXMesh* CIFXMeshStepper::Mesh() const {
    return m_holder && m_holder->MeshSet() ? m_holder->MeshSet()->Mesh(m_meshIndex) : nullptr;
}

// Records the position without touching the mesh, which must already be at full resolution.
// Without step data both cursors are 0.
IFXRESULT CIFXMeshStepper::StartAtFull(CIFXUpdateSetHolder* holder, std::uint32_t meshIndex) {
    m_holder = holder;
    m_meshIndex = meshIndex;
    const MeshSteps* steps = GetMeshSteps();
    m_stepsApplied = steps ? steps->stepCount : 0;
    m_updatesApplied = steps ? steps->faceUpdateCount : 0;
    return IFX_OK;
}

// The mesh's counts must already be those of the lowest resolution, because StepUp adds to them.
IFXRESULT CIFXMeshStepper::StartAtLowest(CIFXUpdateSetHolder* holder, std::uint32_t meshIndex) {
    m_holder = holder;
    m_meshIndex = meshIndex;
    m_stepsApplied = m_updatesApplied = 0;
    return IFX_OK;
}

// Compares the given mesh with the one in the slot and, if they differ, sets the cursors to full.
// The given pointer is not stored; out receives the slot's mesh.
IFXRESULT CIFXMeshStepper::Rebind(CIFXMesh* mesh, CIFXMesh** out) {
    CIFXMesh* held = Mesh();
    if (mesh != held)
        StartAtFull(m_holder, m_meshIndex);
    if (out)
        *out = held;
    return IFX_OK;
}

// Returns the step reached, which can differ from k: at step 5 of 8, asking for 20 requests 15
// more, stops at the last step and returns 8. If stepping fails, the old position is returned.
std::uint32_t CIFXMeshStepper::SetStep(std::uint32_t k) {
    if (k > m_stepsApplied)
        StepUp(k - m_stepsApplied);
    else if (k < m_stepsApplied)
        StepDown(m_stepsApplied - k);
    return m_stepsApplied;
}

std::uint32_t CIFXMeshStepper::GetStepCount() const {
    const MeshSteps* steps = GetMeshSteps();
    return steps ? steps->stepCount : 0;
}

const MeshSteps* CIFXMeshStepper::GetMeshSteps() const {
    if (!m_holder || !m_holder->GetUpdateSet())
        return nullptr;
    return m_holder->GetUpdateSet()->Steps(m_meshIndex);
}

IFXRESULT CIFXMeshStepper::StepUp(std::uint32_t n) {
    CIFXMesh* mesh = Mesh();
    const MeshSteps* steps = GetMeshSteps();
    if (!mesh || !steps)
        return IFX_E_NOT_INITIALIZED;
    std::uint32_t vertices = mesh->VertexCount(), faces = mesh->FaceCount();
    std::uint32_t* corners = mesh->Faces();
    for (; n > 0 && m_stepsApplied < steps->stepCount; --n) {
        // m_stepsApplied is the index of the next step to apply, hence the increment after reading
        // here and the decrement before reading in StepDown.
        const MeshStep& step = steps->steps[m_stepsApplied++];
        vertices += step.newVertexCount;
        faces += step.newFaceCount;
        for (std::uint32_t i = 0; i < step.faceUpdateCount; ++i) {
            const CompiledFaceUpdate& u = steps->faceUpdates[m_updatesApplied++];
            // Corners are stored three to a face: face 4, corner 2 is index 14.
            corners[3 * std::size_t{u.face} + u.corner] = u.newVertex;
        }
    }
    mesh->SetFaceCount(faces);
    mesh->SetVertexCount(vertices);
    return IFX_OK;
}

IFXRESULT CIFXMeshStepper::StepDown(std::uint32_t n) {
    CIFXMesh* mesh = Mesh();
    const MeshSteps* steps = GetMeshSteps();
    if (!mesh || !steps)
        return IFX_E_NOT_INITIALIZED;
    std::uint32_t vertices = mesh->VertexCount(), faces = mesh->FaceCount();
    std::uint32_t* corners = mesh->Faces();
    for (; n > 0 && m_stepsApplied > 0; --n) {
        const MeshStep& step = steps->steps[--m_stepsApplied];
        vertices -= step.newVertexCount;
        faces -= step.newFaceCount;
        for (std::uint32_t i = 0; i < step.faceUpdateCount; ++i) {
            // Updates are undone last first, so if a corner was changed twice it ends with its
            // oldest vertex.
            const CompiledFaceUpdate& u = steps->faceUpdates[--m_updatesApplied];
            corners[3 * std::size_t{u.face} + u.corner] = u.oldVertex;
        }
    }
    mesh->SetFaceCount(faces);
    mesh->SetVertexCount(vertices);
    return IFX_OK;
}
