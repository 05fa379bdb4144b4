// The dispatcher between the window layer and the program's tools: itself a
// tool, it picks a target for each interaction (a picked manipulator, the
// activated tool, a picked secondary tool or the default tool) and forwards the
// events to it. Tools are registered under their explicit class names; every
// walk over a registry goes in byte order of those names.
#pragma once

#include "toolkit/core/CqvTool.h"

#include <cstdint>
#include <map>
#include <string>

class CqvDataServer;
class CqvPane;
class CqvView;

class CqvToolController : public CqvTool {
public:
    // Interaction states.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kButtonDown = 2;
    static constexpr std::int32_t kDoubleClick = 3;
    static constexpr std::int32_t kWheel = 4;
    static constexpr std::int32_t kKeyDown = 5;
    static constexpr std::int32_t kLocked = 6;
    static constexpr std::int32_t kLockedOnce = 7;

    using Registry = std::map<std::string, CqvTool*>;

    CqvToolController() = default;
    ~CqvToolController() override;
    const char* GetClassName() const override;

    bool AddTool(CqvTool* tool);
    bool AddSecondaryTool(CqvTool* tool);
    bool AddManipulator(CqvTool* tool);
    bool RemoveTool(const std::string& className);
    bool RemoveSecondaryTool(const std::string& className);
    bool RemoveManipulator(const std::string& className);
    bool IsToolRegistered(const std::string& className) const;
    bool IsToolRegistered(const CqvTool* tool) const;
    bool IsSecondaryRegistered(const std::string& className) const;
    bool IsSecondaryRegistered(const CqvTool* tool) const;
    bool IsManipulatorRegistered(const std::string& className) const;
    bool IsManipulatorRegistered(const CqvTool* tool) const;
    void SetDefaultTool(CqvTool* tool);
    bool RemoveDefaultTool();
    bool IsDefaultTool(const std::string& className) const;
    CqvTool* GetDefaultTool() const { return m_defaultTool; }
    CqvTool* FindTool(const std::string& className) const;

    bool ActivateToolByClass(const std::string& className);
    bool DeactivateActiveTool();
    CqvTool* GetActiveTool() const { return m_activeTool; }
    bool IsActiveTool(const std::string& className) const;
    void TargetActiveTool();

    bool PickManipulatorByClass(const std::string& className);
    bool PickSecondaryByClass(const std::string& className);
    bool PickSecondaryByClass(const CqvTool* tool);
    void SetPickedManipulator(CqvTool* tool) { m_pickedManipulator = tool; }
    void ClearPickedManipulator() { m_pickedManipulator = nullptr; }
    void ClearPickedSecondary() { m_pickedSecondary = nullptr; }
    bool IsPickedManipulator(const std::string& className) const;
    bool IsPickedSecondary(const std::string& className) const;
    CqvTool* GetPickedManipulator() const { return m_pickedManipulator; }
    CqvTool* GetPickedSecondary() const { return m_pickedSecondary; }

    bool LockTarget(const std::string& className);
    bool UnlockTarget();
    bool LockTargetOnce(const std::string& className);
    bool UnlockTargetOnce();
    bool IsTarget(const std::string& className) const;
    bool SetTargetByClass(const std::string& className);
    CqvTool* GetTarget() const { return m_target; }
    void RestoreTarget();

    CqvTool* GetToolForHelp() const;
    void SetCursorPreview(bool on) { m_cursorPreview = on; }
    bool GetCursorPreview() const { return m_cursorPreview; }
    void SetDataServer(CqvDataServer* server) { m_dataServer = server; }
    CqvDataServer* GetDataServer() const { return m_dataServer; }

    std::int32_t GetState() const { return m_state; }
    std::int32_t GetHeldKey() const { return m_heldKey; }
    CqvPane* GetCurrentPane() const { return m_currentPane; }
    void SetOwnsSecondaryTools(bool owns) { m_ownsSecondary = owns; }
    void SetOwnsManipulators(bool owns) { m_ownsManipulators = owns; }
    void SetKeepsManipulatorOverKeys(bool keeps) { m_keepsManipulatorOverKeys = keeps; }
    const Registry& GetTools() const { return m_tools; }
    const Registry& GetSecondaryTools() const { return m_secondary; }
    const Registry& GetManipulators() const { return m_manipulators; }

    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    std::int32_t GetContextMenu(const CqvToolEvent& event) override;
    void PrepareButtonDown(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;
    bool OnAppActivate(CqvPane* pane) override;
    void OnAppDeactivate(CqvPane* pane) override;
    CqvTool* GetToolDrawnInPane(CqvPane* pane) override;
    CqvTool* GetActiveToolDrawnInPane(CqvPane* pane) override;
    bool GetAutoRepeat() const override;
    std::int32_t GetRepeatDelay() const override;
    std::int32_t GetRepeatPeriod() const override;
    bool GetCapturesMouse() const override;
    void Reset() override;

    virtual CqvTool* PickManipulator(const CqvToolEvent& event);
    virtual CqvTool* PickSecondaryTool(const CqvToolEvent& event);
    virtual bool IsSecondaryChoiceUnique(const CqvToolEvent& event);
    virtual void DisposeTool(CqvTool* tool);

private:
    static bool Add(Registry& registry, CqvTool* tool, CqvToolController* controller);
    static CqvTool* Lookup(const Registry& registry, const std::string& className);
    static bool Holds(const Registry& registry, const CqvTool* tool);
    bool InInteraction() const { return m_state >= kButtonDown && m_state <= kKeyDown; }
    bool IsLockedState() const { return m_state == kLocked || m_state == kLockedOnce; }
    // The view under the cursor, through the given pane; null without one.
    CqvView* PaneUnderCursor(CqvPane* pane) const;
    // Whether a tool with these drawing options is drawn in pane.
    bool DrawsIn(const CqvTool* tool, CqvPane* pane) const;

    CqvPane* m_currentPane = nullptr;
    std::int32_t m_heldKey = 0;
    std::int32_t m_state = kIdle;
    bool m_ownsSecondary = true;
    bool m_ownsManipulators = true;
    bool m_keepsManipulatorOverKeys = true;
    bool m_cursorPreview = false;
    Registry m_tools;
    Registry m_secondary;
    Registry m_manipulators;
    CqvTool* m_defaultTool = nullptr;
    CqvTool* m_activeTool = nullptr;
    CqvTool* m_pickedManipulator = nullptr;
    CqvTool* m_savedManipulator = nullptr;
    CqvTool* m_pickedSecondary = nullptr;
    CqvTool* m_target = nullptr;
    CqvDataServer* m_dataServer = nullptr;
};
