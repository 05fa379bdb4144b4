// Two rows of three pictures (normal, disabled, hot) for a check box or radio
// button: row 0 unchecked, row 1 checked.
#pragma once

#include "toolkit/drawing/CqvBitmapInfo.h"

#include <cstdint>
#include <memory>

class CgdWidget;

class CgdTriStateBitmapHandler {
public:
    explicit CgdTriStateBitmapHandler(CgdWidget* owner) : owner(owner) {}
    virtual ~CgdTriStateBitmapHandler();

    // Copies of the pictures; a copy with an alpha mask blends onto the face
    // (row 0) or, in row 1 when the normal picture has a mask, the lighter colour.
    void SetRowBitmaps(int row, const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled,
                       const CqvBitmapInfo& hot);
    void SetBitmaps(const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot);
    // The picture of the draw state; null when not set.
    const CqvBitmapInfo* GetBitmap(std::uint32_t drawState) const;

private:
    CgdWidget* owner;
    struct Row {
        std::unique_ptr<CqvBitmapInfo> normal, disabled, hot;
    } rows[2];
};
