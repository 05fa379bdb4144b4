// The display bar's ids answered from and written into the active view's
// drawing state, over a scene with three views.
#include "RecordingAppScene.h"
#include "SceneKernelDocument.h"

#include "kernel/data/CqvDataControl.h"
#include "scene/graph/CsgDrawContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Three open views with the middle one active, so a write that strays to a view on either side can
// be seen. The helpers send one request each through the kernel, and doc.scene.calls records what
// the kernel asks of the scene.
class ViewOptionValues : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            doc.scene.OpenView();
        active = doc.scene.GetView(1);
        doc.scene.SetActiveView(active);
        doc.scene.calls.clear();
        doc.recorder.Clear();
    }
    // Both options are static in CsgDrawContext and outlive the document, so without this a test
    // that sets them would change the starting state of the next one.
    void TearDown() override {
        CsgDrawContext::SetApplyToAllViews(false);
        CsgDrawContext::SetPickNearest(true);
    }
    // The kernel fills the request in place. One it does not answer comes back without a value,
    // which HasBool can tell.
    CqvDataControl Get(std::int32_t id) {
        CqvDataControl request;
        request.Init(id);
        doc.kernel.GetValue(request);
        return request;
    }
    void SetBool(std::int32_t id, bool value) {
        CqvDataControl request;
        request.Init(id);
        request.SetBool(value);
        doc.kernel.SetValue(request);
    }
    void SetInt(std::int32_t id, std::int32_t value) {
        CqvDataControl request;
        request.Init(id);
        request.SetInt(value);
        doc.kernel.SetValue(request);
    }
    // For the radio group: one id stands for several buttons, the chosen one is given by the third
    // argument of Init, and no value is set.
    void SetParam(std::int32_t id, std::int32_t param) {
        CqvDataControl request;
        request.Init(id, -1, param);
        doc.kernel.SetValue(request);
    }
    // A choice travels as an index in the pointer field. It is a number cast to a pointer, never
    // an address to read through, and Choice casts it back.
    void SetChoice(std::int32_t id, std::intptr_t choice) {
        CqvDataControl request;
        request.Init(id);
        request.SetPointer(reinterpret_cast<void*>(choice));
        doc.kernel.SetValue(request);
    }
    static std::intptr_t Choice(const CqvDataControl& answer) {
        return reinterpret_cast<std::intptr_t>(answer.GetPointer());
    }
    // Keeps the order of the notifications and drops other kinds of event. The recorder is not
    // cleared here, so a test must do that between steps.
    Texts DataChanged() {
        Texts out;
        for (const std::string& e : doc.Events())
            if (e.rfind("Data ", 0) == 0)
                out.push_back(e);
        return out;
    }

    SceneKernelDocument doc;
    // Not owned. It keeps pointing at view 1 even after a test has made another view active.
    CsgDrawContext* active = nullptr;
};

TEST_F(ViewOptionValues, EnabledStatesFollowTheirMasterOptions) {
    // Transparency is on, so drawing mode 0 alone must account for the disabled controls. Both
    // values are written straight to the view, which announces nothing: the exact list below holds
    // no entry for them.
    active->SetDrawingMode(0, false);
    active->SetUseAlpha(true);
    EXPECT_FALSE(Get(15000570).IsEnabled());
    EXPECT_FALSE(Get(15000568).IsEnabled());
    EXPECT_FALSE(Get(15000569).IsEnabled());

    // Solid display through the radio group: the transparency controls are
    // notified at once and now enabled.
    SetParam(15000580, 2);
    EXPECT_EQ(active->GetDrawingMode(), 2);
    // The order counts: the dependent controls are announced first, the group's own id 15000580
    // last.
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000568/31", "Data 15000569/31", "Data 15000570/31",
                                    "Data 15000581/31", "Data 15000580/31"}));
    EXPECT_TRUE(Get(15000570).IsEnabled());
    EXPECT_TRUE(Get(15000568).IsEnabled());
    EXPECT_EQ(Get(15000569).GetString(), CqvString("Level"));
    EXPECT_EQ(Choice(Get(15000580)), 2);

    doc.recorder.Clear();
    SetBool(15000571, false);
    // The three dependent ids are announced, but not 15000571 itself, the option that was written.
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000572/31", "Data 15000573/31", "Data 15000574/31"}));
    for (std::int32_t id : {15000572, 15000573, 15000574})
        EXPECT_FALSE(Get(id).IsEnabled()) << id;
    doc.recorder.Clear();
    SetBool(15000575, false);
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000576/31"}));
    EXPECT_FALSE(Get(15000576).IsEnabled());
}

TEST_F(ViewOptionValues, EachToggleWritesItsOwnOption) {
    // The accessor reads the view directly, so a kernel that wrote and answered an id through the
    // same wrong option would still be noticed.
    struct Row {
        std::int32_t id;
        bool (CsgDrawContext::*get)() const;
    };
    const Row rows[] = {
        {15000570, &CsgDrawContext::GetUseAlpha},
        {15000571, &CsgDrawContext::GetDraw3dObjects},
        {15000572, &CsgDrawContext::GetBackFaceCulling},
        {15000573, &CsgDrawContext::GetDrawNormals},
        {15000574, &CsgDrawContext::GetDrawSmartEdges},
        {15000575, &CsgDrawContext::GetDrawLocators},
        {15000576, &CsgDrawContext::GetDrawLocatorLabels},
        {15000577, &CsgDrawContext::GetDrawBackgroundImage},
        {15000578, &CsgDrawContext::GetDrawCameras},
        {15000579, &CsgDrawContext::GetDrawGuidingLines},
        {15000581, &CsgDrawContext::GetDrawTextures},
        {15000582, &CsgDrawContext::GetAntialiasing},
    };
    for (const Row& row : rows) {
        const bool other = (doc.scene.GetView(0)->*row.get)();
        // Writing the opposite of view 0's value, then the value, then the opposite again forces
        // at least two real changes wherever the active view began. It ends on a value the other
        // views do not have, so a stray write would show.
        for (bool value : {!other, other, !other}) {
            SetBool(row.id, value);
            EXPECT_EQ((active->*row.get)(), value) << row.id;
            EXPECT_EQ(Get(row.id).GetBool(), value) << row.id;
        }
        // The other views keep their own state.
        EXPECT_EQ((doc.scene.GetView(0)->*row.get)(), other) << row.id;
        EXPECT_EQ((doc.scene.GetView(2)->*row.get)(), other) << row.id;
    }
}

TEST_F(ViewOptionValues, LevelConvertsBothWaysAndIsClampedBeforeConverting) {
    active->SetAlphaLevel(80);
    // The scales run in opposite directions and fractions are cut: (255 - 80) * 100 / 255 = 68.6
    // gives 68, while (100 - 68) * 255 / 100 = 81.6 gives 81. A round trip can thus move the alpha
    // value by one.
    EXPECT_EQ(Get(15000568).GetInt(), 68);
    SetInt(15000568, 68);
    EXPECT_EQ(active->GetAlphaLevel(), 81);
    struct Row {
        std::int32_t typed;
        int alpha;
    };
    // 150 counts as 100 and gives alpha 0, -20 counts as 0 and gives 255. For 50 the result 127.5
    // is cut to 127.
    for (const Row& row : {Row{0, 255}, Row{100, 0}, Row{150, 0}, Row{-20, 255}, Row{50, 127}}) {
        SetInt(15000568, row.typed);
        EXPECT_EQ(active->GetAlphaLevel(), row.alpha) << row.typed;
    }
    CqvDataControl range;
    range.Init(15000568);
    range.SetAspectMask(CqvDataControl::kAspectRange1);
    doc.kernel.GetValue(range);
    // Both start outside the expected range, so the checks cannot pass on values left unwritten.
    std::int32_t low = -1;
    std::int32_t high = -1;
    ASSERT_TRUE(range.GetIntRange(low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
}

TEST_F(ViewOptionValues, ApplyToAllViewsCopiesAndRedrawsAllElseOnlyTheActiveView) {
    SetBool(15000581, false);
    EXPECT_EQ(doc.scene.calls, (Texts{"GetActiveDrawContext", "RedrawActiveView"}));

    SetBool(15000594, true);
    EXPECT_TRUE(CsgDrawContext::GetApplyToAllViews());
    EXPECT_TRUE(Get(15000594).GetBool());
    // Switching the option on made calls of its own, which must not mix with those of the next
    // write.
    doc.scene.calls.clear();
    SetBool(15000581, true);
    // The copy has to come before the redraw, or the other views would be drawn with their old
    // options.
    EXPECT_EQ(doc.scene.calls,
              (Texts{"GetActiveDrawContext", "CopyViewOptionsToAllViews", "RedrawAllViews"}));
    // The texture option itself stays the active view's.
    EXPECT_TRUE(active->GetDrawTextures());

    // A list id stores nothing and still ends with the redraw.
    doc.scene.calls.clear();
    SetChoice(15000584, 1);
    EXPECT_EQ(doc.scene.calls,
              (Texts{"GetActiveDrawContext", "CopyViewOptionsToAllViews", "RedrawAllViews"}));
}

TEST_F(ViewOptionValues, ChoicesAndTheirListsWithOutOfRangeIndicesIgnored) {
    struct Row {
        std::int32_t id;
        std::int32_t listId;
        int count;
        const char* last;
        int (CsgDrawContext::*get)() const;
    };
    const Row rows[] = {
        {15000583, 15000584, 2, "Cull Front faces", &CsgDrawContext::GetCullFront},
        {15000585, 15000586, 3, "Back Fill", &CsgDrawContext::GetPolygonModeChoice},
        {15000587, 15000588, 2, "Light both faces", &CsgDrawContext::GetTwoSidedLighting},
        {15000589, 15000590, 9, "GL_SRC_ALPHA_SATURATE", &CsgDrawContext::GetBlendSourceChoice},
        {15000591, 15000592, 8, "GL_SRC_ALPHA_SATURATE", &CsgDrawContext::GetBlendDestinationChoice},
    };
    for (const Row& row : rows) {
        CqvDataControl list = Get(row.listId);
        EXPECT_EQ(list.GetItemCount(), row.count) << row.listId;
        // The highest valid index is count - 1. For 15000589 with its 9 items, 8 is stored, and
        // the later 9 and -1 must both leave 8 in place.
        SetChoice(row.id, row.count - 1);
        EXPECT_EQ((active->*row.get)(), row.count - 1) << row.id;
        EXPECT_EQ(Choice(Get(row.id)), row.count - 1) << row.id;
        // Blend factors are read from tables by these indices.
        SetChoice(row.id, row.count);
        SetChoice(row.id, -1);
        EXPECT_EQ((active->*row.get)(), row.count - 1) << row.id;
    }
    // The loop leaves the source choice at GL_SRC_ALPHA_SATURATE, whose OpenGL value is not zero,
    // so the index does reach a factor.
    EXPECT_NE(active->GetBlendSourceFactor(), 0u);
}

TEST_F(ViewOptionValues, PickNearestIsSharedAndAnsweredInverted) {
    // Picking the nearest is on at first, so the control reads false; setting it to true switches
    // nearest picking off.
    EXPECT_FALSE(Get(15000593).GetBool());
    SetBool(15000593, true);
    EXPECT_FALSE(CsgDrawContext::GetPickNearest());
    // The flag is static and not part of a view, so another active view must give the same answer.
    doc.scene.SetActiveView(doc.scene.GetView(2));
    EXPECT_TRUE(Get(15000593).GetBool());
}

TEST_F(ViewOptionValues, NoActiveViewAnswersAndChangesNothing) {
    doc.scene.SetActiveView(nullptr);
    CqvDataControl answer = Get(15000571);
    EXPECT_FALSE(answer.HasBool());
    SetParam(15000580, 0);
    // Without an active view even this static option is left unwritten, although it belongs to no
    // single view.
    SetBool(15000594, true);
    EXPECT_FALSE(CsgDrawContext::GetApplyToAllViews());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc.scene.GetView(i)->GetDrawingMode(), CsgDrawContext(nullptr).GetDrawingMode());
    // One look-up for each of the three requests, and no copy or redraw after it.
    EXPECT_EQ(doc.scene.calls,
              (Texts{"GetActiveDrawContext", "GetActiveDrawContext", "GetActiveDrawContext"}));
    EXPECT_TRUE(DataChanged().empty());
}

} // namespace
