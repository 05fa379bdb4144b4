// Changes the overlay (mask mode and mask file) of one shot.
#pragma once

#include "foundation/text/CqvString.h"
#include "shots/CshotKernelAction.h"

#include <cstdint>

class CshotChangeOverlayAction : public CshotKernelAction {
public:
    CshotChangeOverlayAction(std::int32_t shotId, int type, const CqvString& path);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    std::int32_t m_shotId;
    int m_newType;
    CqvString m_newPath;
    int m_oldType = 0;
    CqvString m_oldPath;
};
