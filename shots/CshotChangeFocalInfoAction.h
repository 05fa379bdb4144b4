// Changes the field of view (state and horizontal angle in degrees) of one camera device. A missing device keeps the old
// values as they are and changes nothing.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

class CshotChangeFocalInfoAction : public CshotKernelAction {
public:
    CshotChangeFocalInfoAction(std::int32_t deviceId, int state, double fieldOfView);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;

private:
    std::int32_t m_deviceId;
    int m_newState;
    double m_newFieldOfView;
    int m_oldState = 0;
    double m_oldFieldOfView = 0.0;
};
