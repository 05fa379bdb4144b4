// Base of the on-screen manipulators of the 3D views: a scene object that the
// scene draws and picks with the manipulator pass, a tool that the tool
// controller routes events to before any other, and a subscriber that
// follows the selection. It is inert and invisible until switched on.
#pragma once

#include "kernel/data/CqvSubscriber.h"
#include "scene/objects/CsgManip.h"
#include "tools/core/CtfTool.h"

class CtfManip : public CsgManip, public CqvSubscriber, public CtfTool {
public:
    using Vect = CtfTool::Vect;

    CtfManip();
    ~CtfManip() override;

    const char* GetClassName() const override { return "CtfManip"; }

    bool IsDisplayed() const override { return m_active; }
    virtual void Detach() { m_target = nullptr; }
    virtual void AttachToSelection();
    virtual bool HasTarget() const { return m_target != nullptr; }
    virtual bool CanManipulate() const;

    bool IsActive() const { return m_active; }
    void SetActive(bool on);
    CsgTransformed* GetTarget() const { return m_target; }

    void Notify(CqvNotifier& notifier) override;

    void OnMouseMove(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent&) override {}
    void Activate() override { m_active = true; }
    void Deactivate() override;

protected:
    CsgTransformed* m_target = nullptr;
    bool m_active = false;
};
