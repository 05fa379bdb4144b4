// Sets or clears listed faces, edges or vertices of meshes and selects those
// meshes as entities; the other components stay as they are. Undo gives the
// listed meshes back every component flag they had before Do, but leaves the
// meshes that Do selected as entities selected.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/kernel/CsgMeshSelectionSnapshot.h"

#include <vector>

class CsgMesh;

class CsgEditComponentsSelectionAction : public CsgKernelAction {
public:
    ~CsgEditComponentsSelectionAction() override;

    void Do() override;
    void Undo() override;
    // Do, then the update notifier naming every listed mesh.
    void Redo() override;

    const CqvCollection<CsgMesh*>& GetMeshes() const { return m_meshes; }
    const CqvCollection<int>& GetIndices() const { return m_indices; }
    bool GetSelect() const { return m_select; }

protected:
    // The i-th index names a component of the i-th mesh.
    CsgEditComponentsSelectionAction(CsgComponentKind kind, CqvCollection<CsgMesh*> meshes,
                                     CqvCollection<int> indices, bool select);
    CsgEditComponentsSelectionAction(CsgComponentKind kind, CsgMesh* mesh, int index, bool select);

private:
    // Listed meshes once each, in list order.
    std::vector<CsgMesh*> DistinctMeshes() const;
    void PublishUpdate() const;

    CsgComponentKind m_kind;
    CqvCollection<CsgMesh*> m_meshes;
    CqvCollection<int> m_indices;
    bool m_select;
    // What each distinct mesh had before the last Do.
    std::vector<CsgMeshSelectionSnapshot> m_before;
};
