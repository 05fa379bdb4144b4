#include "app/dialogs/CtfAssignTextureDialog.h"

#include "app/messages/tfMessages.h"
#include "app/dialogs/tfModalContent.h"
#include "database/document/CqvDatabase.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdPicture.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"

#include <algorithm>

namespace {

constexpr std::int32_t kShareTextureImageId = 15000518;
constexpr std::int32_t kOpenMappingEditorId = 15000519;
// The preview never needs more: a large texture is sampled down once.
constexpr int kPreviewSide = 256;

// A bitmap over a copy of a texture image, at most kPreviewSide on a side.
class PreviewBitmap : public CqvBitmap {
public:
    explicit PreviewBitmap(const CsgFileTexture::Image& source) {
        const int w = source.GetWidth(), h = source.GetHeight();
        const int longest = std::max(w, h);
        const int step = longest > kPreviewSide ? (longest + kPreviewSide - 1) / kPreviewSide : 1;
        const int pw = (w + step - 1) / step, ph = (h + step - 1) / step;
        auto* copy = new CqvImageT<CqvColor>(pw, ph, false);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                (*copy)[y][x] = source[y * step][x * step];
        data->image = copy;
    }
};

template <class W>
W* MakeChild(W* widget, CgdWidget* parent, const CqvString& text, const CqvRect& rect, int id) {
    if (!widget->Create(parent, text, rect, id)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

} // namespace

CtfAssignTextureDialog::~CtfAssignTextureDialog() = default;

CsgTexturableColorMaterial* CtfAssignTextureDialog::MaterialAt(int position) const {
    if (!m_database || position < 0)
        return nullptr;
    int at = 0;
    CqvMapIterator<CqvEntity*> it = m_database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
            if (at++ == position)
                return material;
    return nullptr;
}

void CtfAssignTextureDialog::OnCreated() {
    CgdModalWidget::OnCreated();
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
    m_list = MakeChild(new CgdListCtrl, this, CqvString(), CqvRect(10, 10, 130, 130), kListId);
    if (m_list) {
        m_list->SetSingleSelection(true);
        for (int position = 0;; ++position) {
            CsgTexturableColorMaterial* material = MaterialAt(position);
            if (!material)
                break;
            m_list->AddItem(new CgdListItem(position, material->GetName()));
        }
        if (!m_list->IsEmpty()) {
            CgdItem* first = m_list->GetItems().front();
            m_list->Select(first);
            m_list->SetCurrent(first);
        }
    }
    m_picture = MakeChild(new CgdPicture, this, CqvString("MyLabel"), CqvRect(150, 10, 270, 130), kPictureId);
    // The check boxes reach across the dialog: their texts are longer than
    // the list above them is wide.
    if (auto* share =
            MakeChild(new CgdCheckBox, this, tfFormatMessage(8007035), CqvRect(10, 150, 270, 170), kShareId))
        share->BindData(kShareTextureImageId, -1);
    if (auto* editor = MakeChild(new CgdCheckBox, this, tfFormatMessage(8007036), CqvRect(10, 170, 270, 190),
                                 kOpenEditorId))
        editor->BindData(kOpenMappingEditorId, -1);
    // The preview shows the first material from the start.
    OnChildEvent(kListId, CgdListCtrl::kEventSelectionChanged, 0, 0, nullptr);
}

void CtfAssignTextureDialog::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    // Painted now: the dialog's loop shows the window before any idle pass.
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

void CtfAssignTextureDialog::ShowSelected() {
    if (!m_list || m_list->GetSelectedCount() == 0)
        return;
    auto* row = dynamic_cast<CgdListItem*>(m_list->GetSelection().front());
    if (!row || row->GetId() == -1)
        return;
    m_chosen = MaterialAt(row->GetId());
    if (!m_chosen || !m_picture)
        return;
    auto* texture = dynamic_cast<CsgFileTexture*>(m_chosen->GetTexturableColor().GetTexture());
    const CsgFileTexture::Image* image = texture ? texture->GetImage() : nullptr;
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    auto preview = std::make_unique<PreviewBitmap>(*image);
    m_picture->SetImage(preview.get());
    m_preview = std::move(preview);
    if (m_picture->GetWnd())
        m_picture->RedrawNow(nullptr);
}

void CtfAssignTextureDialog::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (childId == kListId && (code == kEventClick || code == CgdListCtrl::kEventSelectionChanged))
        ShowSelected();
    CgdModalWidget::OnChildEvent(childId, code, x, y, data);
}

bool CtfAssignTextureDialog::Run(CqvDatabase* database, CpfWnd* parent, CsgTexturableColorMaterial*& chosen) {
    chosen = nullptr;
    auto* content = new CtfAssignTextureDialog(database);
    return tfRunModalContent(content, 280, 220, tfFormatMessage(8007034), parent, -1,
                             [&] { chosen = content->GetChosenMaterial(); });
}
