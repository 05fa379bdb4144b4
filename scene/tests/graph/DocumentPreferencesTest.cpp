/*
 * Exercises a store of named values, kept apart by kind, and its passage to and from a preferences
 * element. Values go in through the setters, WriteTo copies them into the element, and ReadFrom
 * merges an element back into a store. Cameras get their own round trip, in which the receiving
 * camera's aspect ratio shapes the window it ends up with.
 */
#include "database/document/CqvDocumentPreferences.h"
#include "qvml/project/CqvmlPreferences.h"
#include "scene/graph/CsgCamera.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentPreferences, SettersReplaceAndGettersLeaveOutUnchanged) {
    CqvDocumentPreferences prefs;
    // Preset to 77, which a failed get must leave as it is.
    std::int32_t value = 77;
    EXPECT_FALSE(prefs.GetInteger("A", value));
    EXPECT_EQ(value, 77);
    prefs.SetInteger("A", 1);
    prefs.SetInteger("A", 2);
    ASSERT_TRUE(prefs.GetInteger("A", value));
    EXPECT_EQ(value, 2);
    prefs.SetString("A", "text");
    CqvString text;
    ASSERT_TRUE(prefs.GetString("A", text));
    EXPECT_EQ(text, CqvString("text"));
    prefs.Clear();
    EXPECT_FALSE(prefs.GetInteger("A", value));
    EXPECT_FALSE(prefs.GetString("A", text));
}

TEST(DocumentPreferences, WritesEachKindInNameOrder) {
    CqvDocumentPreferences prefs;
    prefs.SetInteger("b", 3);
    prefs.SetInteger("B", 1);
    prefs.SetInteger("a", 2);
    // An integer and a string may share a name, so this one is counted under both kinds: b, B, a
    // and same make 4 integers.
    prefs.SetInteger("same", 5);
    prefs.SetString("same", "x");
    prefs.SetBoolean("flag", true);
    prefs.SetReal("r", 0.1);
    CqvmlPreferences element;
    ASSERT_TRUE(prefs.WriteTo(element));
    ASSERT_EQ(element.GetIntegerValueCount(), 4);
    // Names sort by character code, so B (66) comes before a (97).
    EXPECT_EQ(element.GetIntegerValue(0)->GetName(), "B");
    EXPECT_EQ(element.GetIntegerValue(1)->GetName(), "a");
    EXPECT_EQ(element.GetIntegerValue(2)->GetName(), "b");
    EXPECT_EQ(element.GetStringValueCount(), 1);
    EXPECT_EQ(element.GetBooleanValueCount(), 1);
    ASSERT_EQ(element.GetRealValueCount(), 1);
    EXPECT_EQ(element.GetRealValue(0)->GetValue(), 0.1);
}

TEST(DocumentPreferences, ReadKeepsTheFirstOfEqualNamesAndLeavesOthers) {
    CqvmlPreferences element;
    // Both children are named A. On reading, the first value, 1, wins, whereas repeated SetInteger
    // calls keep the last.
    for (int v : {1, 2}) {
        CqvmlIntegerValue* child = element.AddIntegerValue();
        child->SetName("A");
        child->SetValue(v);
    }
    CqvDocumentPreferences prefs;
    // Absent from the element, so it shows that ReadFrom adds to the store instead of clearing it
    // first.
    prefs.SetInteger("kept", 9);
    ASSERT_TRUE(prefs.ReadFrom(element));
    std::int32_t value = 0;
    ASSERT_TRUE(prefs.GetInteger("A", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(prefs.GetInteger("kept", value));
    EXPECT_EQ(value, 9);

    CqvmlPreferences empty;
    EXPECT_TRUE(prefs.ReadFrom(empty));
}

TEST(DocumentPreferences, CameraKeepsFieldOfViewAndPrincipalPoint) {
    // A window of 0.8 by 0.6 matches the aspect ratio 4:3.
    CsgCamera stored;
    stored.SetAspectRatio(4.0 / 3.0);
    stored.SetFrustum(-0.3, 0.5, -0.2, 0.4, 0.5, 100.0);
    stored.GetTransformParams().SetTranslation(CsgCamera::Vect(1, 2, 3));
    CqvDocumentPreferences prefs;
    prefs.SetCamera("view", stored);

    CqvmlPreferences element;
    ASSERT_TRUE(prefs.WriteTo(element));
    ASSERT_EQ(element.GetCameraFrameCount(), 1);
    ASSERT_NE(element.GetCameraFrame(0)->GetTranslation(), nullptr);
    EXPECT_DOUBLE_EQ(element.GetCameraFrame(0)->GetTranslation()->GetZ(), 3.0);

    CqvDocumentPreferences read;
    ASSERT_TRUE(read.ReadFrom(element));
    CsgCamera same;
    // The window edges are measured at the near plane, so the receiving camera gets the same clip
    // planes and aspect ratio before the read.
    same.SetAspectRatio(stored.GetAspectRatio());
    same.SetClipPlanes(stored.GetNear(), stored.GetFar());
    ASSERT_TRUE(read.GetCamera("view", same));
    const CsgCamera::Frustum a = stored.GetFrustum();
    const CsgCamera::Frustum b = same.GetFrustum();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(same.GetTransformParams().GetTranslation().y, 2.0);

    // Twice the aspect ratio: same left and right, half the top and bottom.
    CsgCamera wide;
    // The ratio becomes 8:3, so a width of 0.8 leaves a height of 0.3: bottom -0.2 becomes -0.1
    // and top 0.4 becomes 0.2.
    wide.SetAspectRatio(stored.GetAspectRatio() * 2.0);
    wide.SetClipPlanes(stored.GetNear(), stored.GetFar());
    ASSERT_TRUE(prefs.GetCamera("view", wide));
    const CsgCamera::Frustum c = wide.GetFrustum();
    EXPECT_NEAR(c[0], a[0], 1e-12);
    EXPECT_NEAR(c[1], a[1], 1e-12);
    EXPECT_NEAR(c[2], a[2] / 2.0, 1e-12);
    EXPECT_NEAR(c[3], a[3] / 2.0, 1e-12);

    // A missing name must leave the camera's frustum as it was.
    CsgCamera untouched;
    const CsgCamera::Frustum before = untouched.GetFrustum();
    EXPECT_FALSE(prefs.GetCamera("missing", untouched));
    EXPECT_EQ(untouched.GetFrustum(), before);
}

} // namespace
