// Changes the image size in pixels of one camera device. A missing device keeps the old
// values as they are and changes nothing.
// Its label is made from the class name: the catalogue has no text for it.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

class CshotChangeScanInfoAction : public CshotKernelAction {
public:
    CshotChangeScanInfoAction(std::int32_t deviceId, int width, int height);

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;

private:
    std::int32_t m_deviceId;
    int m_newWidth;
    int m_newHeight;
    int m_oldWidth = 0;
    int m_oldHeight = 0;
};
