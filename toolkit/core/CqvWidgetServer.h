// Binds the user interface to the document's data: every widget registers
// under a data id (and optionally a command id and a group); values are asked
// and sent through the active document's data server one request at a time on
// a request stack, and a data-changed notice refreshes every widget bound to
// the id. The application object is the one widget server of the program.
#pragma once

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvWidgetServer_Itf.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <unordered_set>

class CqvDataServer;
class CqvWidget;

class CqvWidgetServer : public CqvWidgetServer_Itf {
public:
    // Widget order: creation order, the same from run to run.
    struct WidgetOrder {
        bool operator()(const CqvWidget* a, const CqvWidget* b) const;
    };
    using WidgetSet = std::set<CqvWidget*, WidgetOrder>;

    CqvWidgetServer() = default;
    CqvWidgetServer(const CqvWidgetServer&) = delete;
    CqvWidgetServer& operator=(const CqvWidgetServer&) = delete;
    // Unbinds from the data server and unregisters every widget still here.
    ~CqvWidgetServer() override;

    void SetDataServer(CqvDataServer* server) override;
    CqvDataServer* GetDataServer() const { return m_dataServer; }
    bool HasDataServer() const { return m_dataServer != nullptr; }
    // Mask bit 0x02 refreshes the command state first, any other bit the values.
    void OnDataChanged(std::int32_t id, std::uint32_t mask) override;
    // Resets the command's working copy unless the group of that id is locked
    // (open editors), then refreshes the widgets bound to it.
    void OnCommandChanged(std::int32_t id, std::uint32_t mask) override;

    void RegisterWidget(CqvWidget* widget, std::int32_t parameter, std::int32_t dataId, std::int32_t group,
                        std::int32_t commandId, std::int32_t itemIndex);
    void RegisterWidgetUnbound(CqvWidget* widget);
    void AddWidgetToId(CqvWidget* widget, std::int32_t dataId);
    void UnregisterWidget(CqvWidget* widget);
    void RemoveWidgetFromId(CqvWidget* widget, std::int32_t dataId);

    void PushControl();
    void PopControl();
    // Null when the stack is empty.
    CqvDataControl* GetTopControl();
    // Flags a request as pending and hands the top control to the data server.
    void SendTopControl();
    bool IsRequestPending() const { return m_requestPending; }
    // Whether the request being answered asks for a command's state.
    bool IsServingCommand() const;

    void RefreshWidget(CqvWidget* widget, std::uint32_t mask);
    void RefreshValues(std::int32_t dataId, std::uint32_t mask);
    void RefreshCommands(std::int32_t dataId);
    void RefreshGroup(std::int32_t group, std::uint32_t mask);

    void SetGroupEnabled(std::int32_t group, bool enabled);
    bool IsGroupEnabled(std::int32_t group) const;
    void LockGroup(std::int32_t group);
    void UnlockGroup(std::int32_t group);
    void HoldGroup(std::int32_t group);
    void ReleaseGroup(std::int32_t group);
    bool IsGroupLocked(std::int32_t group) const;
    bool IsGroupHeld(std::int32_t group) const;
    // True without data server; else whether the data server may apply the group.
    bool ApproveGroup(std::int32_t group);
    // False without data server; true while the group is held; else whether
    // the data server committed it.
    bool CommitGroup(std::int32_t group);

    void SendValue(std::int32_t dataId, std::int32_t parameter);
    bool AskEnabled(std::int32_t dataId, std::int32_t parameter);
    // Without data server the answer is flagged as not served.
    CqvDataControl AskValue(std::int32_t dataId, std::int32_t parameter);

    // Copies the request and every answered field and flag into to. Item values
    // of the kernel's kinds (texts, list and tree items) are copied; the record
    // offers no way to copy other kinds, which are left out.
    static void CopyDataControl(const CqvDataControl& from, CqvDataControl& to);

    // The widgets filed under an id (empty set when none).
    const WidgetSet& GetWidgets(std::int32_t dataId) const;
    const WidgetSet& GetGroupWidgets(std::int32_t group) const;
    bool IsRegistered(const CqvWidget* widget) const;

    // The names the window layer was written with.
    void Register(CqvWidget* widget, std::int32_t id, std::int32_t dataId, std::int32_t group,
                  std::int32_t secondDataId, std::int32_t parameter) {
        RegisterWidget(widget, parameter, dataId, group, secondDataId, id);
    }
    void SetGroupCommitFlag(std::int32_t group, bool flag) { SetGroupEnabled(group, flag); }
    bool ValidateGroup(std::int32_t group) { return ApproveGroup(group); }

private:
    struct Group {
        WidgetSet widgets;
        unsigned char enabled = 0;
    };
    struct Counters {
        std::int32_t lock = 0;
        std::int32_t hold = 0;
    };

    // Lets the data server answer the top control, or flags it not served.
    void AskTop();

    std::deque<CqvDataControl> m_requests;
    CqvDataServer* m_dataServer = nullptr;
    std::map<std::int32_t, WidgetSet> m_byId;
    bool m_requestPending = false;
    std::map<std::int32_t, Group> m_groups;
    std::map<std::int32_t, Counters> m_counters;
    // Everything registered here, bound or not; looked up by address alone, so
    // a widget destroyed during a refresh is never touched.
    std::unordered_set<CqvWidget*> m_registered;
};
