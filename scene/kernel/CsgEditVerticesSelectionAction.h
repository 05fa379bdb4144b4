// Sets or clears listed vertices of meshes as one undoable step.
#pragma once

#include "scene/kernel/CsgEditComponentsSelectionAction.h"

#include <utility>

// Narrows the shared action to vertices: both constructors, one for paired lists and one for a
// single vertex, only hand CsgComponentKind::Vertices to the base, whose Do, Undo and Redo do the
// work.
class CsgEditVerticesSelectionAction : public CsgEditComponentsSelectionAction {
public:
    CsgEditVerticesSelectionAction(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select)
        : CsgEditComponentsSelectionAction(CsgComponentKind::Vertices, std::move(meshes), std::move(indices), select) {}
    CsgEditVerticesSelectionAction(CsgMesh* mesh, int index, bool select)
        : CsgEditComponentsSelectionAction(CsgComponentKind::Vertices, mesh, index, select) {}

    CqvString Label() const override { return "Edit vertices selection"; }
};
