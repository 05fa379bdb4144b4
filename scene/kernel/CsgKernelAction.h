// Base of every undoable change of the scene graph: an action of the
// document's action manager that publishes scene notifiers. It reaches the
// scene through the scene kernel, which is the handler the manager binds it
// to; it keeps no kernel or scene pointer of its own.
#pragma once

#include "kernel/data/CqvAction.h"
#include "kernel/data/CqvPublisher.h"

class CsgKernel;
class CsgScene;

class CsgKernelAction : public CqvAction, public CqvPublisher {
public:
    CsgKernelAction() = default;
    ~CsgKernelAction() override;

protected:
    // The handler seen as the scene kernel; null while unbound or bound to
    // another handler, and then the action changes nothing.
    CsgKernel* GetKernel() const;
    // The kernel's scene root, or null.
    CsgScene* GetScene() const;
};
