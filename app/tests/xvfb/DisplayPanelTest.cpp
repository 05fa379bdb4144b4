// The Display Properties panel by clicks on its real buttons: every control
// reads and writes the active view's drawing state through the scene kernel,
// and with Apply to All Views a change reaches every shown view.
#include "PanelTestSupport.h"

#include "app/views/CtfDisplayCtrl.h"
#include "app/views/CtfDisplayWnd.h"
#include "scene/graph/CsgDrawContext.h"

#include "toolkit/widgets/CgdButton.h"
#include <QCursor>

using namespace paneltest;

namespace {

using Id = CtfDisplayCtrl::ChildId;

class DisplayPanelTest : public PanelTest {
protected:
    CtfDisplayCtrl* Panel() {
        auto* bar = dynamic_cast<CtfDisplayWnd*>(Frame().GetDisplayBar());
        return bar != nullptr ? bar->GetDisplayCtrl() : nullptr;
    }
    QWidget* QtOf(int id) {
        CgdWidget* control = Panel()->FindControl(id);
        return control != nullptr ? CpfQtBackend::GetInstance().WidgetOf(control->GetWnd()) : nullptr;
    }
    void ClickOn(int id) {
        QWidget* widget = QtOf(id);
        ASSERT_NE(widget, nullptr) << id;
        const QPoint at = widget->rect().center();
        // The button asks where the pointer is when it is released.
        QCursor::setPos(widget->mapToGlobal(at));
        QTest::mouseMove(widget, at);
        QTest::qWait(30);
        Settle();
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at, 20);
        Settle();
    }
    void Settle() {
        QApplication::processEvents();
        CpfQtBackend::GetInstance().RunIdle();
        QApplication::processEvents();
    }
    // Whether the data server enables the control's value now (what the
    // control shows at its next refresh).
    bool Enabled(int id) {
        CqvDataControl request;
        request.Init(Panel()->FindControl(id)->GetDataId(), -1, -1);
        request.SetAspectMask(CqvDataControl::kAspectAll);
        static_cast<CqvDataServer&>(Doc().GetKernel()).GetValue(request);
        return !request.IsUnserved() && request.IsEnabled();
    }
    // Whether the control on screen takes input.
    bool Shown(int id) {
        QWidget* widget = QtOf(id);
        return widget != nullptr && widget->isEnabled();
    }
    CsgDrawContext& Active() { return *ActiveView()->GetDrawContext(); }
    // Types a level into the edit and confirms it.
    void TypeLevel(const char* text) {
        QWidget* edit = QtOf(Id::kLevel);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QTest::keyClick(edit, Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }
    // Pixels of the view that differ from its ground (the corner's colour).
    int DrawnPixels(int view) {
        const QImage image = GrabView(view);
        if (image.isNull())
            return -1;
        const QRgb ground = image.pixel(0, 0) & 0xFFFFFF;
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += (image.pixel(x, y) & 0xFFFFFF) != ground;
        return drawn;
    }
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(Panel(), nullptr);
        Settle();
    }
};

TEST_F(DisplayPanelTest, TransparencyAndLevelFollowTheDrawingMode) {
    EXPECT_EQ(Frame().GetDisplayBar()->windowTitle().toStdString(), "Display Properties");
    ClickOn(Id::kWireframe);
    EXPECT_EQ(Active().GetDrawingMode(), 0);
    EXPECT_FALSE(Enabled(Id::kTransparency));
    EXPECT_FALSE(Enabled(Id::kLevel));

    ClickOn(Id::kSolid);
    EXPECT_EQ(Active().GetDrawingMode(), 2);
    EXPECT_TRUE(Enabled(Id::kTransparency));
    if (!Active().GetUseAlpha())
        ClickOn(Id::kTransparency);
    ASSERT_TRUE(Active().GetUseAlpha());
    EXPECT_TRUE(Enabled(Id::kLevel));
    ClickOn(Id::kTransparency);
    EXPECT_FALSE(Active().GetUseAlpha());
    EXPECT_TRUE(Enabled(Id::kTransparency));
    EXPECT_FALSE(Enabled(Id::kLevel));
}

TEST_F(DisplayPanelTest, TheControlsOnScreenGreyOutWithTheirRule) {
    ClickOn(Id::kWireframe);
    EXPECT_FALSE(Shown(Id::kTransparency));
    EXPECT_FALSE(Shown(Id::kLevel));

    ClickOn(Id::kSolid);
    EXPECT_TRUE(Shown(Id::kTransparency));
    if (!Active().GetUseAlpha())
        ClickOn(Id::kTransparency);
    EXPECT_TRUE(Shown(Id::kLevel));
    ClickOn(Id::kTransparency);
    EXPECT_TRUE(Shown(Id::kTransparency));
    EXPECT_FALSE(Shown(Id::kLevel));
}

TEST_F(DisplayPanelTest, LevelZeroIsOpaqueAndLevelHundredFullyTransparent) {
    ClickOn(Id::kSolid);
    if (!Active().GetUseAlpha())
        ClickOn(Id::kTransparency);
    ASSERT_TRUE(Enabled(Id::kLevel));
    struct Case {
        const char* typed;
        int alpha;
    };
    for (const Case& c : {Case{"0", 255}, Case{"100", 0}}) {
        TypeLevel(c.typed);
        EXPECT_EQ(Active().GetAlphaLevel(), c.alpha) << c.typed;
    }
    // A level outside 0..100 is refused: the alpha stays.
    TypeLevel("150");
    EXPECT_EQ(Active().GetAlphaLevel(), 0);
}

TEST_F(DisplayPanelTest, Hiding3dObjectsDisablesTheirThreeOptions) {
    if (!Active().GetDraw3dObjects())
        ClickOn(Id::k3dObjects);
    for (int id : {Id::kBackFaceCulling, Id::kFaceNormals, Id::kSmartEdges})
        EXPECT_TRUE(Enabled(id)) << id;
    ClickOn(Id::k3dObjects);
    EXPECT_FALSE(Active().GetDraw3dObjects());
    for (int id : {Id::kBackFaceCulling, Id::kFaceNormals, Id::kSmartEdges})
        EXPECT_FALSE(Enabled(id)) << id;
    // Locator labels follow the locators the same way.
    if (!Active().GetDrawLocators())
        ClickOn(Id::kLocators);
    EXPECT_TRUE(Enabled(Id::kLocatorLabels));
    ClickOn(Id::kLocators);
    EXPECT_FALSE(Enabled(Id::kLocatorLabels));
}

TEST_F(DisplayPanelTest, ApplyToAllViewsChangesEveryShownView) {
    Frame().GetSplitter()->ShowFourPanes();
    Frame().GetSplitter()->SetCurrentPane(Frame().Get3DView(0));
    // A camera object where views 1 and 2 look, in front of their eyes: its
    // body reaches a unit towards them, so at the origin it filled the view
    // and showed only as two edges at some window sizes.
    auto* camera = new CsgCamera;
    camera->GetTransformParams().SetTranslation(CsgTransformParams::Vect(0.0, 0.0, -3.0));
    Insert(camera);
    for (int view : {0, 1})
        Frame().Get3DView(view)->GetDrawContext()->SetDrawCameras(true);
    Settle();
    const int shown1 = DrawnPixels(0), shown2 = DrawnPixels(1);
    ASSERT_GT(shown1, 0);
    ASSERT_GT(shown2, 0);

    ASSERT_FALSE(CsgDrawContext::GetApplyToAllViews());
    ClickOn(Id::kApplyToAll);
    EXPECT_TRUE(CsgDrawContext::GetApplyToAllViews());
    ClickOn(Id::kCameras);
    for (int view : {0, 1, 2, 3})
        EXPECT_FALSE(Frame().Get3DView(view)->GetDrawContext()->GetDrawCameras()) << view;
    EXPECT_LT(DrawnPixels(0), shown1);
    EXPECT_LT(DrawnPixels(1), shown2);

    // Without it only the active view changes.
    ClickOn(Id::kApplyToAll);
    EXPECT_FALSE(CsgDrawContext::GetApplyToAllViews());
    ClickOn(Id::kCameras);
    EXPECT_TRUE(Active().GetDrawCameras());
    EXPECT_FALSE(Frame().Get3DView(1)->GetDrawContext()->GetDrawCameras());
    EXPECT_EQ(DrawnPixels(0), shown1);
    EXPECT_LT(DrawnPixels(1), shown2);
}

} // namespace
