// A locator placed through its properties: its database point, which the
// save writes and the calibration starts from, follows the object.
#include "CalibrationDocument.h"

#include "database/shots/CqvLocator.h"
#include "kernel/data/CqvDataControl.h"
#include "scene/actions/CsgCalibrateAction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using calibration_test::CalibrationDocument;
using V3 = CqvVect3<double>;

constexpr std::int32_t kTransformId = 15000000;

V3 PointOf(const CqvLocator& locator) {
    return V3(locator.m_x, locator.m_y, locator.m_z);
}

void ExpectAt(CalibrationDocument& doc, std::int32_t object, const V3& at) {
    const V3 point = PointOf(*doc.Locator(object).GetLocator());
    const V3 placed = doc.Locator(object).GetTransformParams().GetTranslation();
    EXPECT_TRUE(doc.Locator(object).GetLocator()->m_hasPosition);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ((&point.x)[i], (&at.x)[i]) << "point " << i;
        EXPECT_DOUBLE_EQ((&placed.x)[i], (&at.x)[i]) << "object " << i;
    }
}

TEST(LocatorPlacement, ATypedPositionMovesThePointThroughSaveReopenAndTheCalibrationsUndo) {
    CalibrationDocument doc;
    const std::int32_t object = doc.AddLocator(1);
    CqvLocator& locator = *doc.Locator(object).GetLocator();
    locator.m_hasPosition = true;
    locator.m_x = 1.0, locator.m_y = 2.0, locator.m_z = 3.0;
    doc.Locator(object).GetTransformParams().SetTranslation(V3(1.0, 2.0, 3.0));
    doc.scene.SelectEntity(&doc.Locator(object), false);

    // The property page writes one component at a time.
    for (const auto& [p, value] : {std::pair{0, 7.0}, {1, 8.0}}) {
        CqvDataControl request;
        request.Init(kTransformId, -1, p);
        request.SetDouble(value);
        doc.kernel.SetValue(request);
    }
    ExpectAt(doc, object, V3(7.0, 8.0, 3.0));
    // And a whole placement at once.
    CsgTransformParams placed = doc.Locator(object).GetTransformParams();
    placed.SetTranslation(V3(7.0, 8.0, 9.0));
    doc.kernel.ChangeTransformProperty(&doc.Locator(object), kTransformId, placed);
    ExpectAt(doc, object, V3(7.0, 8.0, 9.0));

    // The file holds the new place.
    const std::string path = (std::filesystem::temp_directory_path() / "tf-locator-placement.qvi").string();
    ASSERT_TRUE(doc.Database().SaveQvml(CqvString(path), 2, -1, false));
    {
        CqvDatabase reopened(true);
        ASSERT_TRUE(reopened.LoadQvml(CqvString(path), -1, nullptr));
        auto cursor = reopened.GetLocatorIterator();
        ASSERT_EQ(cursor.GetCount(), 1);
        const V3 read = PointOf(*cursor.GetCurrent());
        EXPECT_EQ(read.x, 7.0);
        EXPECT_EQ(read.y, 8.0);
        EXPECT_EQ(read.z, 9.0);
    }
    std::filesystem::remove(path);

    // A calibration moves it; its undo brings it back to where it was typed.
    doc.kernel.PerformAction(new CsgCalibrateAction({{object, V3(4.0, 5.0, 6.0)}}, {}, {}, &doc.Database()),
                             false);
    ExpectAt(doc, object, V3(4.0, 5.0, 6.0));
    doc.Actions().Undo(1, false);
    ExpectAt(doc, object, V3(7.0, 8.0, 9.0));
    // Undoing the typing goes back to the first place, and redo forward again.
    doc.Actions().Undo(3, false);
    ExpectAt(doc, object, V3(1.0, 2.0, 3.0));
    doc.Actions().Redo(3);
    ExpectAt(doc, object, V3(7.0, 8.0, 9.0));
}

// The pivot the user placed on a locator stays through a calibration and its
// undo, and the locator stays where the calibration puts it.
TEST(LocatorPlacement, PivotOffsetsStayThroughACalibrationAndItsUndo) {
    CalibrationDocument doc;
    const std::int32_t object = doc.AddLocator(1);
    CqvLocator& locator = *doc.Locator(object).GetLocator();
    locator.m_hasPosition = true;
    locator.m_x = 1.0, locator.m_y = 2.0, locator.m_z = 3.0;
    CsgTransformParams& placement = doc.Locator(object).GetTransformParams();
    placement.SetTranslation(V3(1.0, 2.0, 3.0));
    placement.SetScalingPivot(V3(0.5, 0.0, 0.0));
    placement.SetRotationPivot(V3(0.0, 0.25, -1.0));
    const V3 rotationOffset = placement.GetRotationPivotOffset();
    const V3 scalingOffset = placement.GetScalingPivotOffset();
    const auto expectPivot = [&] {
        const CsgTransformParams& now = doc.Locator(object).GetTransformParams();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((&now.GetRotationPivotOffset().x)[i], (&rotationOffset.x)[i]) << i;
            EXPECT_EQ((&now.GetScalingPivotOffset().x)[i], (&scalingOffset.x)[i]) << i;
        }
    };
    doc.kernel.PerformAction(new CsgCalibrateAction({{object, V3(4.0, 5.0, 6.0)}}, {}, {}, &doc.Database()),
                             false);
    ExpectAt(doc, object, V3(4.0, 5.0, 6.0));
    expectPivot();
    // The placement is the point: a pivot moves nothing without a rotation.
    const V3 origin = doc.Locator(object).GetTransformParams().TransformPoint(V3());
    EXPECT_DOUBLE_EQ(origin.x, 4.0);
    EXPECT_DOUBLE_EQ(origin.z, 6.0);
    doc.Actions().Undo(1, false);
    ExpectAt(doc, object, V3(1.0, 2.0, 3.0));
    expectPivot();
    doc.Actions().Redo(1);
    expectPivot();
}

} // namespace
