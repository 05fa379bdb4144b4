// The mapping editor window: the image area with the UV layout, the two
// lists that choose the mapping mesh and face group, the buttons that turn
// the image and turn or mirror the layout, and the "Scale UVs" field. It
// follows the selection, the texture images and every UV change by itself.
#pragma once

#include "kernel/data/CqvSubscriber.h"
#include "toolkit/widgets/CgdWidget.h"

#include <cstdint>

class CtfMappingListCombo;
class CtfTextureUVView;
class CtfUVScaleEdit;

class CtfTextureUVWnd : public CgdWidget, public CqvSubscriber {
public:
    // Widget ids of the children.
    static constexpr int kViewId = 1;
    static constexpr int kMeshGroupId = 3;
    static constexpr int kMeshListId = 4;
    static constexpr int kFaceGroupListId = 6;
    static constexpr int kImageGroupId = 8;
    static constexpr int kRotateImageRightId = 9;
    static constexpr int kRotateImageLeftId = 10;
    static constexpr int kUVGroupId = 13;
    static constexpr int kRotateUVRightId = 15;
    static constexpr int kRotateUVLeftId = 16;
    static constexpr int kFlipVId = 20;
    static constexpr int kFlipUId = 21;
    static constexpr int kScaleFieldId = 27;
    // The view keeps these many pixels off the window's width and height.
    static constexpr int kWidthLeft = 10;
    static constexpr int kHeightLeft = 110;

    CtfTextureUVWnd();
    ~CtfTextureUVWnd() override;
    const char* GetClassName() const override { return "CtfTextureUVWnd"; }

    using CqvSubscriber::Subscribe;
    using CqvSubscriber::Unsubscribe;
    // The selection, texture-changed and UV-changed notices.
    void Subscribe();
    void Unsubscribe();
    void CreateChildren();

    CtfTextureUVView* GetView() const { return view; }
    CtfUVScaleEdit* GetScaleField() const { return scaleField; }
    CtfMappingListCombo* GetMeshList() const { return meshList; }
    CtfMappingListCombo* GetFaceGroupList() const { return faceGroupList; }

    // The 2-D area and the widget.
    void OnCreated() override;
    void OnCreatedHook() override;
    void OnResize(int width, int height) override;
    void OnDetaching() override;
    void NotifyChange(std::uint32_t mask, bool recursive, bool onlyIfVisible) override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    // The subscriber.
    void Notify(CqvNotifier& notifier) override;

private:
    // The field's value, within its range, applied to the layout.
    void ApplyScaleField(bool commit);

    CtfTextureUVView* view = nullptr;
    CtfUVScaleEdit* scaleField = nullptr;
    CtfMappingListCombo* meshList = nullptr;
    CtfMappingListCombo* faceGroupList = nullptr;
    bool subscribed = false;
};
