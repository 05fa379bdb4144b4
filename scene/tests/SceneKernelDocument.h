// A document in miniature for the scene kernel: a data server, a main kernel
// (database and action manager) whose actions are bound to the scene kernel,
// the recording application scene, and a recorder of every notifier and
// notice, bound as the data server's widget server.
#pragma once

#include "RecordingAppScene.h"
#include "SceneEventRecorder.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "scene/kernel/CsgKernel.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class SceneKernelDocument {
public:
    // Without a preferences kernel the scene kernel sees no preferences.
    explicit SceneKernelDocument(CqvPreferencesKernel* preferences = nullptr)
        : scene(main.GetDatabase()), recorder(&server) {
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, preferences);
        kernel.SetScene(&scene);
    }

    CqvDatabase& Database() { return *main.GetDatabase(); }
    CqvActionManager& Actions() { return main.GetActionManager(); }

    // The ids of the database's entities, ascending.
    std::set<std::int32_t> EntityIds() {
        std::set<std::int32_t> ids;
        CqvMapIterator<CqvEntity*> it = Database().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ids.insert(it.GetCurrent()->GetId());
        return ids;
    }
    // The database selection of scene entities.
    std::set<std::int32_t> SelectedIds() {
        std::set<std::int32_t> ids;
        CqvDequeIterator<std::int32_t> it = Database().GetSelection(kEntityKind);
        for (it.First(); !it.IsDone(); it.Next())
            ids.insert(*it.GetCurrent());
        return ids;
    }
    std::vector<std::string> Events() const { return recorder.Texts(); }

    CqvDataServer server;
    CqvKernel main;
    CsgKernel kernel;
    RecordingAppScene scene;
    SceneEventRecorder recorder;
};
