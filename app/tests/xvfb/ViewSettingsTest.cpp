// How the window showed a project travels inside it: the step, the pane
// arrangement, the "apply to all views" option and every shown view's
// camera, lock, focus and display options, written on save and applied on
// load; values from a file that would harm the view are not applied.
#include "PanelTestSupport.h"

#include "scene/graph/CsgDrawContext.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <regex>

using namespace paneltest;
using shelltest::ReadFile;
using shelltest::WriteFile;

namespace {

// Saves a project from the running program, changes what the window shows, opens the project again
// and compares the views with what was saved. Save writes the file, XPath reads single values out
// of it through the xmllint program, and Reopen replaces the open document before loading. Two
// tests edit the saved text in between, to load a project with no settings or with bad ones. Start
// has to succeed first, because everything else is reached through the frame and the open
// document.
class ViewSettingsTest : public PanelTest {
protected:
    CsgDrawContext& Context(int view) { return *Frame().Get3DView(view)->GetDrawContext(); }
    CgdSplitter& Splitter() { return *Frame().GetSplitter(); }
    // A failed save is recorded as a test failure, but the path is returned all the same, so the
    // test runs on.
    std::string Save(const char* name) {
        const std::string path = home + "/" + name;
        EXPECT_TRUE(Doc().DoSave(CqvString(path.c_str())));
        return path;
    }
    // Clears the modified flag first, so that changes made since the save do not count as unsaved
    // work when File New replaces the document. The result is that of the open alone; a failing
    // File New is only recorded.
    bool Reopen(const std::string& path) {
        Db().SetModified(false);
        EXPECT_TRUE(app->OnFileNew());
        return app->OpenDocumentFile(CqvString(path.c_str()));
    }
    // The output of xmllint's XPath query on the file, "" when none matched.
    static std::string XPath(const std::string& path, const std::string& query) {
        // The shell sees the query in single quotes, so queries quote their own strings with
        // double quotes, and neither query nor path may contain a single quote. If xmllint cannot
        // run, the result is also empty.
        const std::string command = "xmllint --xpath '" + query + "' '" + path + "' 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                out += buffer;
            pclose(pipe);
        }
        // Drops the line end that follows the printed value, so that callers can compare exact
        // strings.
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    // The horizontal field of view in radians, from the frustum's left and right bounds (0 and 1)
    // and its near distance (4). Bounds of -1 and 1 at distance 1 give 2 * atan(1), a right angle.
    // Only the ratio counts, so scaling the three together changes nothing.
    static double Fovx(const CsgCamera& camera) {
        const CsgCamera::Frustum f = camera.GetFrustum();
        return 2.0 * std::atan((f[1] - f[0]) / (2.0 * f[4]));
    }
};

TEST_F(ViewSettingsTest, FourPanesWithMixedOptionsComeBackIntoOnePane) {
    ASSERT_TRUE(Start());
    AddCube();
    Splitter().ShowFourPanes();
    Splitter().SetCurrentPane(Frame().Get3DView(1));
    Context(0).SetDrawingMode(0, true);
    Context(1).SetDrawTextures(false);
    Context(1).SetAlphaLevel(40);
    Context(2).SetDrawCameras(false);
    Frame().Get3DView(0)->GetCamera()->GetTransformParams().SetTranslation(CsgCamera::Vect(1, 2, 30));
    CsgDrawContext::SetApplyToAllViews(true);
    CtfCommandHandler::SetWorkflowStep(&Handler(), 4, true);
    const std::string path = Save("four.qvi");

    // The elements of the project file, as another reader sees them.
    EXPECT_EQ(XPath(path, "string(//PREFS/VSTR[@n=\"TF-SplitterLayout\"]/@v)"), "SplitOnFourPanes");
    EXPECT_EQ(XPath(path, "string(//PREFS/VSTR[@n=\"TF-Step\"]/@v)"), "ModelingStep");
    // The file numbers views from 1 and the code from 0: what Context(0) was given is stored under
    // TF-Viewport1.
    EXPECT_EQ(XPath(path, "string(//PREFS/VSTR[@n=\"TF-Viewport1_DrawingMode\"]/@v)"), "WireFrame");
    EXPECT_EQ(XPath(path, "string(//PREFS/VINT[@n=\"TF-Viewport2_AlphaLevel\"]/@v)"), "40");
    EXPECT_EQ(XPath(path, "string(//PREFS/VBOOL[@n=\"TF-Viewport2_OwnsFocus\"]/@v)"), "1");
    EXPECT_EQ(XPath(path, "string(//PREFS/VBOOL[@n=\"TF-Viewport3_DrawCameras\"]/@v)"), "0");
    EXPECT_EQ(XPath(path, "string(//PREFS/VBOOL[@n=\"TF-ApplyToAllViews\"]/@v)"), "1");
    EXPECT_EQ(XPath(path, "count(//PREFS/CFRM)"), "4");
    EXPECT_EQ(XPath(path, "string(//PREFS/CFRM[@n=\"TF-Viewport1_Camera\"]/T/@z)"), "30");
    // A view whose camera belongs to no shot has no shot value.
    EXPECT_EQ(XPath(path, "count(//PREFS/VINT[contains(@n,\"ShotId\")])"), "0");

    // Everything else, one pane: every saved view's values apply, with
    // the recorded arrangement and step.
    Context(0).SetDrawingMode(2, true);
    Context(1).SetAlphaLevel(200);
    // The option is static, not part of a view or document, so it has to be switched off here for
    // the check after the reopen to prove that the file set it.
    CsgDrawContext::SetApplyToAllViews(false);
    CtfCommandHandler::SetWorkflowStep(&Handler(), 1, true);
    Splitter().ShowSinglePane();
    ASSERT_TRUE(Reopen(path));
    EXPECT_EQ(Context(0).GetDrawingMode(), 0);
    EXPECT_EQ(Context(1).GetAlphaLevel(), 40);
    EXPECT_FALSE(Context(2).GetDrawCameras());
    EXPECT_TRUE(Splitter().IsFourPanes());
    EXPECT_EQ(GetWorkflowStep(), 4);
    EXPECT_TRUE(CsgDrawContext::GetApplyToAllViews());
    const CsgCamera::Vect at = Frame().Get3DView(0)->GetCamera()->GetTransformParams().GetTranslation();
    EXPECT_NEAR(at.z, 30.0, 1e-9);
}

TEST_F(ViewSettingsTest, AnOpenPaintsEachShownViewOnceWithItsSettingsBack) {
    ASSERT_TRUE(Start());
    AddCube();
    Splitter().ShowSideBySide();
    CtfCommandHandler::SetWorkflowStep(&Handler(), 4, true);
    const std::string path = Save("painted.qvi");
    CtfCommandHandler::SetWorkflowStep(&Handler(), 1, true);
    Db().SetModified(false);
    ASSERT_TRUE(app->OnFileNew());
    // Lets paints still due from File New happen now, before the counts are taken.
    QApplication::processEvents();
    std::vector<CqvView*> shown;
    Splitter().GetVisibleViews(shown);
    ASSERT_EQ(shown.size(), 2u);
    std::vector<int> before;
    for (CqvView* view : shown)
        before.push_back(dynamic_cast<Ctf3DView&>(*view).GetPaintCount());

    // Nothing is painted while the step, the arrangement and the cameras
    // are still coming back; the next paint draws them as they stand.
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(path.c_str())));
    EXPECT_EQ(GetWorkflowStep(), 4);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(dynamic_cast<Ctf3DView&>(*shown[i]).GetPaintCount(), before[i]) << i;
    // True once every shown view's count has moved from its starting value.
    auto painted = [&] {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (dynamic_cast<Ctf3DView&>(*shown[i]).GetPaintCount() == before[i])
                return false;
        return true;
    };
    QElapsedTimer guard;
    guard.start();
    // Waits at most five seconds; if a view still has not painted, the count check below fails.
    while (!painted() && guard.elapsed() < 5000) {
        QApplication::processEvents();
        CpfQtBackend::GetInstance().RunIdle();
    }
    // One more round after the first paints, so that a superfluous second paint would show up as
    // before + 2.
    QApplication::processEvents();
    CpfQtBackend::GetInstance().RunIdle();
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(dynamic_cast<Ctf3DView&>(*shown[i]).GetPaintCount(), before[i] + 1) << i;
}

TEST_F(ViewSettingsTest, ASinglePaneProjectRestoresTheFirstViewAndItsArrangement) {
    ASSERT_TRUE(Start());
    Splitter().ShowSinglePane();
    Context(0).SetDrawLocators(false);
    const double fovx = Fovx(*Frame().Get3DView(0)->GetCamera());
    const std::string path = Save("single.qvi");
    EXPECT_EQ(XPath(path, "count(//PREFS/*[starts-with(@n,\"TF-Viewport2\")])"), "0");
    // Pins how many yes/no values are written for a view; a new one changes this count.
    EXPECT_EQ(XPath(path, "count(//PREFS/VBOOL[starts-with(@n,\"TF-Viewport1\")])"), "13");

    Context(0).SetDrawLocators(true);
    // The second view is set as well, but the file holds nothing for it, so it must keep this
    // value while the first goes back to false.
    Context(1).SetDrawLocators(true);
    Db().SetModified(false);
    ASSERT_TRUE(app->OnFileNew());
    // Reopen is not used here because the panes must change between File New and the open; the
    // single pane can then only come from the file.
    Splitter().ShowFourPanes();
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(path.c_str())));
    EXPECT_FALSE(Context(0).GetDrawLocators());
    EXPECT_TRUE(Context(1).GetDrawLocators());
    EXPECT_TRUE(Splitter().IsSinglePane());
    // The camera keeps its field of view in the pane's shape.
    EXPECT_NEAR(Fovx(*Frame().Get3DView(0)->GetCamera()), fovx, 1e-9);
}

TEST_F(ViewSettingsTest, AProjectWithoutValuesOnlySwitchesApplyToAllOff) {
    ASSERT_TRUE(Start());
    const std::string path = Save("plain.qvi");
    std::string text = ReadFile(path);
    // [\s\S] also matches line ends, which a plain dot does not, so the whole block goes.
    text = std::regex_replace(text, std::regex("<PREFS>[\\s\\S]*</PREFS>\n?"), "");
    ASSERT_EQ(text.find("TF-"), std::string::npos);
    WriteFile(path, text);
    Context(0).SetDrawingMode(0, true);
    Context(0).SetDrawNormals(true);
    CsgDrawContext::SetApplyToAllViews(true);
    ASSERT_TRUE(Reopen(path));
    // Values missing from the file leave the view as it was; the option for all views is the
    // exception, where missing means off.
    EXPECT_EQ(Context(0).GetDrawingMode(), 0);
    EXPECT_TRUE(Context(0).GetDrawNormals());
    EXPECT_FALSE(CsgDrawContext::GetApplyToAllViews());
}

TEST_F(ViewSettingsTest, ABadAlphaAndABrokenCameraFromTheFileDoNoHarm) {
    ASSERT_TRUE(Start());
    Frame().Get3DView(0)->GetCamera()->GetTransformParams().SetTranslation(CsgCamera::Vect(0, 0, 12));
    const std::string path = Save("bad.qvi");
    std::string text = ReadFile(path);
    // The group is written $01 because digits follow: $1999 would be read as group 19 and then 99.
    text = std::regex_replace(text, std::regex("(TF-Viewport1_AlphaLevel\" v=\")[0-9]+"), "$01999");
    text = std::regex_replace(text, std::regex("(TF-Viewport1_Camera\" fovx=\")[^\"]+"), "$01nan");
    // regex_replace returns the text unchanged when nothing matches, so these checks make sure the
    // bad values really are in the file.
    ASSERT_NE(text.find("v=\"999\""), std::string::npos);
    ASSERT_NE(text.find("fovx=\"nan\""), std::string::npos);
    WriteFile(path, text);

    // A copy, not a reference, so that the load cannot alter the values compared against.
    const CsgCamera before = *Frame().Get3DView(0)->GetCamera();
    ASSERT_TRUE(Reopen(path));
    EXPECT_EQ(Context(0).GetAlphaLevel(), 255);
    const CsgCamera& after = *Frame().Get3DView(0)->GetCamera();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(std::isfinite(after.GetFrustum()[static_cast<std::size_t>(i)])) << i;
    // With nan in the file, the camera must still have the field of view it had before the load.
    EXPECT_NEAR(Fovx(after), Fovx(before), 1e-9);
}

} // namespace
