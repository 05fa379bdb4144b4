// Replaces the faces selection: the previous meshes are reset, then the listed
// faces are selected, as one undoable step.
#pragma once

#include "scene/kernel/CsgResetFacesSelectionAction.h"
#include "scene/kernel/CsgNewComponentsPart.h"

class CsgNewFacesSelectionAction : public CsgResetFacesSelectionAction {
public:
    // previous: the meshes selected as entities now.
    CsgNewFacesSelectionAction(CqvCollection<CsgMesh*> previous, CqvCollection<CsgMesh*> meshes,
                             CqvCollection<int> indices);
    CsgNewFacesSelectionAction(CqvCollection<CsgMesh*> previous, CsgMesh* mesh, int index);
    ~CsgNewFacesSelectionAction() override;

    CqvString Label() const override { return "New faces selection"; }
    void Do() override;
    // Gives back the previous selection exactly.
    void Undo() override;
    // Do, then the update notifier that names no entity.
    void Redo() override;

    const CsgNewComponentsPart& GetNewPart() const { return m_new; }

private:
    CsgNewComponentsPart m_new;
};
