// A push button drawn from four pictures: normal, disabled, hot and pressed.
#pragma once

#include "toolkit/widgets/CgdButton.h"

#include <memory>

class CgdBitmapButton : public CgdButton {
public:
    CgdBitmapButton();
    ~CgdBitmapButton() override;
    const char* GetClassName() const override { return "CgdBitmapButton"; }
    int GetButtonKind() const override { return 0; }
    const CqvBitmapInfo* GetStateImage(std::uint32_t drawState) const override;
    // A press counts as checked, so the pressed picture wins over the hot one.
    std::uint32_t GetDrawState() const override;
    void UpdateLayout() override {}

    void SetBitmaps(const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot,
                    const CqvBitmapInfo& pressed);
    // Null out-pointers are skipped.
    void GetBitmaps(const CqvBitmapInfo** normal, const CqvBitmapInfo** disabled, const CqvBitmapInfo** hot,
                    const CqvBitmapInfo** pressed) const;

protected:
    std::unique_ptr<CqvBitmapInfo> disabledBitmap;
    std::unique_ptr<CqvBitmapInfo> hotBitmap;
    std::unique_ptr<CqvBitmapInfo> pressedBitmap;
};
