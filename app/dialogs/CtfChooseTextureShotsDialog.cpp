#include "app/dialogs/CtfChooseTextureShotsDialog.h"

#include "app/views/Ctf2DCalibratedShotsView.h"
#include "app/dialogs/tfFixedLabel.h"
#include "app/dialogs/tfListCombo.h"
#include "app/messages/tfMessages.h"
#include "app/dialogs/tfModalContent.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/widgets/CgdSeparator.h"

namespace {

constexpr std::int32_t kUseUnfoldId = 15000523;
constexpr std::int32_t kUseHiddenObjectsId = 15000524;
constexpr std::int32_t kKeepFormerSettingsId = 15000525;
constexpr std::int32_t kShotSelectionId = 15000526;
constexpr std::int32_t kCustomSideId = 15000527;
constexpr std::int32_t kCustomSideLabelId = 15000528;
constexpr std::int32_t kSizeModeId = 15000529;
constexpr std::int32_t kSizeModeListId = 15000530;
constexpr std::int32_t kEstimatedSizeId = 15000531;

template <class W>
W* MakeChild(W* widget, CgdWidget* parent, const CqvString& text, const CqvRect& rect, int id) {
    if (!widget->Create(parent, text, rect, id)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

} // namespace

void CtfChooseTextureShotsDialog::OnCreated() {
    CgdModalWidget::OnCreated();
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
    m_switched.clear();
    const auto keep = [this](CgdWidget* widget) {
        if (widget)
            m_switched.push_back(widget);
        return widget;
    };
    const auto bound = [&keep](CgdWidget* widget, std::int32_t dataId, std::int32_t parameter) {
        if (widget)
            widget->BindData(dataId, parameter);
        keep(widget);
    };

    m_strip = MakeChild(new Ctf2DCalibratedShotsView, this, CqvString(), CqvRect(10, 11, 610, 227), kStripId);
    if (m_strip) {
        m_strip->ModifyStyle(kFrameMask, 0x10);
        m_strip->SetThumbnailSize(0);
        m_strip->SetDisplayMode(3);
        m_strip->SetSelectionMode(2);
        m_strip->ShowTextureShots();
        if (m_shots.empty())
            m_strip->PickAll();
        else
            m_strip->SetPickedShots(m_shots);
        keep(m_strip);
    }
    m_keepFormer =
        MakeChild(new CgdCheckBox, this, tfFormatMessage(8002015), CqvRect(10, 234, 380, 250), kKeepFormerId);
    if (m_keepFormer)
        m_keepFormer->BindData(kKeepFormerSettingsId, -1);
    MakeChild(new CgdSeparator, this, CqvString(), CqvRect(10, 256, 610, 258), 1001);
    keep(MakeChild(new tfFixedLabel, this, tfFormatMessage(8002026), CqvRect(320, 264, 610, 281), 1002));
    bound(MakeChild(new CgdRadioButton, this, tfFormatMessage(8002018), CqvRect(335, 287, 610, 303), 1003),
          kShotSelectionId, 0);
    bound(MakeChild(new CgdRadioButton, this, tfFormatMessage(8002019), CqvRect(335, 313, 610, 329), 1004),
          kShotSelectionId, 1);
    bound(MakeChild(new CgdCheckBox, this, tfFormatMessage(8002020), CqvRect(335, 339, 610, 355), 1005),
          kUseUnfoldId, -1);
    bound(MakeChild(new CgdCheckBox, this, tfFormatMessage(8002021), CqvRect(335, 365, 610, 381), 1006),
          kUseHiddenObjectsId, -1);
    keep(MakeChild(new tfFixedLabel, this, tfFormatMessage(8002022), CqvRect(10, 264, 300, 281), 1007));
    keep(MakeChild(new tfFixedLabel, this, tfFormatMessage(8002023), CqvRect(25, 287, 170, 303), 1008));
    bound(MakeChild(new tfListCombo(kSizeModeListId, true), this, CqvString(), CqvRect(175, 287, 255, 307),
                    1009),
          kSizeModeId, -1);
    bound(MakeChild(new CgdStaticString, this, tfFormatMessage(8002024), CqvRect(25, 313, 170, 329), 1010),
          kCustomSideLabelId, -1);
    bound(MakeChild(new CgdEditInteger, this, CqvString(), CqvRect(175, 313, 223, 333), 1011), kCustomSideId,
          -1);
    bound(MakeChild(new CgdStaticString, this, tfFormatMessage(8002025), CqvRect(25, 339, 300, 355), 1012),
          kEstimatedSizeId, -1);
    MakeChild(new CgdSeparator, this, CqvString(), CqvRect(310, 264, 312, 381), 1013);
    keep(MakeChild(new CgdButton, this, CqvString("Select All"), CqvRect(10, 388, 124, 411), kSelectAllId));
    keep(MakeChild(new CgdButton, this, CqvString("Unselect All"), CqvRect(129, 388, 243, 411),
                   kUnselectAllId));
}

void CtfChooseTextureShotsDialog::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    // Former settings kept from an earlier run leave the options switched off
    // as the box shows; a hidden box switches nothing.
    if (m_keepFormer && m_keepFormer->IsVisible() && m_keepFormer->IsChecked())
        EnableOptions(false);
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

void CtfChooseTextureShotsDialog::EnableOptions(bool on) {
    for (CgdWidget* widget : m_switched)
        widget->Enable(on);
}

void CtfChooseTextureShotsDialog::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (code == kEventClick) {
        if (childId == kSelectAllId && m_strip)
            m_strip->PickAll();
        else if (childId == kUnselectAllId && m_strip)
            m_strip->UnpickAll();
        else if (childId == kKeepFormerId && m_keepFormer)
            EnableOptions(!m_keepFormer->IsChecked());
    }
    CgdModalWidget::OnChildEvent(childId, code, x, y, data);
}

bool CtfChooseTextureShotsDialog::CanOk() {
    if (m_strip)
        m_strip->GetPickedShots(m_shots);
    return true;
}

bool CtfChooseTextureShotsDialog::Run(std::set<std::int32_t>& shots, const CqvString& materialName,
                                      CpfWnd* parent) {
    const CqvString caption = materialName.IsEmpty()
                                  ? tfFormatMessage(15100015)
                                  : tfFormatMessage(15100014, {CqvMessageValue(materialName)});
    return tfRunModalContent(new CtfChooseTextureShotsDialog(shots), 620, 466, caption, parent,
                             kOptionsGroup);
}
