#include "scene/kernel/CsgNewVerticesSelectionAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <utility>

// The was-selected flags are read in the member's constructor, before any
// reset has run.
CsgNewVerticesSelectionAction::CsgNewVerticesSelectionAction(CqvCollection<CsgMesh*> previous,
                                                     CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices)
    : CsgResetVerticesSelectionAction(std::move(previous)), m_new(CsgComponentKind::Vertices, std::move(meshes), std::move(indices)) {}

CsgNewVerticesSelectionAction::CsgNewVerticesSelectionAction(CqvCollection<CsgMesh*> previous, CsgMesh* mesh,
                                                     int index)
    : CsgResetVerticesSelectionAction(std::move(previous)), m_new(CsgComponentKind::Vertices, mesh, index) {}

CsgNewVerticesSelectionAction::~CsgNewVerticesSelectionAction() = default;

void CsgNewVerticesSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CsgResetVerticesSelectionAction::Do();
    m_new.Select(*kernel);
}

void CsgNewVerticesSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // The new half first, then the reset part: a mesh in both ends as it
    // was before Do, whatever the number of new meshes.
    m_new.Deselect(*kernel);
    CsgResetVerticesSelectionAction::Undo();
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgNewVerticesSelectionAction::Redo() {
    Do();
    if (GetKernel() == nullptr)
        return;
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
