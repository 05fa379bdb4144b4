// Sets or clears listed faces of meshes as one undoable step.
#pragma once

#include "scene/kernel/CsgEditComponentsSelectionAction.h"

#include <utility>

// Narrows the shared action to faces: both constructors, one for paired lists and one for a single
// face, only hand CsgComponentKind::Faces to the base, whose Do, Undo and Redo do the work.
class CsgEditFacesSelectionAction : public CsgEditComponentsSelectionAction {
public:
    CsgEditFacesSelectionAction(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select)
        : CsgEditComponentsSelectionAction(CsgComponentKind::Faces, std::move(meshes), std::move(indices), select) {}
    CsgEditFacesSelectionAction(CsgMesh* mesh, int index, bool select)
        : CsgEditComponentsSelectionAction(CsgComponentKind::Faces, mesh, index, select) {}

    CqvString Label() const override { return "Edit faces selection"; }
};
