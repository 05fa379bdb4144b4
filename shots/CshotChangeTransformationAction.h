// Changes the image transformation code of one shot.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

// Holds the shot by id rather than by pointer, so it still finds a shot that was deleted and put
// back under that id.
class CshotChangeTransformationAction : public CshotKernelAction {
public:
    CshotChangeTransformationAction(std::int32_t shotId, int code);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    std::int32_t m_shotId;
    int m_newCode;
    int m_oldCode = 0;
};
