// The registry that turns a numeric data id into the part that serves it, and
// the road of change notices from the parts to the widget server. Value and
// action ids share one registry, command ids have their own. Requests for an
// id nobody registered are not errors: a get stays unserved, a set is ignored.
#pragma once

#include "kernel/data/CqvDataControl.h"

#include <cstdint>
#include <map>
#include <utility>

class CqvDataServerPart;
class CqvWidgetServer_Itf;

class CqvDataServer {
public:
    // Kinds of registered ids.
    static constexpr int kValueId = 0;
    static constexpr int kActionId = 1;
    static constexpr int kCommandId = 2;

    CqvDataServer() = default;
    CqvDataServer(const CqvDataServer&) = delete;
    CqvDataServer& operator=(const CqvDataServer&) = delete;
    // Unbinds from the widget server first.
    virtual ~CqvDataServer();

    // Notices are dropped while no widget server is bound; the mask passes unchanged.
    virtual void NotifyDataChanged(std::int32_t id, std::uint32_t mask);
    virtual void NotifyCommandChanged(std::int32_t id, std::uint32_t mask);
    virtual void NotifyActionChanged(std::int32_t id, std::uint32_t mask);
    // The last registration of an id wins, part and kind alike.
    virtual void RegisterValueId(std::int32_t id, CqvDataServerPart* part);
    virtual void RegisterActionId(std::int32_t id, CqvDataServerPart* part);
    virtual void SetValue(CqvDataControl& request);
    // An action id is answered disabled but served before its part is asked.
    // The flag is not used.
    virtual void GetValue(CqvDataControl& request, bool flag = false);
    virtual void RegisterCommandId(std::int32_t id, CqvDataServerPart* part);
    // True for an unregistered command id.
    virtual bool CanApplyCommand(std::int32_t id);
    virtual void ApplyCommand(std::int32_t id);
    virtual void ResetCommand(std::int32_t id);
    // Whether a part registered the command id (group commits answer false
    // for an id nobody serves).
    bool HasCommandId(std::int32_t id) const;
    // The part that serves a value or action id and the kind it was
    // registered as (kValueId or kActionId); null when none does.
    CqvDataServerPart* FindPart(std::int32_t id, int* kind = nullptr) const;
    // The part that serves a command id; null when none does.
    CqvDataServerPart* FindCommandPart(std::int32_t id) const;

    // Called by the widget server when it binds (null when it unbinds).
    void SetWidgetServer(CqvWidgetServer_Itf* widgetServer) { m_widgetServer = widgetServer; }
    CqvWidgetServer_Itf* GetWidgetServer() const { return m_widgetServer; }

    // Makes this the part's server and lets the part register its ids.
    void AddPart(CqvDataServerPart* part);
    void SendValue(std::int32_t id, std::int32_t param);
    bool AskEnabled(std::int32_t id, std::int32_t param);
    // The answered record; its item values move into the copy.
    CqvDataControl AskValue(std::int32_t id, std::int32_t param);

private:
    using Registry = std::map<std::int32_t, std::pair<CqvDataServerPart*, int>>;

    CqvWidgetServer_Itf* m_widgetServer = nullptr;
    Registry m_values;
    Registry m_commands;
};
