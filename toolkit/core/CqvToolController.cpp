#include "toolkit/core/CqvToolController.h"

#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"

#include <set>

CqvToolController::~CqvToolController() {
    // A tool filed twice (default and registry, or in two registries) is
    // deleted once.
    std::set<CqvTool*> deleted;
    const auto dispose = [&deleted](CqvTool* tool) {
        if (tool && deleted.insert(tool).second)
            delete tool;
    };
    dispose(m_defaultTool);
    m_defaultTool = nullptr;
    m_pickedManipulator = nullptr;
    m_activeTool = nullptr;
    m_target = nullptr;
    for (auto& entry : m_tools)
        dispose(entry.second);
    if (m_ownsSecondary)
        for (auto& entry : m_secondary)
            dispose(entry.second);
    if (m_ownsManipulators)
        for (auto& entry : m_manipulators)
            dispose(entry.second);
    m_tools.clear();
    m_secondary.clear();
    m_manipulators.clear();
}

const char* CqvToolController::GetClassName() const {
    return "CqvToolController";
}

bool CqvToolController::Add(Registry& registry, CqvTool* tool, CqvToolController* controller) {
    if (!tool)
        return false;
    const std::string name = tool->GetClassName();
    if (registry.count(name))
        return false;
    tool->SetController(controller);
    registry.emplace(name, tool);
    return true;
}

CqvTool* CqvToolController::Lookup(const Registry& registry, const std::string& className) {
    const auto found = registry.find(className);
    return found == registry.end() ? nullptr : found->second;
}

bool CqvToolController::Holds(const Registry& registry, const CqvTool* tool) {
    return tool && Lookup(registry, tool->GetClassName()) == tool;
}

bool CqvToolController::AddTool(CqvTool* tool) {
    return Add(m_tools, tool, this);
}
bool CqvToolController::AddSecondaryTool(CqvTool* tool) {
    return Add(m_secondary, tool, this);
}
bool CqvToolController::AddManipulator(CqvTool* tool) {
    return Add(m_manipulators, tool, this);
}

bool CqvToolController::RemoveTool(const std::string& className) {
    CqvTool* tool = Lookup(m_tools, className);
    if (!tool)
        return false;
    if (m_activeTool == tool)
        DeactivateActiveTool();
    if (m_activeTool == tool)
        m_activeTool = nullptr; // a veto cannot keep a tool that is going away
    if (m_target == tool)
        RestoreTarget();
    if (m_target == tool)
        m_target = nullptr;
    m_tools.erase(className);
    DisposeTool(tool);
    return true;
}

bool CqvToolController::RemoveSecondaryTool(const std::string& className) {
    CqvTool* tool = Lookup(m_secondary, className);
    if (!tool)
        return false;
    if (m_pickedSecondary == tool)
        m_pickedSecondary = nullptr;
    if (m_target == tool)
        m_target = nullptr;
    m_secondary.erase(className);
    DisposeTool(tool);
    return true;
}

bool CqvToolController::RemoveManipulator(const std::string& className) {
    CqvTool* tool = Lookup(m_manipulators, className);
    if (!tool)
        return false;
    if (m_pickedManipulator == tool)
        m_pickedManipulator = nullptr;
    if (m_savedManipulator == tool)
        m_savedManipulator = nullptr;
    if (m_target == tool)
        m_target = nullptr;
    m_manipulators.erase(className);
    DisposeTool(tool);
    return true;
}

bool CqvToolController::IsToolRegistered(const std::string& className) const {
    return m_tools.count(className) > 0;
}
bool CqvToolController::IsToolRegistered(const CqvTool* tool) const {
    return Holds(m_tools, tool);
}
bool CqvToolController::IsSecondaryRegistered(const std::string& className) const {
    return m_secondary.count(className) > 0;
}
bool CqvToolController::IsSecondaryRegistered(const CqvTool* tool) const {
    return Holds(m_secondary, tool);
}
bool CqvToolController::IsManipulatorRegistered(const std::string& className) const {
    return m_manipulators.count(className) > 0;
}
bool CqvToolController::IsManipulatorRegistered(const CqvTool* tool) const {
    return Holds(m_manipulators, tool);
}

void CqvToolController::SetDefaultTool(CqvTool* tool) {
    if (tool)
        tool->SetController(this);
    m_defaultTool = tool;
    RestoreTarget();
}

bool CqvToolController::RemoveDefaultTool() {
    if (!m_defaultTool)
        return false;
    CqvTool* tool = m_defaultTool;
    m_defaultTool = nullptr;
    if (m_target == tool)
        m_target = nullptr;
    DisposeTool(tool);
    return true;
}

bool CqvToolController::IsDefaultTool(const std::string& className) const {
    return m_defaultTool && className == m_defaultTool->GetClassName();
}

CqvTool* CqvToolController::FindTool(const std::string& className) const {
    if (IsDefaultTool(className))
        return m_defaultTool;
    if (CqvTool* tool = Lookup(m_tools, className))
        return tool;
    if (CqvTool* tool = Lookup(m_manipulators, className))
        return tool;
    return Lookup(m_secondary, className);
}

bool CqvToolController::ActivateToolByClass(const std::string& className) {
    if (!Lookup(m_tools, className)) {
        // The tool that was active still gets its Deactivate (a veto keeps it).
        DeactivateActiveTool();
        return false;
    }
    const bool targetWasActive = m_target && m_target == m_activeTool;
    CqvTool* tool = FindTool(className);
    if (m_activeTool && !DeactivateActiveTool())
        return false;
    m_activeTool = tool;
    if (targetWasActive)
        m_target = tool;
    tool->Activate();
    return true;
}

bool CqvToolController::DeactivateActiveTool() {
    if (!m_activeTool || !m_activeTool->CanDeactivate())
        return false;
    if (m_target == m_activeTool)
        m_target = m_defaultTool;
    CqvTool* tool = m_activeTool;
    m_activeTool = nullptr;
    tool->Deactivate();
    return true;
}

bool CqvToolController::IsActiveTool(const std::string& className) const {
    return m_activeTool && className == m_activeTool->GetClassName();
}

void CqvToolController::TargetActiveTool() {
    if (m_activeTool)
        m_target = m_activeTool;
}

bool CqvToolController::PickManipulatorByClass(const std::string& className) {
    m_pickedManipulator = Lookup(m_manipulators, className);
    return m_pickedManipulator != nullptr;
}

bool CqvToolController::PickSecondaryByClass(const std::string& className) {
    m_pickedSecondary = Lookup(m_secondary, className);
    return m_pickedSecondary != nullptr;
}

bool CqvToolController::PickSecondaryByClass(const CqvTool* tool) {
    return tool ? PickSecondaryByClass(std::string(tool->GetClassName()))
                : (m_pickedSecondary = nullptr, false);
}

bool CqvToolController::IsPickedManipulator(const std::string& className) const {
    return m_pickedManipulator && className == m_pickedManipulator->GetClassName();
}

bool CqvToolController::IsPickedSecondary(const std::string& className) const {
    return m_pickedSecondary && className == m_pickedSecondary->GetClassName();
}

bool CqvToolController::LockTarget(const std::string& className) {
    CqvTool* tool = FindTool(className);
    if (!tool)
        return false;
    m_target = tool;
    m_state = kLocked;
    return true;
}

bool CqvToolController::UnlockTarget() {
    if (m_state != kLocked)
        return false;
    m_state = kIdle;
    RestoreTarget();
    return true;
}

bool CqvToolController::LockTargetOnce(const std::string& className) {
    CqvTool* tool = FindTool(className);
    if (!tool)
        return false;
    m_target = tool;
    m_state = kLockedOnce;
    return true;
}

bool CqvToolController::UnlockTargetOnce() {
    if (m_state != kLockedOnce)
        return false;
    m_state = kIdle;
    RestoreTarget();
    return true;
}

bool CqvToolController::IsTarget(const std::string& className) const {
    return m_target && className == m_target->GetClassName();
}

bool CqvToolController::SetTargetByClass(const std::string& className) {
    CqvTool* tool = FindTool(className);
    if (!tool)
        return false;
    m_target = tool;
    return true;
}

void CqvToolController::RestoreTarget() {
    if (m_state == kLocked)
        return;
    m_state = kIdle;
    if (m_activeTool) {
        m_target = m_activeTool;
    } else {
        m_target = m_defaultTool;
        m_currentPane = nullptr;
    }
}

CqvTool* CqvToolController::GetToolForHelp() const {
    if (m_pickedManipulator)
        return m_pickedManipulator;
    if (m_activeTool)
        return m_activeTool;
    return m_target;
}

bool CqvToolController::AcceptsEvent(const CqvToolEvent& event) {
    for (auto& entry : m_tools)
        if (entry.second->AcceptsEvent(event))
            return true;
    return m_defaultTool && m_defaultTool->AcceptsEvent(event);
}

std::int32_t CqvToolController::GetCursor(const CqvToolEvent& event) {
    if (m_cursorPreview && (event.GetFlags() & CqvToolEvent::kButtons) == 0 &&
        (!m_target || m_target == m_defaultTool)) {
        CqvToolEvent probe(event);
        probe.SetFlags(event.GetFlags() | CqvToolEvent::kLeft);
        PrepareButtonDown(probe);
        const std::int32_t cursor = m_target ? m_target->GetCursor(probe) : -1;
        RestoreTarget();
        if (cursor >= 0)
            return cursor;
    }
    return m_target ? m_target->GetCursor(event) : -1;
}

std::int32_t CqvToolController::GetContextMenu(const CqvToolEvent& event) {
    return m_target ? m_target->GetContextMenu(event) : -1;
}

void CqvToolController::PrepareButtonDown(const CqvToolEvent& event) {
    if (InInteraction() && m_target != m_defaultTool && m_target != m_activeTool)
        return;
    if (!PickSecondaryTool(event))
        PickManipulator(event);
    m_currentPane = event.GetPane();
    if (IsLockedState())
        return;
    if (m_pickedManipulator)
        m_target = m_pickedManipulator;
    else if (m_activeTool && (!m_defaultTool || m_activeTool->AcceptsEvent(event)))
        m_target = m_activeTool;
    else if (m_pickedSecondary)
        m_target = m_pickedSecondary;
    else if (m_defaultTool && m_defaultTool->AcceptsEvent(event))
        m_target = m_defaultTool;
    else if (m_activeTool)
        m_target = m_activeTool;
    else {
        m_target = nullptr;
        m_currentPane = nullptr;
        m_state = kIdle;
    }
}

void CqvToolController::OnButtonDown(const CqvToolEvent& event) {
    // A press that reached no tool leaves the controller idle.
    if (!m_target)
        return;
    if (m_state < kButtonDown || m_state > kLockedOnce)
        m_state = kButtonDown;
    m_target->OnButtonDown(event);
}

void CqvToolController::OnAutoRepeat(const CqvToolEvent& event) {
    if (m_target)
        m_target->OnAutoRepeat(event);
}

void CqvToolController::OnButtonUp(const CqvToolEvent& event) {
    if (m_target)
        m_target->OnButtonUp(event);
    RestoreTarget();
}

void CqvToolController::OnDoubleClick(const CqvToolEvent& event) {
    if (m_target) {
        if (!IsLockedState())
            m_state = kDoubleClick;
        m_target->OnDoubleClick(event);
    }
    RestoreTarget();
}

void CqvToolController::OnMouseMove(const CqvToolEvent& event) {
    if (m_target)
        m_target->OnMouseMove(event);
}

void CqvToolController::OnMouseDrag(const CqvToolEvent& event) {
    if (IsLockedState() && (event.GetFlags() & CqvToolEvent::kLeft) == 0)
        return;
    if (m_target)
        m_target->OnMouseDrag(event);
    if (CqvDragManager::GetInstance().IsDragging())
        RestoreTarget();
}

void CqvToolController::OnMouseWheel(const CqvToolEvent& event) {
    PrepareButtonDown(event);
    if (!IsLockedState())
        m_state = kWheel;
    if (m_target)
        m_target->OnMouseWheel(event);
    RestoreTarget();
}

void CqvToolController::OnKeyDown(const CqvToolEvent& event) {
    if (m_state >= kButtonDown && m_state <= kWheel && m_target != m_defaultTool)
        return;
    if (m_state == kKeyDown && m_target != m_defaultTool && m_target != m_activeTool)
        return;
    m_heldKey = event.GetKeyCode();
    if (m_keepsManipulatorOverKeys)
        m_savedManipulator = m_pickedManipulator;
    PrepareButtonDown(event);
    if (!m_target)
        return;
    if (m_state < kButtonDown || m_state > kLockedOnce)
        m_state = kKeyDown;
    m_target->OnKeyDown(event);
}

void CqvToolController::OnKeyRepeat(const CqvToolEvent& event) {
    if (m_target && event.GetKeyCode() == m_heldKey)
        m_target->OnKeyRepeat(event);
}

void CqvToolController::OnKeyUp(const CqvToolEvent& event) {
    if (event.GetKeyCode() != m_heldKey)
        return;
    if (m_target)
        m_target->OnKeyUp(event);
    if ((event.GetFlags() & CqvToolEvent::kButtons) == 0)
        RestoreTarget();
    m_heldKey = 0;
    if (m_keepsManipulatorOverKeys)
        m_pickedManipulator = m_savedManipulator;
}

bool CqvToolController::OnAppActivate(CqvPane* pane) {
    OnPaneEnter(pane);
    return m_target ? m_target->OnAppActivate(pane) : false;
}

void CqvToolController::OnAppDeactivate(CqvPane* pane) {
    OnPaneLeave(pane);
    if (m_target)
        m_target->OnAppDeactivate(pane);
    RestoreTarget();
}

CqvView* CqvToolController::PaneUnderCursor(CqvPane* pane) const {
    if (!pane)
        return nullptr;
    CqvPoint cursor;
    pane->GetCursorPos(cursor);
    return dynamic_cast<CqvView*>(pane->PaneFromScreenPoint(cursor));
}

bool CqvToolController::DrawsIn(const CqvTool* tool, CqvPane* pane) const {
    if (tool->GetDrawsInAllPanes())
        return true;
    if (tool->GetDrawsInPaneUnderCursor())
        return pane && static_cast<CqvPane*>(PaneUnderCursor(pane)) == pane;
    return pane == m_currentPane;
}

CqvTool* CqvToolController::GetToolDrawnInPane(CqvPane* pane) {
    return m_target && DrawsIn(m_target, pane) ? m_target : nullptr;
}

CqvTool* CqvToolController::GetActiveToolDrawnInPane(CqvPane* pane) {
    if (!m_activeTool || !m_activeTool->GetDrawsWhenInactive() || m_activeTool == GetToolDrawnInPane(pane))
        return nullptr;
    return DrawsIn(m_activeTool, pane) ? m_activeTool : nullptr;
}

bool CqvToolController::GetAutoRepeat() const {
    return m_target ? m_target->GetAutoRepeat() : CqvTool::GetAutoRepeat();
}

std::int32_t CqvToolController::GetRepeatDelay() const {
    return m_target ? m_target->GetRepeatDelay() : CqvTool::GetRepeatDelay();
}

std::int32_t CqvToolController::GetRepeatPeriod() const {
    return m_target ? m_target->GetRepeatPeriod() : CqvTool::GetRepeatPeriod();
}

bool CqvToolController::GetCapturesMouse() const {
    return m_target ? m_target->GetCapturesMouse() : false;
}

void CqvToolController::Reset() {
    for (auto& entry : m_tools)
        entry.second->Reset();
    for (auto& entry : m_secondary)
        entry.second->Reset();
    for (auto& entry : m_manipulators)
        entry.second->Reset();
    if (m_defaultTool)
        m_defaultTool->Reset();
}

CqvTool* CqvToolController::PickManipulator(const CqvToolEvent& event) {
    m_pickedManipulator = nullptr;
    for (auto& entry : m_manipulators) {
        if (entry.second->AcceptsEvent(event)) {
            m_pickedManipulator = entry.second;
            break;
        }
    }
    return m_pickedManipulator;
}

CqvTool* CqvToolController::PickSecondaryTool(const CqvToolEvent& event) {
    m_pickedSecondary = nullptr;
    for (auto& entry : m_secondary) {
        if (entry.second->AcceptsEvent(event)) {
            m_pickedSecondary = entry.second;
            break;
        }
    }
    return m_pickedSecondary;
}

bool CqvToolController::IsSecondaryChoiceUnique(const CqvToolEvent& event) {
    int accepting = 0;
    for (auto& entry : m_secondary)
        if (entry.second->AcceptsEvent(event))
            ++accepting;
    return accepting <= 1;
}

void CqvToolController::DisposeTool(CqvTool* tool) {
    delete tool;
}
