// Base of every interactive behaviour: a tool receives input as events, says
// through its bindings which events it wants, and carries a few options (mouse
// capture, auto-repeat and how its feedback is drawn) with two auto-repeat
// times. Every owner-drawn widget is its own tool; a tool controller is a tool
// that forwards to others.
#pragma once

#include "toolkit/core/CqvEventDescription.h"

#include "platform/win/CpfDrawnTool.h"

#include <cstdint>
#include <map>

class Cqv2DDraw;
class CqvDataServer;
class CqvPane;
class CqvToolController;
class CqvToolEvent;
class CqvView;

class CqvTool : public CpfDrawnTool {
public:
    // Option bits.
    static constexpr std::uint32_t kCapturesMouse = 0x01;
    static constexpr std::uint32_t kAutoRepeat = 0x02;
    static constexpr std::uint32_t kDrawsInAllPanes = 0x04;
    static constexpr std::uint32_t kDrawsWithContent = 0x08;
    static constexpr std::uint32_t kDrawsWhenInactive = 0x10;
    static constexpr std::uint32_t kDrawsInPaneUnderCursor = 0x20;

    CqvTool() = default;
    CqvTool(const CqvTool&) = delete;
    CqvTool& operator=(const CqvTool&) = delete;
    ~CqvTool() override;

    // The explicit class name under which controllers register the tool; each
    // tool class answers its own.
    virtual const char* GetClassName() const;

    virtual bool AcceptsEvent(const CqvToolEvent& event);
    // -1: no cursor of its own.
    virtual std::int32_t GetCursor(const CqvToolEvent& event);
    // -1: no menu.
    virtual std::int32_t GetContextMenu(const CqvToolEvent& event);
    // Runs right before OnButtonDown and OnDoubleClick.
    virtual void PrepareButtonDown(const CqvToolEvent& event);
    virtual void OnButtonDown(const CqvToolEvent& event);
    virtual void OnAutoRepeat(const CqvToolEvent& event);
    virtual void OnButtonUp(const CqvToolEvent& event);
    virtual void OnDoubleClick(const CqvToolEvent& event);
    virtual void OnMouseMove(const CqvToolEvent& event);
    virtual void OnMouseDrag(const CqvToolEvent& event);
    virtual void OnMouseWheel(const CqvToolEvent& event);
    virtual void OnKeyDown(const CqvToolEvent& event);
    virtual void OnKeyRepeat(const CqvToolEvent& event);
    virtual void OnKeyUp(const CqvToolEvent& event);
    virtual void OnChar(const CqvToolEvent& event);
    virtual void OnCharRepeat(const CqvToolEvent& event);
    virtual void Activate();
    virtual void Deactivate();
    virtual bool CanDeactivate();
    virtual bool OnAppActivate(CqvPane* pane);
    virtual void OnAppDeactivate(CqvPane* pane);
    virtual bool OnPaneEnter(CqvPane* pane);
    virtual void OnPaneLeave(CqvPane* pane);
    virtual void Paint(Cqv2DDraw* draw);
    void DrawInView(CqvView* view) override;
    // The view draws its scene before its tools only when every tool wants it.
    bool WantsSceneRedraw() const override { return (m_options & kDrawsWithContent) != 0; }
    virtual bool GetDrawsInAllPanes() const;
    virtual void SetDrawsInAllPanes(bool on);
    virtual bool GetDrawsWithContent() const;
    virtual void SetDrawsWithContent(bool on);
    virtual bool GetDrawsWhenInactive() const;
    virtual void SetDrawsWhenInactive(bool on);
    virtual bool GetDrawsInPaneUnderCursor() const;
    virtual void SetDrawsInPaneUnderCursor(bool on);
    virtual CqvTool* GetToolDrawnInPane(CqvPane* pane);
    virtual CqvTool* GetActiveToolDrawnInPane(CqvPane* pane);
    virtual bool GetAutoRepeat() const;
    virtual void SetAutoRepeat(bool on);
    virtual std::int32_t GetRepeatDelay() const;
    virtual void SetRepeatDelay(std::int32_t ms);
    virtual std::int32_t GetRepeatPeriod() const;
    virtual void SetRepeatPeriod(std::int32_t ms);
    virtual bool GetCapturesMouse() const;
    virtual void SetCapturesMouse(bool on);
    virtual std::int32_t GetHelpMessageId() const;
    virtual void Reset();
    virtual void OnRawKeyDown(const CqvToolEvent& event);
    virtual void OnRawKeyRepeat(const CqvToolEvent& event);
    virtual void OnRawKeyUp(const CqvToolEvent& event);

    void AddBinding(std::int32_t actionCode, const CqvEventDescription& description);
    CqvToolController* GetController() const { return m_controller; }
    void SetController(CqvToolController* controller) { m_controller = controller; }
    // The data server held by the tool's controller; null without one.
    CqvDataServer* GetDataServer() const;
    // Action code of the binding that the last AcceptsEvent matched, -1 when none.
    std::int32_t GetMatchedAction() const { return m_matchedAction; }
    std::uint32_t GetOptions() const { return m_options; }

protected:
    void SetOption(std::uint32_t bit, bool on) { m_options = on ? (m_options | bit) : (m_options & ~bit); }
    bool GetOption(std::uint32_t bit) const { return (m_options & bit) != 0; }

private:
    std::int32_t m_repeatDelay = 200;
    std::int32_t m_repeatPeriod = 50;
    std::uint32_t m_options = kCapturesMouse | kDrawsWithContent;
    CqvToolController* m_controller = nullptr;
    // Ascending action code; equal codes in insertion order.
    std::multimap<std::int32_t, CqvEventDescription> m_bindings;
    std::int32_t m_matchedAction = -1;
};
