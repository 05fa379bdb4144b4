/*
 * Builds the mapping editor's child controls once and joins them to the image view, which does the
 * UV work itself. Input arrives in OnChildEvent, where button clicks, list choices and scale field
 * edits become calls on the view. Changes from elsewhere arrive in Notify, which reloads the view
 * or just its current face group. Child pointers stay null when a window cannot be made, so code
 * that uses them tests them first. Subscriptions begin in OnCreated and end in OnDetaching or, at
 * the latest, in the destructor.
 */
#include "app/views/CtfTextureUVWnd.h"

#include "app/dialogs/CtfMappingListCombo.h"
#include "app/views/CtfTextureUVView.h"
#include "app/dialogs/CtfUVScaleEdit.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvNotifier.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "scene/kernel/CtxTextureChangedNotifier.h"
#include "scene/kernel/CtxUVChangedNotifier.h"
#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kAllAspects = 31;
constexpr std::int32_t kMappingMeshId = 15000512;
constexpr std::int32_t kMappingFaceGroupId = 15000514;
constexpr std::int32_t kMappingMeshListId = 15000513;
constexpr std::int32_t kMappingFaceGroupListId = 15000515;
constexpr int kButtonPress = CgdWidget::kEventClick;
constexpr int kListChoice = 11;
// These limits are used twice: the field gets them as its range, and ApplyScaleField clamps to
// them again before the view sees a factor.
constexpr double kScaleMin = 0.1;
constexpr double kScaleMax = 100.0;

// An empty catalogue entry counts as missing, so a label cannot be blanked through the catalogue;
// the English fallback appears instead.
CqvString Catalogue(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

// Creates a child; null (and nothing kept) when its window cannot be made.
template <class W>
W* MakeChild(W* widget, CgdWidget* parent, const CqvString& name, const CqvRect& rect, int id) {
    // On failure the widget is deleted here, so callers must go on with the returned pointer and
    // not the one they passed in.
    if (!widget->Create(parent, name, rect, id)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

// Null when the group's window cannot be made; CreateChildren then leaves out the controls that
// would sit inside it. The rectangle is a starting size, as the layout places the group later.
CgdToolBarGroup* MakeGroup(CgdWidget* parent, std::int32_t titleId, const char* title, int id) {
    auto* group = new CgdToolBarGroup;
    group->SetTitle(Catalogue(titleId, title));
    return MakeChild(group, parent, CqvString(), CqvRect(0, 0, 100, 40), id);
}

void MakeSeparator(CgdWidget* parent, int id) {
    if (auto* line = MakeChild(new CgdSeparator, parent, CqvString(), CqvRect(0, 0, 3, 3), id))
        line->SetThickness(5);
}

} // namespace

CtfTextureUVWnd::CtfTextureUVWnd() {
    EnableToolTips();
}

CtfTextureUVWnd::~CtfTextureUVWnd() {
    // OnDetaching may have unsubscribed already; the flag turns a second call into a no-op.
    Unsubscribe();
    Detach();
}

void CtfTextureUVWnd::Subscribe() {
    if (subscribed)
        return;
    subscribed = true;
    // Registered by class id alone, so Notify compares the sub id itself before it reloads.
    Subscribe(CqvSelectionChangeNotifier::kClassId);
    Subscribe(CtxTextureChangedNotifier::kClassId, CtxTextureChangedNotifier::kSubId);
    // The UV notice is registered under CsgNotifier's class id with its own sub id. Unsubscribe
    // and Notify use the same pair, so a change here must be made in all three places.
    Subscribe(CsgNotifier::kClassId, CtxUVChangedNotifier::kSubId);
}

void CtfTextureUVWnd::Unsubscribe() {
    if (!subscribed)
        return;
    subscribed = false;
    Unsubscribe(CqvSelectionChangeNotifier::kClassId);
    Unsubscribe(CtxTextureChangedNotifier::kClassId, CtxTextureChangedNotifier::kSubId);
    Unsubscribe(CsgNotifier::kClassId, CtxUVChangedNotifier::kSubId);
}

void CtfTextureUVWnd::OnCreated() {
    CgdWidget::OnCreated();
    Subscribe();
}

void CtfTextureUVWnd::OnCreatedHook() {
    CgdWidget::OnCreatedHook();
    CreateChildren();
}

void CtfTextureUVWnd::OnDetaching() {
    // The window is going: no notice may reach the children any more.
    Unsubscribe();
    CgdWidget::OnDetaching();
}

void CtfTextureUVWnd::CreateChildren() {
    // A view that exists marks the children as built, which keeps a repeated call from adding a
    // second set.
    if (view != nullptr)
        return;
    SetLayout(new CgdLayout(5, 2, 2, false, true));
    CbnToolTip* tips = GetToolTip();
    // Accepts a null widget, so the result of MakeChild can be passed straight in without a test.
    const auto tip = [tips](CgdWidget* widget, std::int32_t id, const char* text) {
        if (tips != nullptr && widget != nullptr)
            tips->SetText(widget, Catalogue(id, text));
    };

    const CqvSize size = GetSize();
    // A window of 400 by 500 gives a view of 390 by 390, with corners at (5, 5) and (395, 395).
    // The max calls keep the size from going negative in a window smaller than the margins.
    const CqvRect viewRect(5, 5, 5 + std::max(0, size.width - kWidthLeft),
                           5 + std::max(0, size.height - kHeightLeft));
    auto* area = new CtfTextureUVView;
    area->ModifyStyle(0, 0x10);
    view = MakeChild(area, this, CqvString(), viewRect, kViewId);

    if (CgdToolBarGroup* meshes = MakeGroup(this, 8007039, "Mapping Meshes", kMeshGroupId)) {
        auto* mesh =
            new CtfMappingListCombo(kMappingMeshListId, Catalogue(8007041, "No Mapping Mesh"), false);
        meshList = MakeChild(mesh, meshes, CqvString(), CqvRect(0, 0, 150, 20), kMeshListId);
        if (meshList != nullptr)
            meshList->BindData(kMappingMeshId, -1);
        auto* group =
            new CtfMappingListCombo(kMappingFaceGroupListId, Catalogue(8007040, "No Mapping Group"), true);
        faceGroupList = MakeChild(group, meshes, CqvString(), CqvRect(0, 0, 150, 20), kFaceGroupListId);
        if (faceGroupList != nullptr)
            faceGroupList->BindData(kMappingFaceGroupId, -1);
    }
    MakeSeparator(this, 7);

    // Cells of 24 pixels in three strips, each with its alternate picture.
    const auto button = [&](CgdWidget* parent, int image, int id, std::int32_t tipId, const char* text) {
        // The image argument picks the cell in each strip. The last two bitmaps are identical, so
        // those two button states look the same.
        auto* made = new CgdBitmapButton;
        made->SetFlat(true);
        made->SetBitmaps(CqvBitmapInfo(3017, 24, image, 3021), CqvBitmapInfo(3018, 24, image, 3022),
                         CqvBitmapInfo(3019, 24, image, 3020), CqvBitmapInfo(3019, 24, image, 3020));
        tip(MakeChild(made, parent, CqvString(), CqvRect(0, 0, 27, 27), id), tipId, text);
    };
    if (CgdToolBarGroup* image = MakeGroup(this, 8007042, "Image Operations", kImageGroupId)) {
        button(image, 0, kRotateImageRightId, 8007052, "Rotate Image clock-wise");
        button(image, 1, kRotateImageLeftId, 8007053, "Rotate Image counter-clock-wise");
    }
    MakeSeparator(this, 12);
    if (CgdToolBarGroup* uvs = MakeGroup(this, 8007043, "Mapping (UV) Operations", kUVGroupId)) {
        button(uvs, 0, kRotateUVRightId, 8007054, "Rotate UVs clock-wise");
        button(uvs, 1, kRotateUVLeftId, 8007055, "Rotate UVs counter-clock-wise");
        MakeSeparator(uvs, 19);
        // The picture cells run 3 then 2 here, against the order of the buttons. Turning around
        // the horizontal axis mirrors v, which is why this button carries the V id.
        button(uvs, 3, kFlipVId, 8007050, "Flip UVs around horizontal axis");
        button(uvs, 2, kFlipUId, 8007051, "Flip UVs around vertical axis");
        MakeSeparator(uvs, 24);
        auto* field = new CtfUVScaleEdit;
        field->SetRange(kScaleMin, kScaleMax);
        field->SetStep(0.01);
        scaleField = MakeChild(field, uvs, CqvString("UV"), CqvRect(0, 0, 60, 20), kScaleFieldId);
        if (scaleField != nullptr) {
            scaleField->ShowValue(1.0);
            tip(scaleField, 8007048, "Scale UVs");
        }
    }

    if (view != nullptr) {
        // Loads the selection that already stands, as notices report later changes. The image is
        // fitted after the reload because the reload may bring in a different one.
        view->Reload();
        view->FitImage();
    }
    UpdateChildLayouts();
    // Runs the resize path once by hand, so that the groups, all created at the same corner, are
    // flowed below the view.
    OnResize(size.width, size.height);
}

void CtfTextureUVWnd::OnResize(int width, int height) {
    CgdWidget::OnResize(width, height);
    // A resize can come before CreateChildren has run; there is nothing to place then.
    if (view == nullptr)
        return;
    view->SetSize(std::max(0, width - kWidthLeft), std::max(0, height - kHeightLeft), true);
    // The groups flow below the view.
    if (CgdLayout* box = GetLayout())
        box->Flow(width, true);
}

void CtfTextureUVWnd::NotifyChange(std::uint32_t mask, bool recursive, bool onlyIfVisible) {
    // Outside a preview the view reports 1, so a general refresh also returns the field to its
    // neutral value.
    if (scaleField != nullptr && view != nullptr)
        scaleField->ShowValue(view->GetScaleValue());
    CgdWidget::NotifyChange(mask, recursive, onlyIfVisible);
}

void CtfTextureUVWnd::ApplyScaleField(bool commit) {
    if (scaleField == nullptr || view == nullptr)
        return;
    double factor = scaleField->GetValue();
    // Clamping would let NaN through, since its comparisons are all false. Such input changes
    // neither the layout nor the field.
    if (!std::isfinite(factor))
        return;
    // An entry of 250 becomes 100, and 0.02 becomes 0.1.
    factor = std::clamp(factor, kScaleMin, kScaleMax);
    if (!commit) {
        view->SetScale(factor, true);
        return;
    }
    // Confirming 1 records nothing; a showing preview goes.
    view->SetScale(factor, factor == 1.0);
    // Factors are relative to the last recorded coordinates, so the field starts again from 1:
    // confirming 2 twice makes the layout four times as large.
    scaleField->ShowValue(1.0);
}

// One switch serves controls from different groups, so child ids must be unique across the whole
// window. The base class receives the event in every case, handled or not.
void CtfTextureUVWnd::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (view != nullptr) {
        const bool press = code == kButtonPress;
        switch (childId) {
        case kRotateImageRightId:
            if (press)
                view->RotateTexture(1);
            break;
        case kRotateImageLeftId:
            if (press)
                view->RotateTexture(0);
            break;
        case kRotateUVRightId:
            if (press)
                view->SetRotation(90.0, false);
            break;
        case kRotateUVLeftId:
            if (press)
                view->SetRotation(-90.0, false);
            break;
        case kFlipVId:
            if (press)
                view->FlipUVs(1);
            break;
        case kFlipUId:
            if (press)
                view->FlipUVs(0);
            break;
        case kScaleFieldId:
            // Leaving the field commits just as confirming does, while edits in progress are
            // previewed and not recorded.
            if (code == CtfUVScaleEdit::kConfirmed || code == CtfUVScaleEdit::kFocusLost)
                ApplyScaleField(true);
            else if (code == CtfUVScaleEdit::kChanging)
                ApplyScaleField(false);
            break;
        case kMeshListId:
            if (press || code == kListChoice) {
                // The kernel holds the choice before the view reads it.
                if (meshList != nullptr)
                    meshList->SendToServer();
                view->SelectMappingMesh();
            }
            break;
        case kFaceGroupListId:
            if (press || code == kListChoice) {
                // As with the mesh list, the choice is sent first, so that the view reads the new
                // group and not the previous one.
                if (faceGroupList != nullptr)
                    faceGroupList->SendToServer();
                view->SelectMappingGroup();
            }
            break;
        default:
            break;
        }
    }
    CgdWidget::OnChildEvent(childId, code, x, y, data);
}

void CtfTextureUVWnd::Notify(CqvNotifier& notifier) {
    if (view == nullptr)
        return;
    const std::int32_t classId = notifier.GetClassId(), subId = notifier.GetSubId();
    if ((classId == CqvSelectionChangeNotifier::kClassId && subId == CqvSelectionChangeNotifier::kSubId) ||
        (classId == CtxTextureChangedNotifier::kClassId && subId == CtxTextureChangedNotifier::kSubId)) {
        view->Reload();
        view->FitImage();
        // Goes through this class's override, so the scale field is refreshed along with the
        // children.
        NotifyChange(kAllAspects, true, true);
        view->Invalidate();
    } else if (classId == CsgNotifier::kClassId && subId == CtxUVChangedNotifier::kSubId) {
        // The image is unchanged here, so it is neither reloaded nor fitted again; fitting would
        // discard the user's zoom after each UV edit.
        view->SelectMappingGroup();
    }
}
