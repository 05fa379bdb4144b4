#include "toolkit/inputs/CgdTriStateBitmapHandler.h"

#include "toolkit/widgets/CgdWidget.h"

CgdTriStateBitmapHandler::~CgdTriStateBitmapHandler() = default;

void CgdTriStateBitmapHandler::SetRowBitmaps(int row, const CqvBitmapInfo& normal,
                                             const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot) {
    if (row < 0 || row > 1)
        return;
    const int colorId = (row == 1 && normal.maskResourceId != -1) ? 26 : 12;
    auto copy = [colorId](const CqvBitmapInfo& info) {
        auto made = std::make_unique<CqvBitmapInfo>(info);
        if (made->maskResourceId != -1)
            made->SetColorId(colorId);
        return made;
    };
    rows[row].normal = copy(normal);
    rows[row].disabled = copy(disabled);
    rows[row].hot = copy(hot);
    if (owner && owner->GetWnd())
        owner->Invalidate();
}

void CgdTriStateBitmapHandler::SetBitmaps(const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled,
                                          const CqvBitmapInfo& hot) {
    SetRowBitmaps(0, normal, disabled, hot);
    SetRowBitmaps(1, normal, disabled, hot);
}

const CqvBitmapInfo* CgdTriStateBitmapHandler::GetBitmap(std::uint32_t drawState) const {
    const Row& row = rows[(drawState & 0x4000u) ? 1 : 0];
    if (!(drawState & CgdWidget::kEnabledInHierarchy))
        return row.disabled.get();
    if (drawState & CgdWidget::kMouseInside)
        return row.hot.get();
    return row.normal.get();
}
