// Pixel probes of the translate manipulator in the off-screen view: each
// axis handle in its colour at its projected pixel, the hovered one yellow.
#include "ManipTestHarness.h"

#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"

#include <cmath>

namespace {

using namespace maniptest;

// Fixture for reading pixels back. FramePoint turns a spot on the manipulator into a world point,
// Draw renders it, and ProbeAt reads the colour at that point's projection. The pixels come from
// the last Draw, so a change of hover or of axis sign needs a new Draw before the next probe.
class ManipDrawTest : public ManipFixture {
protected:
    CtfManipTranslate& Translate() { return manipulators->GetTranslateManip(); }
    // The world point of the manipulator's frame at local (unit = its size).
    Vect FramePoint(const Vect& local) {
        // The handles keep a constant size on screen, so a local length of 1 is the world size of
        // 100 pixels at the manipulator's own position. A local x of 1.03 therefore lies 103
        // pixels from the centre.
        const Vect p = Translate().GetPlacement().GetTranslation();
        return p + Translate().GetPlacement().TransformVector(local) * context.GetWorldSizeOfPixels(p, 100);
    }
    std::array<int, 3> ProbeAt(const Vect& world) {
        const CqvPoint2d v = context.Project({world.x, world.y, world.z, 1.0});
        // The starting value 1, 2, 3 matches none of the colours expected below, so a read that
        // writes nothing fails the test instead of passing as black.
        unsigned char rgb[3] = {1, 2, 3};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // glReadPixels counts rows from the bottom. The projected y is passed on unflipped, and
        // floor picks the pixel that contains the point.
        glReadPixels(static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    void Draw() {
        // The camera matrices have to be loaded before DrawLocal, which is called here directly
        // and not through a view's redraw.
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

    // Flags of 0 mean a move with no button held, which hovers and does not drag. Handle 1 is the
    // X axis, and -1 below stands for no handle.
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
    // The key acts as a toggle: the first press turns the sign to -1, the second one at the end of
    // the test brings it back to 1.
    controller->OnKeyDown(Key(kEnd));
    controller->OnKeyUp(Key(kEnd));
    EXPECT_EQ(Translate().GetAxisSign(), -1.0);
    Draw();
    // FramePoint works from the placement and takes no account of the axis sign, so the flipped X
    // head is looked up at -1.03 and its former spot must be black.
    EXPECT_EQ(ProbeAt(FramePoint(Vect(-1.03, 0.0, 0.0))), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(ProbeAt(FramePoint(Vect(1.03, 0.0, 0.0))), (std::array<int, 3>{0, 0, 0}));
    controller->OnKeyDown(Key(kEnd));
    EXPECT_EQ(Translate().GetAxisSign(), 1.0);
}

// Pixels of one colour in the whole view.
int CountColour(const std::array<int, 3>& colour) {
    // The buffer and the read below both assume a view of 400 by 400 pixels with three bytes each.
    // They must change together with the size of the off-screen view.
    std::vector<unsigned char> rgb(400 * 400 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 400, 400, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int count = 0;
    // The match is exact in all three channels, so a pixel blended with its background is not
    // counted.
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        if (rgb[i] == colour[0] && rgb[i + 1] == colour[1] && rgb[i + 2] == colour[2])
            ++count;
    return count;
}

TEST_F(ManipDrawTest, DuringADragTheStartPositionShowsAsAGreyGhostAndThePressedHandleInYellow) {
    AddBox(Vect(0.0, 0.0, 0.0));
    const std::array<int, 3> grey{150, 150, 150}, yellow{255, 255, 0};
    struct Case {
        const char* name;
        void (CtfToolController::*show)();
        CqvPoint from, to;
    };
    // The presses land on a handle around the centre (200, 200): 103 pixels right for the
    // translate arrow, 71 right and 71 up for the ring (a radius of about 100), 100 right for the
    // scale handle.
    const Case cases[] = {
        {"translate", &CtfToolController::ShowTranslate, CqvPoint(303, 200), CqvPoint(343, 200)},
        {"rotate", &CtfToolController::ShowRotate, CqvPoint(271, 129), CqvPoint(200, 100)},
        {"scale", &CtfToolController::ShowScale, CqvPoint(300, 200), CqvPoint(340, 200)},
    };
    for (const Case& c : cases) {
        (controller.get()->*c.show)();
        auto* manip = dynamic_cast<CtfManipTransformGeneral*>(controller->GetPickedManipulator());
        ASSERT_NE(manip, nullptr) << c.name;
        const CqvToolEvent down = Press(c.from);
        // PrepareButtonDown picks the target, so it has to run before OnButtonDown. The assertion
        // between them stops the case if the press missed the manipulator.
        controller->PrepareButtonDown(down);
        ASSERT_EQ(controller->GetTarget(), manip) << c.name;
        controller->OnButtonDown(down);
        controller->OnMouseDrag(DragTo(c.to));
        // Drawn while the button is still down, as the ghost belongs to the drag. The picked
        // manipulator is drawn directly because Draw goes to the translate one.
        LoadCamera();
        manip->DrawLocal(context, nullptr);
        glFinish();
        EXPECT_GT(CountColour(grey), 20) << c.name;
        EXPECT_GT(CountColour(yellow), 20) << c.name;
        // Only the pressed handle is drawn: no other axis colour.
        EXPECT_EQ(CountColour({0, 255, 0}), 0) << c.name;
        controller->OnButtonUp(DragTo(c.to));
        Draw();
        EXPECT_EQ(CountColour(grey), 0) << c.name;
        // The box back where it was for the next case.
        main.GetActionManager().Undo(1, false);
    }
}

TEST_F(ManipDrawTest, AnInactiveManipulatorDrawsNothing) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    // DrawLocal is still called on the manipulator after this, so it must itself draw nothing when
    // inactive. The controller does not shield it here.
    controller->ShowManipulator(CtfToolController::kNone);
    Draw();
    EXPECT_EQ(ProbeAt(FramePoint(Vect(1.03, 0.0, 0.0))), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
