// What the tests of the command states, the panels and the view settings
// share: a data server that answers every state request with a mark of its
// own (so a command left to the data server shows as such), the state of one
// command as a short token, and the fixture scenes built as a user would.
#pragma once

#include "ShellTestSupport.h"

#include "app/views/Ctf3DView.h"
#include "app/commands/CtfCommandHandler.h"
#include "database/shots/CqvShot.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "platform/win/CpfCmdUI.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/frames/CgdSplitter.h"

#include <string>

namespace paneltest {

// Answers every state request enabled and with the text "server".
class MarkingDataServer : public CqvDataServer {
public:
    void GetValue(CqvDataControl& request, bool) override {
        request.SetUnserved(false);
        request.SetEnabled(true);
        request.SetString(CqvString("server"));
    }
    void SetValue(CqvDataControl&) override {}
};

class PanelTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        if (app && kept)
            app->SetDataServer(kept);
        ShellTest::TearDown();
    }
    // State requests the handler leaves alone go to the marking server.
    void MarkDefaults() {
        kept = app->GetDataServer();
        app->SetDataServer(&marking);
    }
    CtfCommandHandler& Handler() { return *GetCommandHandler(); }

    // "-" when the data server decided, else "E" or "D", then "c" for a
    // check mark and "r" for a radio mark.
    std::string StateOf(int commandId) {
        CpfCmdUI ui(static_cast<UINT>(commandId));
        Handler().CtfCommandHandler::OnCmdMsg(static_cast<UINT>(commandId), CbnCommandWidget::kUpdateCmdUI,
                                              &ui, nullptr);
        if (ui.HasText() && ui.GetText() == "server")
            return "-";
        std::string token = ui.IsEnabled() ? "E" : "D";
        if (ui.GetCheck() != 0)
            token += "c";
        if (ui.IsRadio())
            token += "r";
        return token;
    }

    std::int32_t Insert(CqvEntity* entity) {
        return Doc().GetKernel().InsertEntity(entity, false, false, -1);
    }
    CsgMesh* Cube() { return AddCube(); }
    CsgLocator* Locator() {
        auto* locator = new CsgLocator(&Db());
        Insert(locator);
        return locator;
    }
    // A still shot of one frame, its camera calibrated or not; or a
    // panorama of that type.
    CqvShot* Shot(bool calibrated, int type = CqvShot::kNoType) {
        auto* shot = new CqvShot;
        shot->SetType(type);
        shot->SetFrameRange(0, 0, 1);
        shot->CreateCameraFrames();
        shot->GetCamera().SetCalibrated(calibrated, 0);
        Db().AddShot(shot, false);
        return shot;
    }
    // A material textured by a picture in memory (its file elsewhere).
    CsgTexturableColorMaterial* TexturedMaterial() {
        auto* texture = new CsgFileTexture;
        texture->SetImage(new CsgFileTexture::Image(4, 4, true));
        texture->SetPath(CqvString((home + "/elsewhere.png").c_str()));
        Insert(texture);
        auto* material = new CsgTexturableColorMaterial;
        material->SetTexture(texture);
        Insert(material);
        return material;
    }
    Ctf3DView* ActiveView() { return Frame().GetActive3DView(); }

    MarkingDataServer marking;
    CqvDataServer* kept = nullptr;
};

} // namespace paneltest
