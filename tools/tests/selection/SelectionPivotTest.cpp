// The selection tool's pivot sub-tool under a shown translate manipulator:
// the pivot keys and Shift reach it, the other keys do not, a key release
// without Shift leaves pivot editing, and a release on an edge hands the
// edge's direction to the manipulators as their reference.
#include <gtest/gtest.h>

#include "ManipTestHarness.h"
#include "tools/selection/CtfSelectionTool.h"

namespace {

using namespace maniptest;

class SelectionPivot : public ManipFixture {
protected:
    void SetUp() override {
        ManipFixture::SetUp();
        if (IsSkipped())
            return;
        box = AddBox(Vect(0.0, 0.0, 0.0));
        controller->ShowTranslate();
        owner = manipulators->GetShownTransformManip();
    }
    CsgMesh* box = nullptr;
    CtfManipTransformGeneral* owner = nullptr;
    CtfSelectionTool tool;
};

TEST_F(SelectionPivot, PivotKeysAndShiftReachThePivotSubTool) {
    ASSERT_NE(owner, nullptr);
    struct Case {
        const char* name;
        CqvToolEvent event;
        bool pivot;
    };
    const Case cases[] = {
        {"Shift", Key(7, CqvToolEvent::kShift), true},
        {"i", Char('i'), true},
        {"o", Char('o'), true},
        {"w", Char('w'), true},
        {"x", Char('x'), true},
        {"q", Char('q'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner->SetPivotMode(true);
        owner->SetPivotHint(true);
        tool.OnKeyDown(c.event);
        // The pivot sub-tool sets both flags to Shift held or Edit Pivot on;
        // any other path leaves them as they were.
        const bool shift = (c.event.GetFlags() & CqvToolEvent::kShift) != 0;
        EXPECT_EQ(owner->IsPivotMode(), c.pivot ? shift : true);
        EXPECT_EQ(owner->IsPivotHint(), c.pivot ? shift : true);
    }
    // A key released without Shift leaves pivot editing.
    owner->SetPivotMode(true);
    owner->SetPivotHint(true);
    tool.OnKeyUp(Char('q'));
    EXPECT_FALSE(owner->IsPivotMode());
    EXPECT_FALSE(owner->IsPivotHint());
}

TEST_F(SelectionPivot, AReleaseOnAnEdgeGivesTheManipulatorsItsDirection) {
    ASSERT_NE(owner, nullptr);
    SetMode(CsgScene::kEdgeMode);
    tool.SetSelectionType(2);
    CtfManipTransformGeneral::SetReferenceDirection(Vect(0.0, 0.0, 0.0));
    // The top face's edge along x at y = 1, z = 1.
    const CqvPoint p = WindowPixel(Vect(0.3, 1.0, 1.0));
    tool.OnButtonDown(Press(p));
    tool.OnButtonUp(CqvToolEvent(&view, 0, p, p, p));
    const Vect d = CtfManipTransformGeneral::GetReferenceDirection();
    EXPECT_NEAR(std::fabs(d.x), 1.0, 1e-9);
    EXPECT_NEAR(d.y, 0.0, 1e-9);
    EXPECT_NEAR(d.z, 0.0, 1e-9);
}

} // namespace
