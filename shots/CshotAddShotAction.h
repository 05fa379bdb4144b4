// Adds a shot to the document; undo takes it out again, redo puts it back
// under the same id.
#pragma once

#include "shots/CshotAction.h"

class CqvShot;

class CshotAddShotAction : public CshotAction {
public:
    explicit CshotAddShotAction(CqvShot* shot);

    void Do() override;
    void Undo() override;
    void Redo() override;
};
