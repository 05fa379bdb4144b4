// Adds a camera device to the document; undo takes it out again, redo puts
// it back under the same id.
#pragma once

#include "shots/CshotAction.h"

class CqvCameraDevice;

class CshotAddCameraDeviceAction : public CshotAction {
public:
    explicit CshotAddCameraDeviceAction(CqvCameraDevice* device);

    void Do() override;
    void Undo() override;
    void Redo() override;
};
