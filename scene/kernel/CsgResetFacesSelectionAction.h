// Clears the faces selection (with the rest of the component selection) of a
// list of meshes as one undoable step.
#pragma once

#include "scene/kernel/CsgResetComponentsSelectionAction.h"

#include <utility>

class CsgResetFacesSelectionAction : public CsgResetComponentsSelectionAction {
public:
    explicit CsgResetFacesSelectionAction(CqvCollection<CsgMesh*> meshes)
        : CsgResetComponentsSelectionAction(std::move(meshes), true) {}

    CqvString Label() const override { return "Reset faces selection"; }

protected:
    // The silent reset part of a new selection.
    CsgResetFacesSelectionAction(CqvCollection<CsgMesh*> meshes, bool plain)
        : CsgResetComponentsSelectionAction(std::move(meshes), plain) {}
};
