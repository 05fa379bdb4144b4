// Clears every face, edge and vertex selection of a list of meshes and
// deselects them as entities. Undo gives back exactly what Do cleared: the
// flags of all three kinds and the entity selection of the meshes that were
// selected. Alone it publishes the selection change; as the first part of a
// new selection it runs silently.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/kernel/CsgMeshSelectionSnapshot.h"

#include <vector>

class CsgMesh;

class CsgResetComponentsSelectionAction : public CsgKernelAction {
public:
    ~CsgResetComponentsSelectionAction() override;

    void Do() override;
    void Undo() override;
    // Do; alone, then the update notifier that names no entity.
    void Redo() override;

    const CqvCollection<CsgMesh*>& GetResetMeshes() const { return m_meshes; }
    // False for the reset part of a new selection.
    bool IsPlainReset() const { return m_plain; }

protected:
    // Records the selections of the meshes as they are now.
    CsgResetComponentsSelectionAction(CqvCollection<CsgMesh*> meshes, bool plain);

private:
    CqvCollection<CsgMesh*> m_meshes;
    bool m_plain;
    // One per mesh, in the same order.
    std::vector<CsgMeshSelectionSnapshot> m_saved;
    std::vector<bool> m_entitySelected;
};
