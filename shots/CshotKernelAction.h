// Base of every undoable change the shot kernel makes. Its history label is
// the catalogue text of its label id (the program's own text where the
// catalogue has none), else made from the class name without the "Cshot"
// prefix and the "Action" suffix ("Create Contour").
#pragma once

#include "kernel/data/CqvAction.h"

class CshotKernel;

class CshotKernelAction : public CqvAction {
public:
    CqvString Label() const override;

protected:
    // The kernel the action was performed on; null before it was performed.
    CshotKernel* GetKernel() const;
};
