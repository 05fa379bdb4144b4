/*
 * Turns the last picked edge into a seed and adds related edges to the selection. The release
 * hooks record the seed as a mesh id and an edge index, and each command resolves that pair again
 * through SeedMesh, collects edges into parallel mesh and index lists, and hands both to the scene
 * kernel in one call. A seed that no longer resolves makes the commands do nothing.
 */
#include "tools/selection/CtfSelectEdgesTool.h"

#include "scene/kernel/CsgKernel.h"
#include "tools/selection/tfEdgeSelection.h"
#include "tools/selection/tfSelectionSupport.h"

using namespace tfselect;

CtfSelectEdgesTool::CtfSelectEdgesTool() : CtfSelectComponentTool(kEdges) {}

CtfSelectEdgesTool::~CtfSelectEdgesTool() = default;

void CtfSelectEdgesTool::AfterRectangle(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices,
                                        bool) {
    // The two lists run in parallel and must not be empty: three hits give last = 2, none would
    // give -1.
    const int last = meshes.GetCount() - 1;
    SetSeed(meshes[last]->GetId(), indices[last]);
    m_hoveredMesh = meshes[last];
    m_hoveredComponent = nullptr;
}

void CtfSelectEdgesTool::AfterClick(CsgMesh* mesh, int index, bool, bool) {
    SetSeed(mesh->GetId(), index);
}

void CtfSelectEdgesTool::OnKeyDown(const CqvToolEvent& event) {
    CtfTool::OnKeyDown(event);
    if (event.IsCharKey('l', false)) {
        SelectEdgeLoop();
        RedrawAllViews();
    }
}

// The id is looked up afresh on each call, so no mesh pointer is held between commands. An index
// of -1 alone is enough to clear the seed, even while the mesh id stays.
CsgMesh* CtfSelectEdgesTool::SeedMesh() const {
    CqvDatabase* db = Database();
    if (db == nullptr || m_seedIndex < 0 || m_seedMeshId == -1)
        return nullptr;
    auto* mesh = dynamic_cast<CsgMesh*>(db->GetEntity(m_seedMeshId));
    return mesh != nullptr && mesh->GetEdge(m_seedIndex) != nullptr ? mesh : nullptr;
}

void CtfSelectEdgesTool::SelectEdgeLoop() {
    CsgMesh* mesh = SeedMesh();
    CsgKernel* kernel = GetSceneKernel();
    if (mesh == nullptr || kernel == nullptr)
        return;
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    CollectEdgeLoop(*mesh, m_seedIndex, meshes, indices);
    kernel->EditEdgesSelection(meshes, indices, true);
}

void CtfSelectEdgesTool::SelectAligned(bool sameLine) {
    CsgMesh* mesh = SeedMesh();
    CsgKernel* kernel = GetSceneKernel();
    CsgScene* scene = GetScene();
    if (mesh == nullptr || kernel == nullptr || scene == nullptr)
        return;
    // The selected meshes in the scene's order.
    std::vector<CsgMesh*> candidates;
    CqvMapIterator<CqvEntity*> it;
    scene->GetEntities(it);
    // The seed mesh is passed separately below and joins the candidates only when it is itself
    // selected.
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* candidate = dynamic_cast<CsgMesh*>(it.GetCurrent()); candidate != nullptr && candidate->IsSelected())
            candidates.push_back(candidate);
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    CollectAlignedEdges(*mesh, m_seedIndex, candidates, sameLine, meshes, indices);
    kernel->EditEdgesSelection(meshes, indices, true);
}

void CtfSelectEdgesTool::SelectSameDirection() {
    SelectAligned(false);
}

void CtfSelectEdgesTool::SelectSameLine() {
    SelectAligned(true);
}
