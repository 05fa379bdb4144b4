#include "toolkit/core/CqvTool.h"

#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvToolEvent.h"

CqvTool::~CqvTool() = default;

const char* CqvTool::GetClassName() const {
    return "CqvTool";
}

bool CqvTool::AcceptsEvent(const CqvToolEvent& event) {
    m_matchedAction = -1;
    for (const auto& [code, description] : m_bindings) {
        if (description.Matches(event)) {
            m_matchedAction = code;
            return true;
        }
    }
    return false;
}

std::int32_t CqvTool::GetCursor(const CqvToolEvent&) {
    return -1;
}
std::int32_t CqvTool::GetContextMenu(const CqvToolEvent&) {
    return -1;
}
void CqvTool::PrepareButtonDown(const CqvToolEvent&) {}
void CqvTool::OnButtonDown(const CqvToolEvent&) {}
void CqvTool::OnAutoRepeat(const CqvToolEvent&) {}
void CqvTool::OnButtonUp(const CqvToolEvent&) {}
void CqvTool::OnDoubleClick(const CqvToolEvent&) {}
void CqvTool::OnMouseMove(const CqvToolEvent&) {}
void CqvTool::OnMouseDrag(const CqvToolEvent&) {}
void CqvTool::OnMouseWheel(const CqvToolEvent&) {}
void CqvTool::OnKeyDown(const CqvToolEvent&) {}
void CqvTool::OnKeyRepeat(const CqvToolEvent&) {}
void CqvTool::OnKeyUp(const CqvToolEvent&) {}
void CqvTool::OnChar(const CqvToolEvent&) {}
void CqvTool::OnCharRepeat(const CqvToolEvent&) {}
void CqvTool::Activate() {}
void CqvTool::Deactivate() {}
bool CqvTool::CanDeactivate() {
    return true;
}
bool CqvTool::OnAppActivate(CqvPane* pane) {
    return OnPaneEnter(pane);
}
void CqvTool::OnAppDeactivate(CqvPane* pane) {
    OnPaneLeave(pane);
}
bool CqvTool::OnPaneEnter(CqvPane*) {
    return false;
}
void CqvTool::OnPaneLeave(CqvPane*) {}
void CqvTool::Paint(Cqv2DDraw*) {}
void CqvTool::DrawInView(CqvView*) {}
bool CqvTool::GetDrawsInAllPanes() const {
    return GetOption(kDrawsInAllPanes);
}
void CqvTool::SetDrawsInAllPanes(bool on) {
    SetOption(kDrawsInAllPanes, on);
}
bool CqvTool::GetDrawsWithContent() const {
    return GetOption(kDrawsWithContent);
}
void CqvTool::SetDrawsWithContent(bool on) {
    SetOption(kDrawsWithContent, on);
}
bool CqvTool::GetDrawsWhenInactive() const {
    return GetOption(kDrawsWhenInactive);
}
void CqvTool::SetDrawsWhenInactive(bool on) {
    SetOption(kDrawsWhenInactive, on);
}
bool CqvTool::GetDrawsInPaneUnderCursor() const {
    return GetOption(kDrawsInPaneUnderCursor);
}
void CqvTool::SetDrawsInPaneUnderCursor(bool on) {
    SetOption(kDrawsInPaneUnderCursor, on);
}
CqvTool* CqvTool::GetToolDrawnInPane(CqvPane*) {
    return nullptr;
}
CqvTool* CqvTool::GetActiveToolDrawnInPane(CqvPane*) {
    return nullptr;
}
bool CqvTool::GetAutoRepeat() const {
    return GetOption(kAutoRepeat);
}
void CqvTool::SetAutoRepeat(bool on) {
    SetOption(kAutoRepeat, on);
}
std::int32_t CqvTool::GetRepeatDelay() const {
    return m_repeatDelay;
}
void CqvTool::SetRepeatDelay(std::int32_t ms) {
    m_repeatDelay = ms;
}
std::int32_t CqvTool::GetRepeatPeriod() const {
    return m_repeatPeriod;
}
void CqvTool::SetRepeatPeriod(std::int32_t ms) {
    m_repeatPeriod = ms;
}
bool CqvTool::GetCapturesMouse() const {
    return GetOption(kCapturesMouse);
}
void CqvTool::SetCapturesMouse(bool on) {
    SetOption(kCapturesMouse, on);
}
std::int32_t CqvTool::GetHelpMessageId() const {
    return -1;
}
void CqvTool::Reset() {
    Deactivate();
}
void CqvTool::OnRawKeyDown(const CqvToolEvent& event) {
    OnKeyDown(event);
}
void CqvTool::OnRawKeyRepeat(const CqvToolEvent& event) {
    OnKeyRepeat(event);
}
void CqvTool::OnRawKeyUp(const CqvToolEvent& event) {
    OnKeyUp(event);
}

void CqvTool::AddBinding(std::int32_t actionCode, const CqvEventDescription& description) {
    m_bindings.emplace(actionCode, description);
}

CqvDataServer* CqvTool::GetDataServer() const {
    return m_controller ? m_controller->GetDataServer() : nullptr;
}
