// Pixel probes of the translate manipulator in the off-screen view: each
// axis handle in its colour at its projected pixel, the hovered one yellow.
#include "ManipTestHarness.h"

#include "tools/CtfManipTranslate.h"

#include <cmath>

namespace {

using namespace maniptest;

class ManipDrawTest : public ManipFixture {
protected:
    CtfManipTranslate& Translate() { return manipulators->GetTranslateManip(); }
    // The world point of the manipulator's frame at local (unit = its size).
    Vect FramePoint(const Vect& local) {
        const Vect p = Translate().GetPlacement().GetTranslation();
        return p + Translate().GetPlacement().TransformVector(local) * context.GetWorldSizeOfPixels(p, 100);
    }
    std::array<int, 3> ProbeAt(const Vect& world) {
        const CqvPoint2d v = context.Project({world.x, world.y, world.z, 1.0});
        unsigned char rgb[3] = {1, 2, 3};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    void Draw() {
        LoadCamera();
        Translate().DrawLocal(context, nullptr);
        glFinish();
    }
};

TEST_F(ManipDrawTest, HandlesShowInTheirAxisColoursAndTheHoveredOneInYellow) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    const Vect xHead = FramePoint(Vect(1.03, 0.0, 0.0));
    const Vect yHead = FramePoint(Vect(0.0, 1.03, 0.0));
    Draw();
    EXPECT_EQ(ProbeAt(xHead), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(ProbeAt(yHead), (std::array<int, 3>{0, 255, 0}));
    // The Z arrow points at the camera and covers the centre.
    EXPECT_EQ(ProbeAt(FramePoint(Vect(0.0, 0.0, 0.0))), (std::array<int, 3>{0, 0, 255}));
    // Nothing beyond the arrow heads.
    EXPECT_EQ(ProbeAt(FramePoint(Vect(1.3, 0.0, 0.0))), (std::array<int, 3>{0, 0, 0}));

    controller->OnMouseMove(CqvToolEvent(&view, 0, WindowPixel(xHead)));
    EXPECT_EQ(Translate().GetHoveredHandle(), 1);
    Draw();
    EXPECT_EQ(ProbeAt(xHead), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(ProbeAt(yHead), (std::array<int, 3>{0, 255, 0}));

    // Hovering nothing clears the hovered handle.
    controller->OnMouseMove(CqvToolEvent(&view, 0, CqvPoint(20, 380)));
    EXPECT_EQ(Translate().GetHoveredHandle(), -1);
    Draw();
    EXPECT_EQ(ProbeAt(xHead), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(ManipDrawTest, AfterFlipAxesTheArrowsPointTheOtherWay) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    constexpr std::int32_t kEnd = 16;
    controller->OnKeyDown(Key(kEnd));
    controller->OnKeyUp(Key(kEnd));
    EXPECT_EQ(Translate().GetAxisSign(), -1.0);
    Draw();
    EXPECT_EQ(ProbeAt(FramePoint(Vect(-1.03, 0.0, 0.0))), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(ProbeAt(FramePoint(Vect(1.03, 0.0, 0.0))), (std::array<int, 3>{0, 0, 0}));
    controller->OnKeyDown(Key(kEnd));
    EXPECT_EQ(Translate().GetAxisSign(), 1.0);
}

TEST_F(ManipDrawTest, AnInactiveManipulatorDrawsNothing) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    controller->ShowManipulator(CtfToolController::kNone);
    Draw();
    EXPECT_EQ(ProbeAt(FramePoint(Vect(1.03, 0.0, 0.0))), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
