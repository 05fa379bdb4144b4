#include "scene/kernel/CsgNewFacesSelectionAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <utility>

// The was-selected flags are read in the member's constructor, before any
// reset has run.
CsgNewFacesSelectionAction::CsgNewFacesSelectionAction(CqvCollection<CsgMesh*> previous,
                                                     CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices)
    : CsgResetFacesSelectionAction(std::move(previous), false), m_new(CsgComponentKind::Faces, std::move(meshes), std::move(indices)) {}

CsgNewFacesSelectionAction::CsgNewFacesSelectionAction(CqvCollection<CsgMesh*> previous, CsgMesh* mesh,
                                                     int index)
    : CsgResetFacesSelectionAction(std::move(previous), false), m_new(CsgComponentKind::Faces, mesh, index) {}

CsgNewFacesSelectionAction::~CsgNewFacesSelectionAction() = default;

void CsgNewFacesSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CsgResetFacesSelectionAction::Do();
    m_new.Select(*kernel);
}

void CsgNewFacesSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // The new half first, then the reset part: a mesh in both ends as it
    // was before Do, whatever the number of new meshes.
    m_new.Deselect(*kernel);
    CsgResetFacesSelectionAction::Undo();
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgNewFacesSelectionAction::Redo() {
    Do();
    if (GetKernel() == nullptr)
        return;
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
