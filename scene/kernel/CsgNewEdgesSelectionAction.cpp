#include "scene/kernel/CsgNewEdgesSelectionAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <utility>

// The was-selected flags are read in the member's constructor, before any
// reset has run.
CsgNewEdgesSelectionAction::CsgNewEdgesSelectionAction(CqvCollection<CsgMesh*> previous,
                                                     CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices)
    : CsgResetEdgesSelectionAction(std::move(previous), false), m_new(CsgComponentKind::Edges, std::move(meshes), std::move(indices)) {}

CsgNewEdgesSelectionAction::CsgNewEdgesSelectionAction(CqvCollection<CsgMesh*> previous, CsgMesh* mesh,
                                                     int index)
    : CsgResetEdgesSelectionAction(std::move(previous), false), m_new(CsgComponentKind::Edges, mesh, index) {}

CsgNewEdgesSelectionAction::~CsgNewEdgesSelectionAction() = default;

void CsgNewEdgesSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CsgResetEdgesSelectionAction::Do();
    m_new.Select(*kernel);
}

void CsgNewEdgesSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // The new half first, then the reset part: a mesh in both ends as it
    // was before Do, whatever the number of new meshes.
    m_new.Deselect(*kernel);
    CsgResetEdgesSelectionAction::Undo();
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgNewEdgesSelectionAction::Redo() {
    Do();
    if (GetKernel() == nullptr)
        return;
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
