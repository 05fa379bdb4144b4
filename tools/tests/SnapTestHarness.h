// The tools' test harness: a document with a scene, a recording tool host
// installed for the life of the fixture, tool records of every type, and an
// off-screen 3D view on Mesa's software renderer under a known camera (at
// (0, 0, 10) looking down -z).
#pragma once

#include <GL/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/document/CqvDatabase.h"
#include "kernel/preferences/CtfkToolData_Itf.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgScene.h"
#include "support/GLTestUtil.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"
#include "toolkit/core/CqvPane.h"

namespace toolstest {

// Gives tools a small program to run against: scene, view and host are stubs that answer from
// public fields a test can set. The fixture's SetUp joins them: the scene hands out the draw
// context, the context draws into the pixmap through the camera, and the host hands out scene and
// view. The host then stays installed until TearDown puts the previous one back. LoadCamera copies
// the camera's matrices into GL once, so GL does not follow a later change of the camera by
// itself.
class HarnessScene : public CsgScene {
public:
    using CsgScene::CsgScene;
    CsgDrawContext* GetActiveDrawContext() override { return active; }
    void RedrawActiveView() override {}
    void RedrawAllViews() override {}
    void PropagateViewOptions() override {}
    CsgDrawContext* active = nullptr;
};

class HarnessView : public Ctf3DView_Itf {
public:
    // Only a reference is kept, so the context has to outlive the view; the fixture declares its
    // context before its view for that reason.
    explicit HarnessView(CsgDrawContext& context) : m_context(context) {}
    CsgDrawContext* GetDrawContext() override { return &m_context; }
    CsgCamera* GetWorkingCamera() override { return m_context.GetCamera(); }
    bool IsViewLocked() const override { return locked; }
    CsgCamera* GetLookThroughCamera() override { return lookThrough; }
    int GetWidth() const override { return m_context.GetWidth(); }
    int GetHeight() const override { return m_context.GetHeight(); }
    bool GetObjectsInRect(const CqvRect&, CqvCollection<CsgTransformed*>&) override { return false; }
    // Nothing is painted here; the count lets a test see how often a redraw was asked for.
    void Redraw() override { ++redraws; }
    int redraws = 0;
    // Locked to the camera it looks through, when there is one.
    bool locked = false;
    CsgCamera* lookThrough = nullptr;

private:
    CsgDrawContext& m_context;
};

// Records what the tools ask of the program; answers from its own fields.
class RecordingHost : public CtfToolHost_Itf, public CtfkToolData_Itf {
public:
    // Makes one record for each type from 0 to kCtfkToolTypeCount - 1, so a test can change a
    // record's settings without creating it first.
    RecordingHost() {
        for (int type = 0; type < kCtfkToolTypeCount; ++type)
            records[type] = CtfkCreateToolProperties(type);
    }
    CsgScene* GetScene() override { return scene; }
    Ctf3DView_Itf* GetActive3DView() override { return view; }
    // Requests are logged in call order by name alone; RefreshToolData also adds its type, so type
    // 5 gives "RefreshToolData 5".
    void RedrawAllViews() override { calls.push_back("RedrawAllViews"); }
    void SetAssistantTexts(const CqvString&, const CqvString&) override {
        calls.push_back("SetAssistantTexts");
    }
    void ShowPage(int) override { calls.push_back("ShowPage"); }
    int GetWorkflowStep() override { return 3; }
    int GetToolChoiceValue(int) override { return 0; }
    // The host is its own tool data, so both interfaces share the same log and the same records.
    CtfkToolData_Itf* GetToolData() override { return this; }
    CsgWorldSpace* GetWorldSpace() override { return nullptr; }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    // A name the test has not put into ints gives the caller's own default back.
    int GetIntPreference(const char* name, int def) override {
        const auto it = ints.find(name);
        return it == ints.end() ? def : it->second;
    }
    // For a name missing from colours, rgb stays untouched and the result is false, so a caller
    // can keep a colour it filled in beforehand.
    bool GetColorPreference(const char* name, unsigned char rgb[3]) override {
        const auto it = colours.find(name);
        if (it == colours.end())
            return false;
        for (int i = 0; i < 3; ++i)
            rgb[i] = it->second[i];
        return true;
    }
    // An unknown type gives null and creates nothing. The record stays owned by the host, so the
    // pointer must not be deleted or kept beyond it.
    CtfkToolProperties* GetToolProperties(int type) override {
        const auto it = records.find(type);
        return it == records.end() ? nullptr : it->second.get();
    }
    void RefreshToolData(int type) override { calls.push_back("RefreshToolData " + std::to_string(type)); }

    CsgScene* scene = nullptr;
    Ctf3DView_Itf* view = nullptr;
    std::vector<std::string> calls;
    std::map<std::string, int> ints;
    std::map<std::string, std::array<unsigned char, 3>> colours;
    std::map<int, std::unique_ptr<CtfkToolProperties>> records;
};

class ToolsGLFixture : public ::testing::Test {
protected:
    using Vect = CsgDrawContext::Vect;

    void SetUp() override {
        // The skip leaves this function only. A derived SetUp has to test IsSkipped() after
        // calling it, or it goes on without a GL context.
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        // The near plane is one unit wide at distance 1, so at the origin, 10 units away, the view
        // spans 10 units. Over 200 pixels that makes 20 pixels a unit, a figure the tests'
        // expected values rely on.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(4);
        scene.active = &context;
        host.scene = &scene;
        host.view = &view;
        m_previous = CtfInstallToolHost(&host);
        // Comes last because it issues GL calls, which need the pixmap made current above.
        LoadCamera();
    }
    void TearDown() override { CtfInstallToolHost(m_previous); }

    void LoadCamera() {
        const CqvMatrix4 viewMatrix = camera.GetInverseWorldMatrix();
        const CqvMatrix4 projection = camera.GetProjectionMatrix();
        double v[16], p[16];
        for (int i = 0; i < 16; ++i) {
            // GL reads matrices column by column: element 13 is row 1, column 3.
            v[i] = viewMatrix(i % 4, i / 4);
            p[i] = projection(i % 4, i / 4);
        }
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(p);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(v);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        // Loading the camera also wipes what was drawn so far, colour and depth alike.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    static CqvColor ReadPixel(int x, int y) {
        // On a GL error glReadPixels leaves the buffer as it is; the odd colour 1, 2, 3 then shows
        // up instead of a believable black.
        unsigned char rgb[3] = {1, 2, 3};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    }

    static constexpr int w = 200, h = 200;
    // The order of these members matters: the context takes the camera's address, the scene the
    // database's and the view the context, so each follows what it refers to. The pixmap, declared
    // first, is destroyed last.
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDatabase db{true};
    HarnessScene scene{&db};
    HarnessView view{context};
    RecordingHost host;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

// A harness view that is also a pane of Width x Height pixels, doing nothing as
// a window; for tools and manipulators that reach their view as a pane.
template <int Width, int Height>
class HarnessPaneView : public CqvPane, public HarnessView {
public:
    using HarnessView::HarnessView;
    // The size comes from the template arguments, while GetWidth and GetHeight still come from the
    // draw context; the two should agree where code uses both.
    void GetClientRect(CqvRect& rect) const override { rect = CqvRect(0, 0, Width, Height); }
    void GetClientArea(CqvRect& rect) const override { rect = CqvRect(0, 0, Width, Height); }
    void Invalidate() override {}
    void InvalidateRect(const CqvRect&) override {}
    void ValidateRect(const CqvRect&) override {}
    void RedrawNow(const CqvRect*) override {}
    void GetCursorPos(CqvPoint&) const override {}
    CqvPane* PaneFromScreenPoint(CqvPoint) override { return this; }
    // Leaving the point unchanged makes screen and client coordinates the same.
    void ClientToScreen(CqvPoint&) const override {}
    void ScreenToClient(CqvPoint&) const override {}
    void ScrollBy(CqvPoint) override {}
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& p) const override { p = CqvPoint(0, 0); }
    void ScrollTo(CqvPoint) override {}
    void SetScrollPositions(CqvPoint) override {}
    void SetFocus() override {}
    void SetRect(const CqvRect&, bool) override {}
    void MoveTo(std::int32_t, std::int32_t, bool) override {}
    void GetPositionInParent(CqvPoint& p) const override { p = CqvPoint(0, 0); }
    void SetCursor(std::int32_t) override {}
    CqvPane* GetParentPane() const override { return nullptr; }
    void SetTimer(std::uint32_t, std::uint32_t) override {}
    void KillTimer(std::uint32_t) override {}
};

} // namespace toolstest
