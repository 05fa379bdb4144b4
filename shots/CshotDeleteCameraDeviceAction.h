// Takes a camera device out of the document; undo puts it back under its id.
#pragma once

#include "shots/CshotAction.h"

class CshotDeleteCameraDeviceAction : public CshotAction {
public:
    explicit CshotDeleteCameraDeviceAction(std::int32_t id);

    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }
};
