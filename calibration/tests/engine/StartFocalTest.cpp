// The start search of an estimated focal length (and distortion) over the
// initial pair and the shots that see its markers.
#include "calibration/engine/StartFocal.h"
#include "calibration/tests/BoardScene.h"
#include "calibration/tests/HouseScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The views of the scene's shots as the driver hands them over: offsets from
// the principal point divided by the start focal length.
std::vector<FocalSearchView> ViewsOf(const house_scene::Scene& scene, const std::vector<int>& shots,
                                     double start, double noise, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> error(0.0, noise);
    std::vector<FocalSearchView> views;
    for (int shot : shots) {
        FocalSearchView view;
        view.pixels = start;
        for (int id = 0; id < static_cast<int>(scene.points.size()); ++id) {
            CqvVect2<double> pixel;
            if (!scene.Project(shot, scene.points[static_cast<std::size_t>(id)], pixel))
                continue;
            view.points.emplace(id, CqvVect2<double>((pixel.x + error(random) - 0.5 * scene.width) / start,
                                                     (pixel.y + error(random) - 0.5 * scene.height) / start));
        }
        views.push_back(std::move(view));
    }
    return views;
}

} // namespace

// Eight places around the house, every camera looking at its middle: two
// such views fit any focal length alike (their axes meet), the third and
// later views tell it. From every start the search finds the focal length,
// and the start is clearly refused.
TEST(StartFocal, PairAndNeighboursTellTheFocalLength) {
    const house_scene::Scene scene = house_scene::EightPlaceHouse();
    for (const double factor : {0.5, 0.75, 1.2, 1.5, 2.0}) {
        SCOPED_TRACE(factor);
        const double start = factor * scene.focal;
        const std::vector<FocalSearchView> views = ViewsOf(scene, {0, 1, 2, 3, 7}, start, 1.0, 3);
        const FocalSearchResult found = SearchStartFocal(views[0], views[1], std::span(views).subspan(2),
                                                         0.25 * scene.width / start, 8.0 * scene.width / start,
                                                         20.0, 0.0, false);
        ASSERT_TRUE(found.found);
        EXPECT_NEAR(found.scale * start / scene.focal, 1.0, 0.03);
        EXPECT_LT(found.cost, 4.0);
        EXPECT_GT(found.startCost, 2.0 * found.cost + 0.05);
    }
}

// The sample's two photographs of the front, alone: ten corners, eight of
// them on the front wall, fit every focal length alike, and the start is
// not refused.
TEST(StartFocal, PairThatFitsEveryFocalLengthLeavesTheStart) {
    const house_scene::Scene scene = house_scene::SampleHouse();
    for (const double factor : {0.75, 1.3}) {
        SCOPED_TRACE(factor);
        const double start = factor * scene.focal;
        const std::vector<FocalSearchView> views = ViewsOf(scene, {0, 1}, start, 1.0, 5);
        const FocalSearchResult found = SearchStartFocal(views[0], views[1], {}, 0.25 * scene.width / start,
                                                         8.0 * scene.width / start, 20.0, 0.0, false);
        ASSERT_TRUE(found.found);
        EXPECT_LE(found.startCost, 2.0 * found.cost + 0.05);
    }
}

// A board with strong barrel distortion: left out, it bends the markers and
// sends the focal length off; searched with it, both are found.
TEST(StartFocal, DistortedBoardGivesFocalLengthAndDistortion) {
    const board_scene::Board board = board_scene::MakeBoard(-0.3);
    const double start = 1.4 * board.focal;
    std::vector<FocalSearchView> views;
    for (int shot : {0, 1, 3, 5, 6, 7}) {
        FocalSearchView view;
        view.pixels = start;
        for (int id = 0; id < static_cast<int>(board.corners.size()); ++id) {
            CqvVect2<double> pixel;
            if (board.Project(shot, board.corners[static_cast<std::size_t>(id)], pixel))
                view.points.emplace(id, CqvVect2<double>((pixel.x - 0.5 * board.width) / start,
                                                         (pixel.y - 0.5 * board.height) / start));
        }
        views.push_back(std::move(view));
    }
    const FocalSearchResult found = SearchStartFocal(views[0], views[1], std::span(views).subspan(2),
                                                     0.25 * board.width / start, 8.0 * board.width / start, 20.0,
                                                     0.0, true);
    ASSERT_TRUE(found.found);
    EXPECT_NEAR(found.distortedScale * start / board.focal, 1.0, 0.03);
    EXPECT_NEAR(found.distortion, -0.3, 0.03);
    EXPECT_LT(found.distortedCost, 0.1);
    EXPECT_GT(found.cost, 2.0 * found.distortedCost + 0.05);
}

// Too few common markers, or no range: nothing found.
TEST(StartFocal, TooFewMarkersFindNothing) {
    FocalSearchView a, b;
    for (int id = 0; id < 5; ++id) {
        a.points.emplace(id, CqvVect2<double>(0.1 * id, 0.05 * id * id));
        b.points.emplace(id, CqvVect2<double>(0.1 * id + 0.02, 0.05 * id * id));
    }
    EXPECT_FALSE(SearchStartFocal(a, b, {}, 0.3, 5.0, 20.0, 0.0, false).found);
    a.points.emplace(5, CqvVect2<double>(0.3, -0.2));
    b.points.emplace(5, CqvVect2<double>(0.32, -0.2));
    EXPECT_FALSE(SearchStartFocal(a, b, {}, 5.0, 0.3, 20.0, 0.0, false).found);
}
