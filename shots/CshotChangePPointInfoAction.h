// Changes the principal point (state and position) of one camera device. A missing device keeps the old
// values as they are and changes nothing.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

class CshotChangePPointInfoAction : public CshotKernelAction {
public:
    CshotChangePPointInfoAction(std::int32_t deviceId, int state, double x, double y);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;

private:
    std::int32_t m_deviceId;
    int m_newState;
    double m_newX;
    double m_newY;
    int m_oldState = 0;
    double m_oldX = 0.0;
    double m_oldY = 0.0;
};
