/*
 * Keeps a seed face and a ring count, and rebuilds the face selection from the two. A press zeroes
 * the count, a pick sets the seed, and a count command or a properties change ends in
 * SelectNeighbourRings, which replaces the selection with the grown region. The count also lives
 * in a tool properties record, written by StoreCount and read back by ReadCount, so a change to
 * the member has to be stored before the next read or it is lost.
 */
#include "tools/selection/CtfSelectFacesTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/FaceRegions.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/selection/tfSelectionSupport.h"

#include <set>

using namespace tfselect;

CtfSelectFacesTool::CtfSelectFacesTool() : CtfSelectComponentTool(kFaces) {}

CtfSelectFacesTool::~CtfSelectFacesTool() = default;

void CtfSelectFacesTool::StoreCount() {
    if (CtfkToolProperties* record = GetToolProperties(kNeighboursRecord))
        record->SetNeighbourCount(m_neighbourCount);
    if (WorkflowStep() == kTexturingStep)
        NotifySceneDataChanged(kNeighbourCountId, 31);
}

void CtfSelectFacesTool::ReadCount() {
    if (CtfkToolProperties* record = GetToolProperties(kNeighboursRecord))
        m_neighbourCount = record->GetNeighbourCount();
}

void CtfSelectFacesTool::OnButtonDown(const CqvToolEvent& event) {
    CtfSelectComponentTool::OnButtonDown(event);
    // Storing the zero matters in the texturing step, where AfterClick reads the record back
    // before it grows the rings.
    m_neighbourCount = 0;
    StoreCount();
}

void CtfSelectFacesTool::BeforeRelease() {
    m_seedMesh = nullptr;
    m_seedFace = nullptr;
}

void CtfSelectFacesTool::AfterRectangle(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices,
                                        bool ctrl) {
    m_hoveredMesh = meshes[0];
    // A Ctrl rectangle removes faces, so it updates the hovered mesh but gives no seed.
    if (!ctrl)
        SetSeed(meshes[0], meshes[0]->GetFace(indices[0]));
}

void CtfSelectFacesTool::AfterClick(CsgMesh* mesh, int index, bool shift, bool ctrl) {
    // Ctrl alone removes the face, which therefore cannot serve as a seed. With both keys the face
    // does become the seed, but no rings are grown.
    if (ctrl && !shift)
        return;
    SetSeed(mesh, mesh->GetFace(index));
    if (!shift && !ctrl && WorkflowStep() == kTexturingStep) {
        ReadCount();
        SelectNeighbourRings();
    }
}

void CtfSelectFacesTool::AfterEmptyClick() {
    m_hoveredMesh = nullptr;
    m_hoveredComponent = nullptr;
}

void CtfSelectFacesTool::Deactivate() {
    // Only the hovered face goes; the mesh stays for the seed's sake.
    m_hoveredComponent = nullptr;
    m_snap.Reset();
    m_snap.targetMask = kFaces;
}

void CtfSelectFacesTool::OnToolPropertiesChanged() {
    if (WorkflowStep() != kTexturingStep)
        return;
    ReadCount();
    SelectNeighbourRings();
}

void CtfSelectFacesTool::IncreaseNeighbours() {
    const int step = WorkflowStep();
    if (step != kModelingStep && step != kTexturingStep)
        return;
    // The step is provisional: SelectNeighbourRings lowers the count again when the region cannot
    // grow that far.
    ++m_neighbourCount;
    StoreCount();
    SelectNeighbourRings();
}

void CtfSelectFacesTool::DecreaseNeighbours() {
    const int step = WorkflowStep();
    if ((step != kModelingStep && step != kTexturingStep) || m_neighbourCount <= 0)
        return;
    --m_neighbourCount;
    StoreCount();
    SelectNeighbourRings();
}

void CtfSelectFacesTool::SelectNeighbourRings() {
    if (m_seedMesh == nullptr || m_seedFace == nullptr)
        return;
    // The seed may have gone with an edit since it was picked.
    if (m_seedMesh->IndexOfFace(m_seedFace) < 0)
        return;
    m_neighbourAngle = GetIntPreference("TF-DegreesPerTexture", 90);
    std::set<CqvFace*> faces;
    const int notGrown = GrowFaceRegion(m_seedFace, m_neighbourCount, faces, m_neighbourAngle);
    if (notGrown > 0) {
        // With a count of 5 and 2 rings not grown, the count becomes 3 and is stored, so the next
        // decrease goes to 2 and shows an effect at once.
        m_neighbourCount -= notGrown;
        if (m_neighbourCount < 0)
            m_neighbourCount = 0;
        StoreCount();
    }
    if (faces.empty())
        return;
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    for (CqvFace* face : faces) {
        const int index = m_seedMesh->IndexOfFace(face);
        if (index < 0)
            continue;
        // The mesh is repeated for each face to keep the two lists parallel.
        meshes.Add(m_seedMesh);
        indices.Add(index);
    }
    NewSelection(meshes, indices);
    RedrawAllViews();
}
