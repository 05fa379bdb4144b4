// What the tests of the command bodies share over the program shell: a
// prompter that records the full questions (icon, buttons) and answers from
// a list, synthetic photographs, the saved project text of the document, and
// the undo steps taken.
#pragma once

#include "ShellTestSupport.h"

#include "app/kernels/CtfkKernel.h"
#include "database/shots/CqvCamera.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvJPGSaver.h"
#include "scene/objects/CsgLocator.h"

namespace commandtest {

using namespace shelltest;
using Vect = CqvVect3<double>;

class QuestionPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int icon, int buttons, int, int, int, int) override {
        asked.push_back({text, icon, buttons});
        // A plain message takes its one button; the script is for questions.
        if (buttons == kButtonsOk)
            return kAnswerOk;
        if (answers.empty())
            return kAnswerCancel; // as if closed
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int Prompt(const CqvString& text, int buttonKind, int promptId) override {
        return Prompt(text.ToCharString(), kIconWarning, buttonKind, promptId, -1, 0, -1);
    }
    struct Asked {
        std::string text;
        int icon, buttons;
    };
    std::vector<Asked> asked;
    std::deque<int> answers;
};

class CommandTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CqvMessagePrompter::SetInstance(&questions);
    }

    // The questions of the start-up itself are not the test's.
    bool Start() {
        const bool started = ShellTest::Start();
        questions.asked.clear();
        return started;
    }

    CtfkKernel& Kernel() { return Doc().GetKernel(); }

    // A small colour JPEG photograph in the test's folder.
    std::string Photo(const std::string& name, int width = 64, int height = 48) {
        fs::create_directories(home + "/photos");
        const std::string path = home + "/photos/" + name;
        CqvImageT<CqvColor> image(width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image[y][x] =
                    CqvColor(static_cast<unsigned char>(x * 3), static_cast<unsigned char>(y * 5), 90);
        CqvJPGSaver saver;
        saver.m_quality = 90;
        EXPECT_TRUE(saver.Save(image, CqvString(path.c_str())));
        return path;
    }

    // Shots in id order.
    std::vector<CqvShot*> Shots() {
        std::vector<CqvShot*> shots;
        for (auto it = Db().GetShotIterator(); !it.IsDone(); it.Next())
            shots.push_back(it.GetCurrent());
        return shots;
    }

    // Loads photographs through the handler, one shot each.
    void LoadPhotos(const std::vector<std::string>& names) {
        CtfCommandHandler::LoadImagesRequest request;
        for (const std::string& name : names)
            request.paths.emplace_back(Photo(name).c_str());
        Frame().LoadImages(request);
    }

    // The project as it would be saved now.
    std::string Saved() {
        const std::string path = home + "/probe.qvi";
        EXPECT_TRUE(Db().SaveQvml(CqvString(path.c_str()), 2, -1, true));
        return ReadFile(path);
    }

    // A locator object with a database locator at the point, and a marker
    // in each of the shots.
    CsgLocator* AddLocatorSeenBy(const Vect& at, const std::vector<CqvShot*>& shots) {
        auto* record = new CqvLocator;
        record->SetName(CqvString("L"));
        record->m_type = 1;
        record->m_hasPosition = true;
        const std::int32_t id = Db().AddLocator(record, false);
        auto* locator = new CsgLocator(&Db());
        locator->SetLocatorId(id);
        locator->GetTransformParams().SetTranslation(at);
        Kernel().InsertEntity(locator, false, false, -1);
        for (CqvShot* shot : shots) {
            CqvMarker marker(10.0, 10.0);
            std::int32_t locatorId = id;
            EXPECT_TRUE(Db().GetMarkerDatabase().Set(marker, CsgLocator::kMarkerLayer,
                                                     CsgLocator::kMarkerFrame, shot->GetId(), locatorId));
        }
        return locator;
    }

    QuestionPrompter questions;
};

} // namespace commandtest
