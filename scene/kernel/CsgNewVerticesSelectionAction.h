// Replaces the vertices selection: the previous meshes are reset, then the listed
// vertices are selected, as one undoable step.
#pragma once

#include "scene/kernel/CsgResetVerticesSelectionAction.h"
#include "scene/kernel/CsgNewComponentsPart.h"

class CsgNewVerticesSelectionAction : public CsgResetVerticesSelectionAction {
public:
    // previous: the meshes selected as entities now.
    CsgNewVerticesSelectionAction(CqvCollection<CsgMesh*> previous, CqvCollection<CsgMesh*> meshes,
                             CqvCollection<int> indices);
    CsgNewVerticesSelectionAction(CqvCollection<CsgMesh*> previous, CsgMesh* mesh, int index);
    ~CsgNewVerticesSelectionAction() override;

    CqvString Label() const override { return "New vertices selection"; }
    void Do() override;
    // Gives back the previous selection exactly.
    void Undo() override;
    // Do, then the update notifier that names no entity.
    void Redo() override;

    const CsgNewComponentsPart& GetNewPart() const { return m_new; }

private:
    CsgNewComponentsPart m_new;
};
