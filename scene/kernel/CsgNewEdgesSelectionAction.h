// Replaces the edges selection: the previous meshes are reset, then the listed
// edges are selected, as one undoable step.
#pragma once

#include "scene/kernel/CsgResetEdgesSelectionAction.h"
#include "scene/kernel/CsgNewComponentsPart.h"

class CsgNewEdgesSelectionAction : public CsgResetEdgesSelectionAction {
public:
    // previous: the meshes selected as entities now.
    CsgNewEdgesSelectionAction(CqvCollection<CsgMesh*> previous, CqvCollection<CsgMesh*> meshes,
                             CqvCollection<int> indices);
    CsgNewEdgesSelectionAction(CqvCollection<CsgMesh*> previous, CsgMesh* mesh, int index);
    ~CsgNewEdgesSelectionAction() override;

    CqvString Label() const override { return "New edges selection"; }
    void Do() override;
    // Gives back the previous selection exactly.
    void Undo() override;
    // Do, then the update notifier that names no entity.
    void Redo() override;

    const CsgNewComponentsPart& GetNewPart() const { return m_new; }

private:
    CsgNewComponentsPart m_new;
};
