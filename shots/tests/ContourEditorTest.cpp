/*
 * Drives contour editing through the shot kernel of a whole Document and reads the results back
 * from its database by contour id. A drag is a Begin call, some Update calls and an End call,
 * which together make one undo step; the other edits are single calls. Several tests then undo and
 * redo the edit and compare the node coordinates each time. Contours are looked up by id again
 * after an edit, because it may put another object under the same id.
 */
#include "ShotKernelSupport.h"

#include "kernel/data/CqvActionManager.h"
#include "shots/CshotChangeCameraAction.h"

namespace {

using namespace shtest;
using Points = std::vector<std::pair<double, double>>;

// A document with one selected shot that has a contour mask.
struct ShotWithMask {
    // The selection matters to node deletion: with a second shot selected as well,
    // DeleteContourNodes leaves the contour alone.
    ShotWithMask() {
        shot = doc.Shots().AddShot(MakeShot(200, 100));
        doc.Db().GetShot(shot)->CreateMask();
        doc.SelectOnly(shot);
    }
    CqvMaskContour* Mask() { return static_cast<CqvMaskContour*>(doc.Db().GetShot(shot)->GetMask()); }
    // Null when the id has no contour or one of another type, so a test can check with it that a
    // contour is still there.
    CqvPolygon2D* Contour(std::int32_t id) { return dynamic_cast<CqvPolygon2D*>(doc.Db().GetContour(id)); }
    std::int32_t Add(std::initializer_list<std::pair<double, double>> points) {
        return doc.Shots().AddContourToShot(shot, 0, MakePolygon(points), -1);
    }
    // A running total since the listener was made, so a test compares the difference between two
    // calls.
    int Polygon2DNotices() const { return static_cast<int>(listener.Of(4000001, 0).size()); }

    Document doc;
    Listener listener;
    std::int32_t shot = -1;
};

TEST(ContourEditor, DragMovesByTheSumOfUpdatesAsOneStep) {
    ShotWithMask s;
    const std::int32_t a = s.Add({{0, 0}, {10, 0}, {10, 10}});
    const std::int32_t b = s.Add({{50, 50}, {60, 50}, {60, 60}});
    const int steps = s.doc.GetUndoCount();
    s.doc.Shots().BeginMoveContours({a, b});
    // Each update adds to the ones before: (1, 0), (1, 0) and (0, 2) make (2, 2), which takes node
    // (10, 10) to (12, 12).
    for (auto [dx, dy] : Points{{1, 0}, {1, 0}, {0, 2}})
        s.doc.Shots().UpdateMoveContours(dx, dy);
    // Moved in the database while the drag is still going on.
    EXPECT_EQ(Nodes(s.Contour(a)), (Points{{2, 2}, {12, 2}, {12, 12}}));
    s.doc.Shots().EndMoveContours();
    EXPECT_EQ(s.doc.GetUndoCount(), steps + 1);
    EXPECT_EQ(Nodes(s.Contour(b)), (Points{{52, 52}, {62, 52}, {62, 62}}));
    s.doc.UndoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(a)), (Points{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(Nodes(s.Contour(b)), (Points{{50, 50}, {60, 50}, {60, 60}}));
    s.doc.RedoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(a)), (Points{{2, 2}, {12, 2}, {12, 12}}));
}

TEST(ContourEditor, NodeDragMovesOnlyItsNodesAndKeepsFlags) {
    ShotWithMask s;
    const std::int32_t id = s.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}});
    // Flags 1 to 5 differ from each other and from the 0 of a newly inserted node, so a flag lost
    // or moved to another node shows.
    for (int i = 0; i < 5; ++i)
        s.Contour(id)->GetNode(i)->flag = static_cast<unsigned char>(i + 1);
    // The nodes are given by index. Nodes 0 and 3 move by (3, 4) in total, so (0, 10) ends at (3,
    // 14).
    s.doc.Shots().BeginMoveContourNodes(id, {0, 3});
    s.doc.Shots().UpdateMoveContourNodes(2, 3);
    s.doc.Shots().UpdateMoveContourNodes(1, 1);
    s.doc.Shots().EndMoveContourNodes();
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{3, 4}, {10, 0}, {10, 10}, {3, 14}, {5, 5}}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.Contour(id)->GetNode(i)->flag, i + 1);
    s.doc.UndoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}));
}

TEST(ContourEditor, DragUpdatesIgnoreAnotherCurrentAction) {
    ShotWithMask s;
    const std::int32_t id = s.Add({{0, 0}, {10, 0}, {10, 10}});
    // The camera change is now the current action. The contour calls that follow have no drag of
    // their own and must neither move anything nor end the camera change.
    s.doc.Shots().BeginChangeCamera({s.shot}, true);
    s.doc.Shots().UpdateMoveContours(5, 5);
    s.doc.Shots().EndMoveContours();
    EXPECT_NE(dynamic_cast<CshotChangeCameraAction*>(s.doc.Actions().GetCurrentAction()), nullptr);
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{0, 0}, {10, 0}, {10, 10}}));
    s.doc.Shots().EndChangeCamera(true);
}

TEST(ContourEditor, DeletingNodesReplacesTheContourUnderItsId) {
    ShotWithMask s;
    const std::int32_t id = s.Add({{0, 0}, {1, 0}, {2, 0}, {3, 3}, {0, 3}});
    CqvPolygon2D* old = s.Contour(id);
    auto nodes = old->GetNodes();
    std::vector<CshotKernel::NodeIterator> doomed;
    nodes.Next();
    // Stores a copy of the iterator, so doomed holds nodes 1 and 2 although the same iterator
    // moves on.
    doomed.push_back(nodes);
    nodes.Next();
    doomed.push_back(nodes);
    const int notices = s.Polygon2DNotices();
    s.doc.Shots().DeleteContourNodes(id, doomed);

    CqvPolygon2D* now = s.Contour(id);
    EXPECT_EQ(Nodes(now), (Points{{0, 0}, {3, 3}, {0, 3}}));
    // The mask has its own pointer under the id, which must follow to the new polygon.
    EXPECT_EQ(s.Mask()->FindFrameContours(0).at(id), now);
    // Taken out, put back, and its own notice.
    EXPECT_EQ(s.Polygon2DNotices(), notices + 3);
    s.doc.UndoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(id)).size(), 5u);
    s.doc.RedoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{0, 0}, {3, 3}, {0, 3}}));
}

TEST(ContourEditor, DeletingNodesWithTwoShotsSelectedChangesNothing) {
    ShotWithMask s;
    const std::int32_t id = s.Add({{0, 0}, {1, 0}, {2, 0}, {3, 3}, {0, 3}});
    const std::int32_t second = s.doc.Shots().AddShot(MakeShot(10, 10));
    // Sets the selection outright, so that it is these two shots whatever AddShot did to it.
    s.doc.SelectOnly(s.shot);
    s.doc.AddToSelection(second);
    CqvPolygon2D* old = s.Contour(id);
    auto nodes = old->GetNodes();
    nodes.Next();
    const int steps = s.doc.GetUndoCount();
    s.doc.Shots().DeleteContourNodes(id, {nodes});
    EXPECT_EQ(s.Contour(id), old);
    EXPECT_EQ(Nodes(old).size(), 5u);
    // The deletion that changed nothing still counts as one undo step.
    EXPECT_EQ(s.doc.GetUndoCount(), steps + 1);
}

TEST(ContourEditor, InsertBeforeTheFirstNode) {
    ShotWithMask s;
    const std::int32_t id = s.Add({{0, 0}, {10, 0}, {10, 10}});
    // GetNodes starts at the first node, and the new node goes in front of the iterator's
    // position.
    s.doc.Shots().AddContourNode(id, s.Contour(id)->GetNodes(), CqvVect2<double>(-5, -5));
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{-5, -5}, {0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(s.Contour(id)->GetNode(0)->flag, 0);
    s.doc.UndoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{0, 0}, {10, 0}, {10, 10}}));
    s.doc.RedoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(id)).front(), (std::pair<double, double>{-5, -5}));
}

TEST(ContourEditor, FailedRemovalKeepsTheContour) {
    ShotWithMask s;
    const std::int32_t id = s.Add({{0, 0}, {10, 0}, {10, 10}});
    const std::int32_t bare = s.doc.Shots().AddShot(MakeShot(10, 10)); // no mask
    // The second id did not come from AddShot. Both calls must fail without taking the contour out
    // of the database, as they return null and the caller would have nothing to put back.
    for (std::int32_t shot : {bare, std::int32_t{0x01000999}}) {
        EXPECT_EQ(s.doc.Shots().RemoveContourFromShot(shot, 0, id), nullptr);
        EXPECT_NE(s.Contour(id), nullptr) << shot;
    }
    // Nor does a removal step on a shot without a mask lose it.
    s.doc.Shots().RemoveContour(bare, 0, {id});
    EXPECT_NE(s.Contour(id), nullptr);
    EXPECT_EQ(s.Mask()->FindFrameContours(0).count(id), 1u);
}

TEST(ContourEditor, CreateAndRemoveThroughTheHistory) {
    ShotWithMask s;
    s.doc.Shots().CreateContour(s.shot, 0, MakePolygon({{0, 0}, {4, 0}, {4, 4}}));
    ASSERT_EQ(s.Mask()->FindFrameContours(0).size(), 1u);
    const std::int32_t id = s.Mask()->FindFrameContours(0).begin()->first;
    EXPECT_TRUE(s.doc.Db().IsSelected(id));
    s.doc.UndoGroups(1);
    EXPECT_EQ(s.doc.Db().GetContour(id), nullptr);
    EXPECT_TRUE(s.Mask()->FindFrameContours(0).empty());
    s.doc.RedoGroups(1);
    // Redo must bring the contour back under its old id, since the removal below names it by that
    // id.
    ASSERT_NE(s.Contour(id), nullptr);

    s.doc.Shots().RemoveContour(s.shot, 0, {id});
    EXPECT_EQ(s.doc.Db().GetContour(id), nullptr);
    s.doc.UndoGroups(1);
    EXPECT_EQ(Nodes(s.Contour(id)), (Points{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_EQ(s.Mask()->FindFrameContours(0).count(id), 1u);
}

} // namespace
