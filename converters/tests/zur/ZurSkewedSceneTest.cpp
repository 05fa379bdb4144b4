// Nested objects turned and scaled unequally along their axes (one sheared by
// its parent's scale), written by Qvml2Zur: the ZUR library reads every
// polygon back onto the scene's world corners (ZUR's z points the other way),
// and Zur2Qvml brings them back as they were.
#include "converters/tests/SceneReadBack.h"
#include "converters/zurclient/CPlxMgrHolder.h"
#include "converters/zurclient/CSimpleFeedback.h"

#include <gtest/gtest.h>

using namespace AvZur;
using namespace cvtest;

namespace {

// The scene file keeps six significant digits.
constexpr double kTolerance = 1e-5;

TEST(ZurPrograms, RotatedUnequallyScaledObjectsReadBackInPlace)
{
    const std::string qvml = DataPath("skewed.qvml");
    const auto scene = WorldFaces(qvml);
    ASSERT_EQ(scene.size(), 24u);
    ScratchFolder folder;
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Zur", {qvml, folder / "skewed.zur"}, errors), 0) << errors;

    CSimpleFeedback feedback;
    CPlxMgrHolder holder(&feedback, nullptr);
    holder.ReadFile((folder / "skewed.zur").c_str());
    CPlxObjectList<Vector3D>* points = holder->GetPoints();
    CPlxObjectList<CPlxPolygon>* polygons = holder->GetPolygons();
    std::vector<std::vector<P3>> read;
    for (int i = 0; i < polygons->GetCount(); ++i) {
        CIndexList* corners = polygons->getZurObject(i)->getPointIndices();
        std::vector<P3> face;
        for (int k = 0; k < corners->getCount(); ++k) {
            const int at = *corners->getZurObject(k);
            ASSERT_GE(at, 0);
            ASSERT_LT(at, points->GetCount());
            const Vector3D& p = *points->getZurObject(at);
            face.push_back(P3(p.x, p.y, -p.z));
        }
        read.push_back(face);
    }
    auto whole = [&](const std::vector<int>& pieces) {
        for (std::size_t s = 0; s < pieces.size(); ++s)
            EXPECT_EQ(pieces[s], 1) << "face " << s << " of " << scene[s].object;
    };
    whole(ExpectFacesOnScene(read, scene, kTolerance, "ZUR library"));

    ASSERT_EQ(RunProgram("Zur2Qvml", {folder / "skewed.zur", folder / "back.qvml"}, errors), 0) << errors;
    whole(ExpectFacesOnScene([&] {
        std::vector<std::vector<P3>> faces;
        for (const SceneFace& f : WorldFaces(folder / "back.qvml"))
            faces.push_back(f.corners);
        return faces;
    }(), scene, kTolerance, "Zur2Qvml"));
}

} // namespace
