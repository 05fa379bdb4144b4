/*
 * Routes change notices from the data server to the widgets filed under an id or a group, and
 * values from widgets back to it. Each exchange runs through a stack of requests: push, fill, ask
 * or send, let the widgets read the top, pop. Because it is a stack, a refresh may start another
 * request inside a running one. Widgets are held by plain pointer and not owned, so they must be
 * unregistered before they die. Lock and hold counters per group keep commands from being reset or
 * applied.
 */
#include "toolkit/core/CqvWidgetServer.h"

#include "toolkit/core/CqvWidget.h"

#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvItemData.h"
#include "kernel/data/CqvStringData.h"

#include <vector>

namespace {
const CqvWidgetServer::WidgetSet kNoWidgets;
}

// Ordering by serial and not by address makes refreshes run in creation order. Set lookups read
// the serial as well, so a pointer passed to them must be a living widget.
bool CqvWidgetServer::WidgetOrder::operator()(const CqvWidget* a, const CqvWidget* b) const {
    return a->GetSerial() < b->GetSerial();
}

CqvWidgetServer::~CqvWidgetServer() {
    SetDataServer(nullptr);
    // A copy, since UnregisterWidget erases from m_registered during the loop.
    const std::vector<CqvWidget*> widgets(m_registered.begin(), m_registered.end());
    for (CqvWidget* widget : widgets)
        UnregisterWidget(widget);
}

void CqvWidgetServer::SetDataServer(CqvDataServer* server) {
    // The back link is cleared only while it still points here; another widget server may have
    // taken the data server over.
    if (m_dataServer && m_dataServer != server && m_dataServer->GetWidgetServer() == this)
        m_dataServer->SetWidgetServer(nullptr);
    m_dataServer = server;
    if (server)
        server->SetWidgetServer(this);
}

// One notice can carry both kinds: the command-state bit leads to RefreshCommands, any other bit
// to RefreshValues, and commands go first.
void CqvWidgetServer::OnDataChanged(std::int32_t id, std::uint32_t mask) {
    if (mask & CqvDataControl::kAspectCommandState)
        RefreshCommands(id);
    if (mask & ~CqvDataControl::kAspectCommandState)
        RefreshValues(id, mask);
}

void CqvWidgetServer::OnCommandChanged(std::int32_t id, std::uint32_t mask) {
    // The id is used as a group id here; a locked group keeps its command as it is.
    if (m_dataServer && !IsGroupLocked(id))
        m_dataServer->ResetCommand(id);
    const auto group = m_groups.find(id);
    if (group != m_groups.end()) {
        // Copied because a refresh may register or unregister widgets and so change the group's
        // set; the count test skips those that have left.
        const WidgetSet widgets = group->second.widgets;
        for (CqvWidget* widget : widgets)
            if (m_registered.count(widget))
                RefreshWidget(widget, mask);
    }
    RefreshValues(id, mask);
}

void CqvWidgetServer::RegisterWidget(CqvWidget* widget, std::int32_t parameter, std::int32_t dataId,
                                     std::int32_t group, std::int32_t commandId, std::int32_t itemIndex) {
    if (!widget)
        return;
    // A widget has one server at a time. Registering again with the same server passes here too,
    // which removes it from its old ids and group.
    if (CqvWidgetServer* former = widget->GetWidgetServer())
        former->UnregisterWidget(widget);
    m_registered.insert(widget);
    if (dataId >= 0)
        m_byId[dataId].insert(widget);
    if (group != -1)
        m_groups[group].widgets.insert(widget);
    if (commandId != -1)
        m_byId[commandId].insert(widget);
    // Comes last, so that the widget is already filed under its ids when its OnRegistered runs.
    widget->Register(this, parameter, dataId, group, commandId, itemIndex);
}

// The widget is in m_registered only, under no id or group; AddWidgetToId can file it under ids
// afterwards.
void CqvWidgetServer::RegisterWidgetUnbound(CqvWidget* widget) {
    RegisterWidget(widget, -1, -1, -1, -1, -1);
}

void CqvWidgetServer::AddWidgetToId(CqvWidget* widget, std::int32_t dataId) {
    if (widget)
        m_byId[dataId].insert(widget);
}

void CqvWidgetServer::UnregisterWidget(CqvWidget* widget) {
    if (!widget)
        return;
    bool found = m_registered.erase(widget) > 0;
    // Every id, not only the widget's own: multi-data handlers file it under more.
    for (auto it = m_byId.begin(); it != m_byId.end();) {
        // The erase stands left of the || because the right side is skipped once found is true,
        // and the widget would stay filed under the later ids.
        found = it->second.erase(widget) > 0 || found;
        it = it->second.empty() ? m_byId.erase(it) : std::next(it);
    }
    // Unlike empty ids, empty groups are kept, as the entry also holds the enabled flag.
    for (auto& entry : m_groups)
        found = entry.second.widgets.erase(widget) > 0 || found;
    if (found && widget->GetWidgetServer() == this)
        widget->Unregister();
}

void CqvWidgetServer::RemoveWidgetFromId(CqvWidget* widget, std::int32_t dataId) {
    const auto found = m_byId.find(dataId);
    if (found == m_byId.end())
        return;
    found->second.erase(widget);
    if (found->second.empty())
        m_byId.erase(found);
}

void CqvWidgetServer::PushControl() {
    m_requests.emplace_back();
}

void CqvWidgetServer::PopControl() {
    if (!m_requests.empty())
        m_requests.pop_back();
}

// The pointer leads into the stack, so it must not be used after the matching PopControl.
CqvDataControl* CqvWidgetServer::GetTopControl() {
    return m_requests.empty() ? nullptr : &m_requests.back();
}

void CqvWidgetServer::SendTopControl() {
    // Set even without a data server. One flag serves all groups; CommitGroup and RefreshGroup
    // clear it.
    m_requestPending = true;
    if (m_dataServer && !m_requests.empty())
        m_dataServer->SetValue(m_requests.back());
}

bool CqvWidgetServer::IsServingCommand() const {
    return !m_requests.empty() &&
           (m_requests.back().GetAspectMask() & CqvDataControl::kAspectCommandState) != 0;
}

// Needs a request on the stack. Without a data server the request is marked unserved, which makes
// CqvWidget::Refresh disable the widget.
void CqvWidgetServer::AskTop() {
    CqvDataControl& top = m_requests.back();
    if (m_dataServer)
        m_dataServer->GetValue(top);
    else
        top.SetUnserved(true);
}

// A widget without a data id is skipped altogether, even when it has a command id and the mask
// asks for the command state.
void CqvWidgetServer::RefreshWidget(CqvWidget* widget, std::uint32_t mask) {
    if (!widget || widget->GetDataId() < 0)
        return;
    PushControl();
    if ((mask & CqvDataControl::kAspectCommandState) && widget->FillCommandControl()) {
        AskTop();
        // Runs between the two questions, while the top still holds the command's answer;
        // FillControl then reuses the same request for the value.
        widget->RunFirstRefresh();
    }
    widget->FillControl();
    m_requests.back().SetAspectMask(mask);
    AskTop();
    widget->Refresh(mask);
    PopControl();
}

// Asks once per item, not once per widget. If three widgets show items 0, 0 and 1 of the id and
// the answers keep the asked index, round one asks for 0 and serves two of them, and round two
// asks for 1 and serves the last.
void CqvWidgetServer::RefreshValues(std::int32_t dataId, std::uint32_t mask) {
    const auto found = m_byId.find(dataId);
    if (found == m_byId.end())
        return;
    std::vector<CqvWidget*> work(found->second.begin(), found->second.end());
    // Widgets filed under the id only through their command id.
    std::erase_if(work,
                  [dataId](CqvWidget* w) { return w->GetCommandId() == dataId && w->GetDataId() != dataId; });
    while (!work.empty()) {
        CqvWidget* first = work.front();
        PushControl();
        m_requests.back().Init(dataId, first->GetItemIndex(dataId), -1, first->GetContext());
        m_requests.back().SetAspectMask(mask);
        AskTop();
        // Read after asking, because the index in the answer, not the one asked for, decides which
        // widgets take it.
        const std::int32_t index = m_requests.back().GetIndex();
        std::vector<CqvWidget*> remaining;
        for (CqvWidget* widget : work) {
            // A refresh may unregister widgets of the work set.
            if (!m_registered.count(widget))
                continue;
            // The widget that was asked for leaves in any case, even if the answer names another
            // item. Each round thus shortens the work list, and the loop ends.
            bool leaves = widget == first;
            if (widget->IsItemIndex(dataId, index) || widget->AlwaysRefresh()) {
                widget->Refresh(mask);
                // A widget that needs further answers stays for the next round.
                leaves = leaves || widget->IsAnswered(dataId, index);
            }
            if (!leaves)
                remaining.push_back(widget);
        }
        PopControl();
        work.swap(remaining);
    }
}

// Works in rounds like RefreshValues, but matches on command id and index together. Each round
// asks for the first widget's own command id, which differs from dataId when the widget is filed
// here by its data id.
void CqvWidgetServer::RefreshCommands(std::int32_t dataId) {
    const auto found = m_byId.find(dataId);
    if (found == m_byId.end())
        return;
    std::vector<CqvWidget*> work(found->second.begin(), found->second.end());
    std::erase_if(work, [](CqvWidget* w) { return w->GetCommandId() == -1; });
    while (!work.empty()) {
        CqvWidget* first = work.front();
        PushControl();
        first->FillCommandControl();
        AskTop();
        const std::int32_t answeredId = m_requests.back().GetId();
        const std::int32_t answeredIndex = m_requests.back().GetIndex();
        std::vector<CqvWidget*> remaining;
        for (CqvWidget* widget : work) {
            if (!m_registered.count(widget))
                continue;
            if (widget == first ||
                (widget->GetCommandId() == answeredId && widget->GetItemIndex(answeredId) == answeredIndex)) {
                widget->RunFirstRefresh();
                // Pushes and pops a request of its own, so the command's answer is back on top for
                // the next widget's RunFirstRefresh.
                RefreshWidget(widget, CqvDataControl::kAspectValue);
            } else {
                remaining.push_back(widget);
            }
        }
        PopControl();
        work.swap(remaining);
    }
}

void CqvWidgetServer::RefreshGroup(std::int32_t group, std::uint32_t mask) {
    // Values sent earlier no longer count as pending, so leaving a widget afterwards does not
    // commit its group until something is sent again.
    m_requestPending = false;
    if (m_dataServer && !IsGroupLocked(group))
        m_dataServer->ResetCommand(group);
    const auto found = m_groups.find(group);
    if (found == m_groups.end())
        return;
    const WidgetSet widgets = found->second.widgets;
    for (CqvWidget* widget : widgets)
        if (m_registered.count(widget))
            RefreshWidget(widget, mask);
}

void CqvWidgetServer::SetGroupEnabled(std::int32_t group, bool enabled) {
    // Creates the group if it is new; IsGroupEnabled reports an unknown group as disabled.
    m_groups[group].enabled = enabled ? 1 : 0;
}

bool CqvWidgetServer::IsGroupEnabled(std::int32_t group) const {
    const auto found = m_groups.find(group);
    return found != m_groups.end() && found->second.enabled != 0;
}

// Locks are counted: after two calls, one UnlockGroup leaves the count at 1 and the group still
// locked. Surplus unlocks stop at 0. While locked, the group's command is not reset.
void CqvWidgetServer::LockGroup(std::int32_t group) {
    ++m_counters[group].lock;
}

void CqvWidgetServer::UnlockGroup(std::int32_t group) {
    Counters& counters = m_counters[group];
    if (counters.lock > 0)
        --counters.lock;
}

// Counted like the lock but independent of it: a hold stops CommitGroup from applying the command
// and does not affect resets.
void CqvWidgetServer::HoldGroup(std::int32_t group) {
    ++m_counters[group].hold;
}

void CqvWidgetServer::ReleaseGroup(std::int32_t group) {
    Counters& counters = m_counters[group];
    if (counters.hold > 0)
        --counters.hold;
}

bool CqvWidgetServer::IsGroupLocked(std::int32_t group) const {
    const auto found = m_counters.find(group);
    return found != m_counters.end() && found->second.lock > 0;
}

bool CqvWidgetServer::IsGroupHeld(std::int32_t group) const {
    const auto found = m_counters.find(group);
    return found != m_counters.end() && found->second.hold > 0;
}

bool CqvWidgetServer::ApproveGroup(std::int32_t group) {
    return m_dataServer ? m_dataServer->CanApplyCommand(group) : true;
}

bool CqvWidgetServer::CommitGroup(std::int32_t group) {
    // Cleared before the tests, so a held or unknown group also ends the pending state.
    m_requestPending = false;
    if (!m_dataServer)
        return false;
    // A held group reports success although nothing is applied; false is left for a missing data
    // server or an id that is no command.
    if (IsGroupHeld(group))
        return true;
    if (!m_dataServer->HasCommandId(group))
        return false;
    m_dataServer->ApplyCommand(group);
    return true;
}

void CqvWidgetServer::SendValue(std::int32_t dataId, std::int32_t parameter) {
    if (m_dataServer)
        m_dataServer->SendValue(dataId, parameter);
}

bool CqvWidgetServer::AskEnabled(std::int32_t dataId, std::int32_t parameter) {
    return m_dataServer ? m_dataServer->AskEnabled(dataId, parameter) : false;
}

CqvDataControl CqvWidgetServer::AskValue(std::int32_t dataId, std::int32_t parameter) {
    if (m_dataServer)
        return m_dataServer->AskValue(dataId, parameter);
    // The caller gets the ids it asked with and an unserved mark, so it can tell this from a real
    // answer.
    CqvDataControl answer;
    answer.Init(dataId, -1, parameter, -1);
    answer.SetUnserved(true);
    return answer;
}

// An unknown id yields the shared empty set, so the reference is valid either way. A found set is
// destroyed when its last widget leaves the id, so copy it before changing registrations.
const CqvWidgetServer::WidgetSet& CqvWidgetServer::GetWidgets(std::int32_t dataId) const {
    const auto found = m_byId.find(dataId);
    return found == m_byId.end() ? kNoWidgets : found->second;
}

const CqvWidgetServer::WidgetSet& CqvWidgetServer::GetGroupWidgets(std::int32_t group) const {
    const auto found = m_groups.find(group);
    return found == m_groups.end() ? kNoWidgets : found->second.widgets;
}

bool CqvWidgetServer::IsRegistered(const CqvWidget* widget) const {
    return m_registered.count(const_cast<CqvWidget*>(widget)) > 0;
}

// Carries over only the fields that were answered, so that a default value in the source does not
// pass for an answer in the target.
void CqvWidgetServer::CopyDataControl(const CqvDataControl& from, CqvDataControl& to) {
    using C = CqvDataControl;
    const std::uint32_t answered = from.GetAnswerFlags();
    const auto has = [answered](std::uint32_t bit) { return (answered & bit) != 0; };
    // A source without an index passes -1, and its GetIndex is not read.
    to.Init(from.GetId(), from.HasIndex() ? from.GetIndex() : -1, from.GetParam(), from.GetContext());
    to.SetAspectMask(from.GetAspectMask());
    if (from.HasIndexList()) {
        to.ClearIndexList();
        for (std::int32_t index : from.GetIndexList())
            to.AddListIndex(index);
    }
    if (has(C::kEnabledAnswered))
        to.SetEnabled(from.IsEnabled());
    if (has(C::kVisibleAnswered))
        to.SetVisible(from.IsVisible());
    if (has(C::kReadOnlyAnswered))
        to.SetReadOnly(from.IsReadOnly());
    if (has(C::kAuxFlag1Answered))
        to.SetAuxFlag1(from.GetAuxFlag1());
    if (has(C::kAuxFlag2Answered))
        to.SetAuxFlag2(from.GetAuxFlag2());
    if (has(C::kStringAnswered))
        to.SetString(from.GetString());
    if (has(C::kDoubleAnswered))
        to.SetDouble(from.GetDouble());
    if (has(C::kColorAnswered))
        to.SetColor(from.GetColor()[0], from.GetColor()[1], from.GetColor()[2]);
    if (has(C::kBoolAnswered))
        to.SetBool(from.GetBool());
    if (has(C::kIntAnswered))
        to.SetInt(from.GetInt());
    if (has(C::kCheckStateAnswered))
        to.SetCheckState(from.GetCheckState());
    if (has(C::kChoiceAnswered))
        to.SetChoice(from.GetChoice());
    if (has(C::kPointerAnswered))
        to.SetPointer(from.GetPointer()); // the whole slot, pointer-wide
    if (has(C::kIntMinAnswered))
        to.SetIntMin(from.GetIntMin());
    if (has(C::kIntMaxAnswered))
        to.SetIntMax(from.GetIntMax());
    if (has(C::kIntRangeAnswered))
        to.SetIntRange(from.GetIntMin(), from.GetIntMax());
    if (has(C::kDoubleMinAnswered))
        to.SetDoubleMin(from.GetDoubleMin());
    if (has(C::kDoubleMaxAnswered))
        to.SetDoubleMax(from.GetDoubleMax());
    if (has(C::kDoubleRangeAnswered))
        to.SetDoubleRange(from.GetDoubleMin(), from.GetDoubleMax());
    // Items are cloned, so the two controls share no item objects. Entries that are neither of the
    // two types are left out of the copy.
    if (has(C::kItemsAnswered)) {
        to.ClearItems();
        for (auto it = from.ItemsBegin(); it != from.ItemsEnd(); ++it) {
            if (const auto* item = dynamic_cast<const CqvItemData*>(it->second.get()))
                to.SetItem(it->first, new CqvItemData(*item));
            else if (const auto* text = dynamic_cast<const CqvStringData*>(it->second.get()))
                to.SetItem(it->first, new CqvStringData(*text));
        }
    }
    to.SetUnserved(from.IsUnserved());
}
