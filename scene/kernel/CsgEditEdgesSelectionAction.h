// Sets or clears listed edges of meshes as one undoable step.
#pragma once

#include "scene/kernel/CsgEditComponentsSelectionAction.h"

#include <utility>

// Narrows the shared action to edges: both constructors, one for paired lists and one for a single
// edge, only hand CsgComponentKind::Edges to the base, whose Do, Undo and Redo do the work.
class CsgEditEdgesSelectionAction : public CsgEditComponentsSelectionAction {
public:
    CsgEditEdgesSelectionAction(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select)
        : CsgEditComponentsSelectionAction(CsgComponentKind::Edges, std::move(meshes), std::move(indices), select) {}
    CsgEditEdgesSelectionAction(CsgMesh* mesh, int index, bool select)
        : CsgEditComponentsSelectionAction(CsgComponentKind::Edges, mesh, index, select) {}

    CqvString Label() const override { return "Edit edges selection"; }
};
