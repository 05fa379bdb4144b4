// A data part for the native-control, dialog and frame tests: it answers each
// id with what a case prepared and records every value it is sent.
#pragma once

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServerPart.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

// A case fills valueIds, groups and answers, with the first two set before RegisterIds runs, then
// checks sent and applied.
class RecordingDataPart : public CqvDataServerPart {
public:
    // A copy of one request, so a case can inspect it after the request is gone.
    struct Sent {
        std::int32_t id;
        std::uint32_t flags;
        std::int32_t intValue;
        bool boolValue;
        double doubleValue;
        CqvString text;
        std::vector<std::int32_t> indexList;
    };

    void RegisterIds() override {
        for (std::int32_t id : valueIds)
            RegisterValueId(id);
        // Commands are registered even when their flag is false; the flag only decides what
        // CanApplyCommand answers.
        for (const auto& [id, ok] : groups)
            RegisterCommandId(id);
    }
    void GetValue(CqvDataControl& request) override {
        // An id with no prepared answer leaves the request untouched.
        if (auto it = answers.find(request.GetId()); it != answers.end())
            it->second(request);
    }
    void SetValue(CqvDataControl& request) override {
        // All the fields are read whatever kind of value was sent, and repeated sends are kept in
        // order of arrival.
        sent.push_back(Sent{request.GetId(), request.GetAnswerFlags(), request.GetInt(), request.GetBool(),
                            request.GetDouble(), request.GetString(), request.GetIndexList()});
    }
    // An id not in the map answers false, because operator[] adds it with that value.
    bool CanApplyCommand(std::int32_t id) override { return groups[id]; }
    void ApplyCommand(std::int32_t id) override { applied.push_back(id); }

    std::set<std::int32_t> valueIds;
    std::map<std::int32_t, bool> groups;
    std::map<std::int32_t, std::function<void(CqvDataControl&)>> answers;
    std::vector<Sent> sent;
    std::vector<std::int32_t> applied;
};
