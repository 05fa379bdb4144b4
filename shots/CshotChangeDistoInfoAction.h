// Changes the radial distortion (state and value) of one camera device. A missing device keeps the old
// values as they are and changes nothing.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

class CshotChangeDistoInfoAction : public CshotKernelAction {
public:
    CshotChangeDistoInfoAction(std::int32_t deviceId, int state, double distortion);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;

private:
    std::int32_t m_deviceId;
    int m_newState;
    double m_newDistortion;
    int m_oldState = 0;
    double m_oldDistortion = 0.0;
};
