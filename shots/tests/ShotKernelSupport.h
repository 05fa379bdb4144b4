// What the shot kernel's tests share: a document in miniature (data server,
// main kernel and shot kernel in one object, as the document kernel has
// them), a listener that records every notice and answers the prompts, and
// shots, devices and contours to work on.
#pragma once

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/contours/CqvMaskContour.h"
#include "database/contours/CqvPolygon2D.h"
#include "database/shots/CqvShot.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/notices/CqvShotCameraChangeNotifier.h"
#include "kernel/notices/CqvShotNotFoundNotifier.h"
#include "kernel/notices/CqvShotNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "shots/CshotKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace shtest {

// The data server, the main kernel and the shot kernel in one object.
class Document : public CqvDataServer, public CqvKernel, public CshotKernel {
public:
    Document() {
        SetActionHandler(this);
        CqvKernel::Attach(this, this, nullptr);
        CshotKernel::Attach(this, this, nullptr);
    }
    ~Document() override {
        // Actions call back into the shot kernel while they are deleted.
        ClearUndoHistory();
    }

    // Records every refresh of a data id, from whichever part.
    void NotifyDataChanged(std::int32_t id, std::uint32_t mask) override {
        refreshed.push_back(id);
        CqvDataServer::NotifyDataChanged(id, mask);
    }

    CqvDatabase& Db() { return *CqvKernel::GetDatabase(); }
    CshotKernel& Shots() { return *this; }
    CqvActionManager& Actions() { return GetActionManager(); }
    bool Refreshed(std::int32_t id) const {
        return std::find(refreshed.begin(), refreshed.end(), id) != refreshed.end();
    }

    std::vector<std::int32_t> refreshed;
};

// Records the notices of the shot kernel and answers its questions.
class Listener : public CqvSubscriber {
public:
    struct Event {
        std::int32_t classId;
        std::int32_t subId;
        std::vector<std::int32_t> ids;
        bool operator==(const Event&) const = default;
    };

    Listener() {
        for (std::int32_t id : {4000000, 4000001, 1000002, 1000003, 1000007})
            Subscribe(id);
    }

    void Notify(CqvNotifier& notifier) override {
        Event event{notifier.GetClassId(), notifier.GetSubId(), {}};
        if (auto* shot = dynamic_cast<CqvShotNotifier*>(&notifier))
            event.ids.assign(shot->GetIds().begin(), shot->GetIds().end());
        if (auto* camera = dynamic_cast<CqvShotCameraChangeNotifier*>(&notifier))
            finals.push_back(camera->IsFinal());
        if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
            prompts.push_back(prompt->GetMessage().ToCharString());
            rememberKeys.push_back(prompt->GetRememberKey());
        }
        if (auto* rejected = dynamic_cast<CqvDataRejectedNotifier*>(&notifier))
            refusals.push_back(rejected->GetMessage().ToCharString());
        if (auto* missing = dynamic_cast<CqvShotNotFoundNotifier*>(&notifier)) {
            asked.push_back(missing->GetFile().ToCharString());
            if (!answer.empty()) {
                missing->SetFile(CqvString(answer));
                missing->SetFound(true);
            }
        }
        events.push_back(event);
    }

    // The events of one class and sub id.
    std::vector<Event> Of(std::int32_t classId, std::int32_t subId) const {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.classId == classId && e.subId == subId)
                found.push_back(e);
        return found;
    }
    void Clear() {
        events.clear();
        finals.clear();
        prompts.clear();
        rememberKeys.clear();
        refusals.clear();
        asked.clear();
    }

    std::vector<Event> events;
    std::vector<bool> finals;
    std::vector<std::string> prompts;
    std::vector<std::int32_t> rememberKeys;
    std::vector<std::string> refusals;
    std::vector<std::string> asked;
    std::string answer; // the file given when a shot's image is missing
};

// A plane shot of that size with a camera at frame 0, not in any database.
inline CqvShot* MakeShot(int width, int height) {
    auto* shot = new CqvShot;
    shot->SetType(CqvShot::kPlane);
    shot->SetImageSize(width, height);
    shot->SetFrameRange(0, 0, 1);
    shot->CreateCameraFrames();
    return shot;
}

// A polygon through the points, each node with flag 0.
inline CqvPolygon2D* MakePolygon(std::initializer_list<std::pair<double, double>> points) {
    auto* polygon = new CqvPolygon2D;
    for (const auto& [x, y] : points)
        polygon->AppendNode(x, y);
    return polygon;
}

inline std::vector<std::pair<double, double>> Nodes(const CqvPolygon2D* polygon) {
    std::vector<std::pair<double, double>> nodes;
    if (polygon != nullptr)
        for (const auto& node : polygon->GetNodeArray())
            nodes.emplace_back(node.x, node.y);
    return nodes;
}

} // namespace shtest
