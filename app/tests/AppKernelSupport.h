// What the application and document kernels' tests share: a document (its
// kernel, a scene and a recording widget server), a
// stand-in for the shell and the tools that records the notices and answers
// the questions, and photographs to load.
#pragma once

#include "../../kernel/tests/MainKernelSupport.h"
#include "../../kernel/tests/RecordingWidgetServer.h"
#include "../../scene/tests/RecordingAppScene.h"

#include "app/kernels/CqvPromptOverwriteFileNotifier.h"
#include "app/kernels/CtfkKernel.h"
#include "app/kernels/CtfkLoadAbortedNotifier.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvProgressNotifier.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "kernel/notices/CtfkUpdateToolNotifier.h"
#include "scene/kernel/CsgKernel.h"
#include "shots/CqvLocatorKernel.h"
#include "shots/CshotKernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace apptest {

using mktest::TempFolder;
using mktest::WriteImage;
using mktest::WriteText;

// The shell and the tools: records the notices and answers the questions.
class Shell : public CqvSubscriber {
public:
    Shell() {
        for (std::int32_t id : {CtfkUpdateToolNotifier::kClassId, CtfkLoadAbortedNotifier::kClassId,
                                CqvStatusNotifier::kClassId, CqvPromptOverwriteFileNotifier::kClassId,
                                CqvMessagePromptNotifier::kClassId})
            Subscribe(id);
    }

    void Notify(CqvNotifier& notifier) override {
        if (auto* update = dynamic_cast<CtfkUpdateToolNotifier*>(&notifier)) {
            updates.push_back(update->GetValue());
        } else if (auto* aborted = dynamic_cast<CtfkLoadAbortedNotifier*>(&notifier)) {
            abortedCodes.push_back(static_cast<int>(aborted->GetCodes().size()));
        } else if (auto* status = dynamic_cast<CqvStatusNotifier*>(&notifier)) {
            statusMessages.push_back(std::string(status->GetMessage().ToCharString()));
        } else if (auto* progress = dynamic_cast<CqvProgressNotifier*>(&notifier)) {
            ++progressAsked;
            if (cancelAfter >= 0 && progressAsked > cancelAfter)
                progress->SetContinue(false);
        } else if (auto* overwrite = dynamic_cast<CqvPromptOverwriteFileNotifier*>(&notifier)) {
            overwriteAsked.push_back(std::string(overwrite->GetPath().ToCharString()));
            overwrite->SetAnswer(allowOverwrite);
        } else if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
            prompts.push_back(std::string(prompt->GetMessage().ToCharString()));
            promptIcons.push_back(prompt->GetIconKind());
        }
    }

    std::vector<std::int32_t> updates;
    std::vector<int> abortedCodes;
    std::vector<std::string> statusMessages;
    int progressAsked = 0;
    int cancelAfter = -1; // answers cancel once asked more often than this
    std::vector<std::string> overwriteAsked;
    bool allowOverwrite = true;
    std::vector<std::string> prompts;
    std::vector<std::int32_t> promptIcons;
};

// A document: its kernels, a scene, and a widget server that records notices.
class Document {
public:
    Document() : kernel(&preferences), scene(kernel.CqvKernel::GetDatabase()) {
        kernel.SetDocumentScene(&scene);
        widgets.SetDataServer(&kernel);
    }
    ~Document() {
        widgets.SetDataServer(nullptr);
        kernel.SetDocumentScene(nullptr);
    }

    CqvDatabase& Db() { return *kernel.CqvKernel::GetDatabase(); }
    CtfkTessaformKernel& App() { return kernel; }
    CqvDataServer& Server() { return kernel; }

    // A get of a tool value for the tool type.
    CqvDataControl Ask(std::int32_t id, int type, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param, type);
        Server().GetValue(request);
        return request;
    }
    void SetBool(std::int32_t id, int type, bool value, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param, type);
        request.SetBool(value);
        Server().SetValue(request);
    }
    void SetPointer(std::int32_t id, int type, std::intptr_t value) {
        CqvDataControl request;
        request.Init(id, -1, -1, type);
        request.SetPointer(reinterpret_cast<void*>(value));
        Server().SetValue(request);
    }
    // The data notices the widget server received, in order.
    std::vector<std::int32_t> Notices() const {
        std::vector<std::int32_t> ids;
        for (const auto& notice : widgets.notices)
            ids.push_back(std::get<1>(notice));
        return ids;
    }

    CqvPreferencesKernel preferences;
    CtfkKernel kernel;
    RecordingAppScene scene;
    RecordingWidgetServer widgets;
};

} // namespace apptest
