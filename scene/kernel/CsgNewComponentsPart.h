// The selecting half of a new component selection, which the new faces,
// edges and vertices actions run after their reset part: the listed
// components are set and their meshes selected as entities. Undoing it gives
// the listed meshes back the flags they had just after the reset part ran and
// deselects the meshes that were not selected when the action was built.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgMeshSelectionSnapshot.h"

#include <vector>

class CsgKernel;
class CsgMesh;

class CsgNewComponentsPart {
public:
    // Reads now, before any reset, which listed meshes are selected.
    CsgNewComponentsPart(CsgComponentKind kind, CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices);
    CsgNewComponentsPart(CsgComponentKind kind, CsgMesh* mesh, int index);

    // Sets the components, selects the meshes, then publishes the selection
    // change and the scene notice.
    void Select(CsgKernel& kernel);
    // Steps back from Select, publishing the entity deselection only.
    void Deselect(CsgKernel& kernel);

    const CqvCollection<CsgMesh*>& GetMeshes() const { return m_meshes; }
    const CqvCollection<int>& GetIndices() const { return m_indices; }
    // One per listed mesh.
    const std::vector<bool>& GetWasSelected() const { return m_wasSelected; }

private:
    void RecordWasSelected();
    std::vector<CsgMesh*> DistinctMeshes() const;

    CsgComponentKind m_kind;
    CqvCollection<CsgMesh*> m_meshes;
    CqvCollection<int> m_indices;
    std::vector<bool> m_wasSelected;
    // Each distinct mesh as Select found it.
    std::vector<CsgMeshSelectionSnapshot> m_before;
};
