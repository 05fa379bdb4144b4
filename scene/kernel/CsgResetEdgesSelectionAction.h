// Clears the edges selection (with the rest of the component selection) of a
// list of meshes as one undoable step.
#pragma once

#include "scene/kernel/CsgResetComponentsSelectionAction.h"

#include <utility>

class CsgResetEdgesSelectionAction : public CsgResetComponentsSelectionAction {
public:
    explicit CsgResetEdgesSelectionAction(CqvCollection<CsgMesh*> meshes)
        : CsgResetComponentsSelectionAction(std::move(meshes), true) {}

    CqvString Label() const override { return "Reset edges selection"; }

protected:
    // The silent reset part of a new selection.
    CsgResetEdgesSelectionAction(CqvCollection<CsgMesh*> meshes, bool plain)
        : CsgResetComponentsSelectionAction(std::move(meshes), plain) {}
};
