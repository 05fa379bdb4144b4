// Records, in one sequence and in the order they happen, every scene-graph
// notifier (class 15000000), every selection-change notifier (class 1000004)
// and every data-changed or command-changed notice that reaches the data
// server. It binds itself as the data server's widget server.
#pragma once

#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvNotifier.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "kernel/data/CqvWidgetServer_Itf.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgBeforeRemoveEntityNotifier.h"
#include "scene/graph/CsgEntityIdsNotifier.h"
#include "scene/graph/CsgNotifier.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class SceneEventRecorder : public CqvSubscriber, public CqvWidgetServer_Itf {
public:
    struct Event {
        // 'N' notifier, 'D' data changed, 'C' command changed.
        char kind = 'N';
        // Notifiers: class and sub id; notices: data id and mask.
        std::int32_t first = 0;
        std::int32_t second = 0;
        // Entity notifiers: their ids; selection changes: the ids after.
        std::set<std::int32_t> ids;
        // Selection changes: the ids before.
        std::set<std::int32_t> before;
        std::int32_t operation = -1;
    };

    explicit SceneEventRecorder(CqvDataServer* server = nullptr) {
        Subscribe(CsgNotifier::kClassId);
        Subscribe(CqvSelectionChangeNotifier::kClassId);
        if (server != nullptr)
            SetDataServer(server);
    }
    ~SceneEventRecorder() override {
        if (m_server != nullptr)
            m_server->SetWidgetServer(nullptr);
    }

    void Notify(CqvNotifier& notifier) override {
        Event event{'N', notifier.GetClassId(), notifier.GetSubId(), {}, {}, -1};
        if (auto* withIds = dynamic_cast<CsgEntityIdsNotifier*>(&notifier))
            event.ids = withIds->GetIds();
        if (auto* change = dynamic_cast<CqvSelectionChangeNotifier*>(&notifier)) {
            event.ids = change->GetIdsAfter();
            event.before = change->GetIdsBefore();
            event.operation = change->GetOperation();
        }
        events.push_back(event);
    }
    void SetDataServer(CqvDataServer* server) override {
        if (m_server != nullptr && m_server != server)
            m_server->SetWidgetServer(nullptr);
        m_server = server;
        if (server != nullptr)
            server->SetWidgetServer(this);
    }
    void OnDataChanged(std::int32_t id, std::uint32_t mask) override {
        events.push_back({'D', id, static_cast<std::int32_t>(mask), {}, {}, -1});
    }
    void OnCommandChanged(std::int32_t id, std::uint32_t mask) override {
        events.push_back({'C', id, static_cast<std::int32_t>(mask), {}, {}, -1});
    }

    void Clear() { events.clear(); }

    // One short text per event, for comparing whole sequences:
    // "Add{id,id}", "BeforeRemove{id}", "Remove{id}", "Update{}",
    // "SelectionChanged", "Scene#n" for other scene notifiers,
    // "Selection{before}>{after}", "Data id/mask", "Command id/mask".
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Event& e : events)
            out.push_back(Text(e));
        return out;
    }
    static std::string Text(const Event& e) {
        std::ostringstream s;
        if (e.kind == 'D' || e.kind == 'C') {
            s << (e.kind == 'D' ? "Data " : "Command ") << e.first << '/' << e.second;
            return s.str();
        }
        if (e.first == CqvSelectionChangeNotifier::kClassId) {
            s << "Selection" << Ids(e.before) << '>' << Ids(e.ids);
            return s.str();
        }
        if (e.first != CsgNotifier::kClassId) {
            s << "Notifier " << e.first << '/' << e.second;
            return s.str();
        }
        switch (e.second) {
        case CsgAddEntityNotifier::kSubId:
            s << "Add" << Ids(e.ids);
            break;
        case CsgBeforeRemoveEntityNotifier::kSubId:
            s << "BeforeRemove" << Ids(e.ids);
            break;
        case CsgRemoveEntityNotifier::kSubId:
            s << "Remove" << Ids(e.ids);
            break;
        case CsgUpdateEntityNotifier::kSubId:
            s << "Update" << Ids(e.ids);
            break;
        case CsgSelectionChangedNotifier::kSubId:
            s << "SelectionChanged";
            break;
        default:
            s << "Scene#" << e.second;
            break;
        }
        return s.str();
    }
    static std::string Ids(const std::set<std::int32_t>& ids) {
        std::ostringstream s;
        s << '{';
        const char* separator = "";
        for (std::int32_t id : ids) {
            s << separator << id;
            separator = ",";
        }
        s << '}';
        return s.str();
    }

    std::vector<Event> events;

private:
    CqvDataServer* m_server = nullptr;
};
