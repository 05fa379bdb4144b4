// Clears the face, edge and vertex selections of a list of meshes and
// deselects them as entities. Undo gives each mesh back exactly the
// selection it had when the action was built, entity selection included.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/kernel/CsgMeshSelectionSnapshot.h"

#include <vector>

class CsgMesh;

class CsgResetVerticesSelectionAction : public CsgKernelAction {
public:
    // Records the selections of the meshes as they are now.
    explicit CsgResetVerticesSelectionAction(CqvCollection<CsgMesh*> meshes);
    ~CsgResetVerticesSelectionAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    // Do, then the update notifier that names no entity.
    void Redo() override;

protected:
    // What one mesh had selected, by position in its collections.
    struct SavedSelection {
        CsgMeshSelectionSnapshot components;
        bool entitySelected = false;
    };

    CqvCollection<CsgMesh*> m_meshes;
    // One per mesh, in the same order; empty without meshes.
    std::vector<SavedSelection> m_saved;
};
