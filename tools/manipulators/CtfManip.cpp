/*
 * Ties a manipulator to the selected entity. The constructor subscribes to scene notifications,
 * and while the manipulator is active Notify answers a change of selection or selection mode by
 * choosing the target again. CanManipulate judges that target against the current mode. The target
 * pointer is borrowed from the scene's selection and is not deleted here.
 */
#include "tools/manipulators/CtfManip.h"

#include "foundation/core/CqvCollection.h"
#include "kernel/data/CqvNotifier.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "tools/core/tfToolHost.h"

namespace {
constexpr std::int32_t kSceneClassId = 15000000;
constexpr std::int32_t kSelectionChanged = 3;
constexpr std::int32_t kSelectionModeChanged = 4;
constexpr std::int32_t kShownOrHidden = 5;
} // namespace

CtfManip::CtfManip() {
    // Never saved with the document nor deleted when it is emptied.
    SetFlag(kRemovedWhenEmptied, false);
    SetFlag(kDocumentContent, false);
    Subscribe(kSceneClassId, kSelectionChanged);
    Subscribe(kSceneClassId, kSelectionModeChanged);
}

CtfManip::~CtfManip() {
    UnsubscribeAll();
}

void CtfManip::SetActive(bool on) {
    if (on)
        Activate();
    else
        Deactivate();
}

void CtfManip::Deactivate() {
    m_active = false;
    // Detach is virtual, so what is let go depends on the class: CtfManipRotate clears its pressed
    // handle and leaves m_target set.
    Detach();
}

void CtfManip::AttachToSelection() {
    // Cleared first, so that a missing scene or a selection without a CsgTransformed leaves a null
    // target.
    m_target = nullptr;
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    for (int i = 0; i < selected.GetCount(); ++i) {
        // The first match in selection order wins; later ones are not looked at.
        if (auto* placed = dynamic_cast<CsgTransformed*>(selected[i])) {
            m_target = placed;
            return;
        }
    }
}

bool CtfManip::CanManipulate() const {
    CsgScene* scene = GetScene();
    if (scene == nullptr || m_target == nullptr)
        return false;
    const std::int32_t mode = scene->GetSelectionMode();
    // A hidden target ends up refused in object mode, yet a hidden mesh can still pass below when
    // it has selected faces, vertices or edges.
    if (m_target->IsVisible() && mode == CsgScene::kObjectMode)
        return true;
    auto* mesh = dynamic_cast<CsgMesh*>(m_target);
    if (mesh == nullptr)
        return false;
    switch (mode) {
    case CsgScene::kFaceMode:
        return mesh->HasSelectedFaces();
    case CsgScene::kVertexMode:
        return mesh->HasSelectedVertices();
    case CsgScene::kEdgeMode:
        return mesh->HasSelectedEdges();
    default:
        return false;
    }
}

void CtfManip::Notify(CqvNotifier& notifier) {
    if (!m_active || notifier.GetClassId() != kSceneClassId)
        return;
    switch (notifier.GetSubId()) {
    case kSelectionChanged:
    case kSelectionModeChanged:
        AttachToSelection();
        break;
    case kShownOrHidden:
        RedrawAllViews();
        break;
    default:
        break;
    }
}
