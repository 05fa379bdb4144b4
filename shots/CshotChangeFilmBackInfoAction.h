// Changes the film back (state, width and height in millimetres) of one camera device. A missing device keeps the old
// values as they are and changes nothing.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

class CshotChangeFilmBackInfoAction : public CshotKernelAction {
public:
    CshotChangeFilmBackInfoAction(std::int32_t deviceId, int state, double width, double height);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;

private:
    std::int32_t m_deviceId;
    int m_newState;
    double m_newWidth;
    double m_newHeight;
    int m_oldState = 0;
    double m_oldWidth = 0.0;
    double m_oldHeight = 0.0;
};
