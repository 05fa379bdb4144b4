// The mapping editor's image area on offscreen Qt: frame drags, typed scales,
// quarter turns and mirrors of the UV layout, each one undoable step; single
// UV points dragged with Ctrl; the empty cases; and what it paints.
#include "TextureUVTestSupport.h"

#include "kernel/data/CqvActionManager.h"
#include "scene/objects/CsgScene.h"

#include <functional>
#include <memory>
#include <numbers>
#include <set>

namespace {

using namespace uvtest;

// Radians, since Turned feeds it to cos and sin. It is the size of the turn expected from a
// 100-pixel drag outside the frame, and the drag table negates it because that drag goes down. It
// is close to pi / 4 (0.7854) but not equal to it, so the two are not interchangeable in an exact
// comparison.
constexpr double kQuarter = 0.785;

// The members are public because the build functions in TheEmptyCasesShowAndChangeNothing reach
// them through a plain TextureUVViewTest reference, which protected access would not allow. A test
// fills the document and selects a material first and calls Open afterwards, because Reload takes
// its material, mesh and image from the selection at that moment.
class TextureUVViewTest : public ::testing::Test {
public:
    // A 100 x 100 image in a view of 400 x 400 inside its frame: zoom 4 after fitting.
    CtfTextureUVView& Open(int width = 404, int height = 404) {
        view = std::make_unique<CtfTextureUVView>();
        EXPECT_TRUE(view->Create(nullptr, CqvRect(0, 0, width, height), 1));
        EXPECT_TRUE(view->Reload());
        view->FitImage();
        return *view;
    }
    // The usual document: one 2 x 2 grid, its UVs the unit square.
    void Textured() {
        // The pointers are kept in the fixture so that a test can read the mesh's UVs directly and
        // compare them with what the view did to them.
        material = d.AddMaterial(100, 100);
        mesh = d.AddGrid(material, 2, 2);
        d.Select(material);
    }
    int UndoCount() { return d.Actions().GetUndoCount(); }

    UVDocument d;
    ClfLookAndFeelHandler looks;
    CsgTexturableColorMaterial* material = nullptr;
    CsgMesh* mesh = nullptr;
    // Declared last and therefore destroyed first, while the document and the look-and-feel
    // handler are still alive.
    std::unique_ptr<CtfTextureUVView> view;
};

// Turns a point about (cu, cv) by an angle in radians and leaves w alone. A positive angle takes
// the u axis towards the v axis: (1, 0.5) turned by pi / 2 about (0.5, 0.5) has offsets 0.5 and 0,
// and lands on (0.5, 1).
Point Turned(const Point& p, double angle, double cu, double cv) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {cu + c * (p.u - cu) - s * (p.v - cv), cv + s * (p.u - cu) + c * (p.v - cv), p.w};
}

TEST_F(TextureUVViewTest, AReloadFindsTheSelectedMaterialItsMeshAndFrame) {
    Textured();
    CtfTextureUVView& v = Open();
    EXPECT_EQ(v.GetMaterial(), material);
    EXPECT_EQ(v.GetCurrentMesh(), mesh);
    EXPECT_EQ(v.GetFaces().GetCount(), 4);
    EXPECT_EQ(v.GetBaseCoordinates().size(), 9u); // shared records are kept once
    ASSERT_NE(v.GetImage(), nullptr);
    CqvRect content;
    v.GetContentRect(content);
    EXPECT_EQ(content.Width(), 400);
    EXPECT_DOUBLE_EQ(v.GetZoom(), 4.0);
    // The four values are the lowest u, the highest u, the lowest v and the highest v, in that
    // order; the other tests index them the same way.
    double frame[4];
    v.GetFrame(frame);
    EXPECT_DOUBLE_EQ(frame[0], 0.0);
    EXPECT_DOUBLE_EQ(frame[1], 1.0);
    EXPECT_DOUBLE_EQ(frame[2], 0.0);
    EXPECT_DOUBLE_EQ(frame[3], 1.0);
    double cu = 0, cv = 0;
    v.GetRotationCentre(cu, cv);
    EXPECT_DOUBLE_EQ(cu, 0.5);
    EXPECT_DOUBLE_EQ(cv, 0.5);
    v.GetScaleCentre(cu, cv);
    EXPECT_DOUBLE_EQ(cu, 0.5);
    EXPECT_DOUBLE_EQ(cv, 0.5);

    // The handles by their pane positions, in the hit order.
    struct {
        // Positions are in UV units, where v grows upwards, so the top handles sit at v = 1. One
        // unit is 400 pixels here (100 image pixels at zoom 4), which puts the last row 40 pixels
        // to the right of the frame.
        double u, v;
        int handle;
    } hits[] = {{0, 1, CtfTextureUVView::kTopLeft},      {1, 1, CtfTextureUVView::kTopRight},
                {1, 0, CtfTextureUVView::kBottomRight},  {0, 0, CtfTextureUVView::kBottomLeft},
                {0.5, 0.5, CtfTextureUVView::kCentre},   {0, 0.5, CtfTextureUVView::kLeftSide},
                {1, 0.5, CtfTextureUVView::kRightSide},  {0.5, 1, CtfTextureUVView::kTopSide},
                {0.5, 0, CtfTextureUVView::kBottomSide}, {0.25, 0.7, CtfTextureUVView::kInside},
                {1.1, 0.5, CtfTextureUVView::kOutside}};
    // The probe is moved 5 pixels right and 5 up, so a handle has to be hit near its position as
    // well as exactly on it. For the inside and outside rows the shift is 0.0125 of a unit, too
    // little to change the answer.
    for (const auto& h : hits) {
        double x = 0, y = 0;
        v.UVToPane(h.u, h.v, x, y);
        EXPECT_EQ(v.HitTestFrame(x + 5, y - 5), h.handle) << h.u << ' ' << h.v;
    }
    // 8 pixels off a handle is no longer on it.
    double x = 0, y = 0;
    // This point lies on the top side but 100 pixels from that side's handle at its middle, so the
    // edge itself does not count as a handle. Pane y grows downwards: y - 8 is above the frame and
    // y + 8 is within it.
    v.UVToPane(0.25, 1.0, x, y);
    EXPECT_EQ(v.HitTestFrame(x, y - 8), CtfTextureUVView::kOutside);
    EXPECT_EQ(v.HitTestFrame(x, y + 8), CtfTextureUVView::kInside);

    // The cursors follow the part under the last move; Alt with Ctrl zooms.
    struct {
        // Opposite corners share a cursor, and so do the centre sign and the rest of the inside.
        double u, v;
        std::int32_t cursor;
    } cursors[] = {{0, 1, 259},   {1, 1, 260},   {1, 0, 259},     {0, 0, 260},    {0.5, 0.5, 253},
                   {0, 0.5, 261}, {0.5, 1, 262}, {0.3, 0.7, 253}, {1.2, 0.5, 258}};
    for (const auto& c : cursors) {
        const CqvPoint at = ClientOf(v, c.u, c.v);
        v.OnMouseMove(CqvToolEvent(&v, 0, at));
        EXPECT_EQ(v.GetCursor(CqvToolEvent(&v, 0, at)), c.cursor) << c.u << ' ' << c.v;
        EXPECT_EQ(v.GetCursor(CqvToolEvent(&v, CqvToolEvent::kAlt | CqvToolEvent::kCtrl, at)), 10006);
    }

    // The two lists are told to refresh.
    bool told[4] = {false, false, false, false};
    // The recorded notices may hold other kinds and ids, in whatever order. The range check has to
    // come before the subtraction, because the difference, 0 to 3, is used as an index into told.
    for (const auto& [kind, id, mask] : d.doc.widgets.notices)
        if (kind == 'D' && id >= 15000512 && id <= 15000515 && mask == 31)
            told[id - 15000512] = true;
    EXPECT_TRUE(told[0] && told[1] && told[2] && told[3]);
}

TEST_F(TextureUVViewTest, FrameDragsAreOneUndoableStepEach) {
    Textured();
    CtfTextureUVView& v = Open();
    const std::vector<Point> start = Points(*mesh);
    struct Case {
        const char* what;
        // Drag ends are in UV units. The map gives the expected place of a point from its place
        // before the drag, so it is applied to the layout saved in start and not to the current
        // one.
        double fromU, fromV, toU, toV;
        std::uint32_t modifiers;
        std::function<Point(const Point&)> map;
    } cases[] = {
        {"top-right corner to (2, 2)", 1, 1, 2, 2, 0,
         [](const Point& p) {
             // The opposite corner (0, 0) stays fixed, and the factor is the new distance from it
             // over the old one: (2 - 0) / (1 - 0) = 2 on both axes.
             return Point{2 * p.u, 2 * p.v, 0};
         }},
        {"corner unevenly", 1, 1, 3, 1.5, 0,
         [](const Point& p) {
             return Point{3 * p.u, 1.5 * p.v, 0};
         }},
        {"corner with Shift", 1, 1, 3, 1.5, CqvToolEvent::kShift,
         [](const Point& p) {
             // The same drag as the row above, which gave 3 and 1.5. With Shift both axes take 3,
             // so the layout keeps its proportions.
             return Point{3 * p.u, 3 * p.v, 0};
         }},
        {"bottom-left corner", 0, 0, -1, 0.5, 0,
         [](const Point& p) {
             // Here (1, 1) is the fixed corner. The factors are (-1 - 1) / (0 - 1) = 2 for u and
             // (0.5 - 1) / (0 - 1) = 0.5 for v, so the corner (0, 0) goes to (-1, 0.5), where the
             // pointer was released.
             return Point{1 + 2 * (p.u - 1), 1 + 0.5 * (p.v - 1), 0};
         }},
        {"right side", 1, 0.5, 1.5, 0.7, 0,
         [](const Point& p) {
             // A side scales along its own axis: the pointer also climbs from 0.5 to 0.7, and v
             // must not react to it. The top side below ignores its sideways movement in the same
             // way.
             return Point{1.5 * p.u, p.v, 0};
         }},
        {"top side", 0.5, 1, 0.9, 0.5, 0,
         [](const Point& p) {
             return Point{p.u, 0.5 * p.v, 0};
         }},
        {"inside", 0.25, 0.75, 0.5, 0.5, 0,
         [](const Point& p) {
             return Point{p.u + 0.25, p.v - 0.25, 0};
         }},
        {"centre sign", 0.5, 0.5, 0.6, 0.7, 0,
         [](const Point& p) {
             return Point{p.u + 0.1, p.v + 0.2, 0};
         }},
        // 100 pixels down at zoom 4 is a quarter of the image.
        {"outside, 100 pixels down", 1.25, 0.5, 1.25, 0.25, 0,
         [](const Point& p) { return Turned(p, -kQuarter, 0.5, 0.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted afresh for each row, so the check below is for one more step and does not depend
        // on what the earlier undos left in the count.
        const int undo = UndoCount();
        // The last row alone keeps u and lowers v, which is how the condition below picks it out
        // and gives it a drag of exactly 100 pixels. The other rows convert their target from UV
        // units.
        const CqvPoint from = ClientOf(v, c.fromU, c.fromV);
        // Turns are measured in pixels, whatever the zoom.
        const CqvPoint to =
            c.toU == c.fromU && c.toV < c.fromV ? CqvPoint(from.x, from.y + 100) : ClientOf(v, c.toU, c.toV);
        Drag(v, from, to, c.modifiers);
        EXPECT_FALSE(v.IsDragging());
        ExpectMapped(start, Points(*mesh), c.map);
        EXPECT_EQ(UndoCount(), undo + 1);
        EXPECT_DOUBLE_EQ(v.GetScaleValue(), 1.0);
        // The rotation centre follows the new bounds.
        double frame[4], cu = 0, cv = 0;
        v.GetFrame(frame);
        v.GetRotationCentre(cu, cv);
        EXPECT_DOUBLE_EQ(cu, (frame[0] + frame[1]) / 2);
        EXPECT_DOUBLE_EQ(cv, (frame[2] + frame[3]) / 2);
        // start is read once, before the loop, so each row has to hand the next one the original
        // layout. A step that undid incompletely would show here and not as a wrong result in the
        // following row.
        d.Undo();
        ExpectSame(start, Points(*mesh));
        // The undo's notice reached no window here; the view is told as the window would.
        v.SelectMappingGroup();
        v.Reload();
        // The next row's pixel positions rest on the fitted zoom, so the fit comes last, after the
        // view has taken up the restored layout.
        v.FitImage();
    }
    // Although each drag has been undone and the points are back where they began, the document
    // still counts as modified.
    EXPECT_TRUE(d.doc.Db().IsModified());
}

TEST_F(TextureUVViewTest, ALayoutOfNoWidthScalesOnlyAlongItsHeight) {
    Textured();
    // Every u at 0.3: the frame has no width.
    std::set<CqvUV*> seen;
    // Neighbouring faces share UV records, so the set lets each record be changed once. The change
    // is made before Open, so that the view loads a layout that is already squeezed.
    for (int f = 0; f < mesh->GetFaces().GetCount(); ++f) {
        CqvCollection<CqvHalfEdge*> loop;
        mesh->GetFaces()[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k)
            if (CqvUV* uv = loop[k]->GetCurrentUV(); seen.insert(uv).second)
                uv->u = 0.3;
    }
    CtfTextureUVView& v = Open();
    const std::vector<Point> start = Points(*mesh);
    // With no width, the left and right corners and the top handle fall on the same spot.
    // Whichever is taken, v scales by (2 - 0) / (1 - 0) = 2 about v = 0, while a u factor would
    // divide by a width of 0. The u values must therefore stay at 0.3 although the pointer moves
    // sideways.
    Drag(v, ClientOf(v, 0.3, 1.0), ClientOf(v, 0.8, 2.0));
    for (const Point& p : Points(*mesh))
        ASSERT_TRUE(std::isfinite(p.u) && std::isfinite(p.v));
    ExpectMapped(start, Points(*mesh), [](const Point& p) { return Point{0.3, 2 * p.v, 0}; });
}

TEST_F(TextureUVViewTest, TypedScalesPreviewThenCommitOneStep) {
    Textured();
    CtfTextureUVView& v = Open();
    const std::vector<Point> start = Points(*mesh);
    const auto doubled = [](const Point& p) {
        // Typed scales work about the centre of the frame, (0.5, 0.5), where a corner drag holds
        // the opposite corner: 0 goes to -0.5 and 1 to 1.5, the bounds checked further down.
        return Point{0.5 + 2 * (p.u - 0.5), 0.5 + 2 * (p.v - 0.5), 0};
    };

    // With true as the second argument the points and the reported scale change at once, but no
    // undo step is recorded yet.
    v.SetScale(2.0, true);
    ExpectMapped(start, Points(*mesh), doubled);
    EXPECT_DOUBLE_EQ(v.GetScaleValue(), 2.0);
    EXPECT_EQ(UndoCount(), 0);
    // A second preview starts from the recorded layout again.
    v.SetScale(3.0, true);
    // If previews built on one another, the factors 2, 3 and 2 would give 12 in place of 2.
    v.SetScale(2.0, true);
    ExpectMapped(start, Points(*mesh), doubled);

    // The commit also starts from the recorded layout, so the result is twice the original size
    // and not four times. Afterwards the reported scale is 1 again, ready for the next entry.
    v.SetScale(2.0, false);
    ExpectMapped(start, Points(*mesh), doubled);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_DOUBLE_EQ(v.GetScaleValue(), 1.0);
    double frame[4];
    v.GetFrame(frame);
    EXPECT_DOUBLE_EQ(frame[0], -0.5);
    EXPECT_DOUBLE_EQ(frame[1], 1.5);

    // Factors that would collapse or break the layout are refused.
    for (double bad : {0.0, -2.0, std::nan("")}) {
        // NaN compares false with everything, so a test such as factor <= 0 alone would let it
        // through and spoil the coordinates.
        v.SetScale(bad, false);
        EXPECT_EQ(UndoCount(), 1) << bad;
    }
    // One undo goes back to the layout from before the first preview, not to a previewed state.
    d.Undo();
    ExpectSame(start, Points(*mesh));

    // A layout scaled far beyond the image still paints.
    for (int i = 0; i < 5; ++i)
        v.SetScale(100.0, false);
    // Five commits of 100 widen the unit layout to 100^5 = 1e10 about 0.5, so the right edge lies
    // near 5e9. At 400 pixels a unit that is about 2e12 pixels, far more than a 32-bit integer
    // holds, and Redraw has to cope with it.
    v.GetFrame(frame);
    EXPECT_GT(frame[1], 1e9);
    v.Redraw();
}

TEST_F(TextureUVViewTest, QuarterTurnsAndMirrorsOfTheLayout) {
    Textured();
    CtfTextureUVView& v = Open();
    const std::vector<Point> start = Points(*mesh);
    double cu = 0, cv = 0;
    v.GetRotationCentre(cu, cv);
    // (cu + 1, cv) goes to (cu, cv + 1).
    const Point turned = Turned({cu + 1, cv, 0}, 90 * 0.017453292519943295, cu, cv);
    // Checks the helper's own direction first, so that a failure below points at the view and not
    // at the expected values.
    EXPECT_NEAR(turned.u, cu, 1e-12);
    EXPECT_NEAR(turned.v, cv + 1, 1e-12);
    // SetRotation takes degrees, while Turned takes radians.
    v.SetRotation(90.0, false);
    ExpectMapped(start, Points(*mesh),
                 [&](const Point& p) { return Turned(p, std::numbers::pi / 2, cu, cv); });
    EXPECT_EQ(UndoCount(), 1);
    d.Undo();
    ExpectSame(start, Points(*mesh));
    v.SelectMappingGroup();

    // Mirrors map v to 1 - v (axis 1) or u to 1 - u (axis 0), w to 1; two restore.
    for (int axis : {1, 0}) {
        SCOPED_TRACE(axis);
        const int undo = UndoCount();
        v.FlipUVs(axis);
        for (const Point& p : Points(*mesh))
            EXPECT_DOUBLE_EQ(p.w, 1.0);
        ExpectMapped(start, Points(*mesh), [axis](const Point& p) {
            return axis == 1 ? Point{p.u, 1 - p.v, 1} : Point{1 - p.u, p.v, 1};
        });
        EXPECT_EQ(UndoCount(), undo + 1);
        // The second mirror is a new change and not an undo: 1 - (1 - v) = v brings the layout
        // back while the undo count grows to two.
        v.FlipUVs(axis);
        ExpectSame(start, Points(*mesh));
        EXPECT_EQ(UndoCount(), undo + 2);
    }
}

TEST_F(TextureUVViewTest, ACtrlDraggedPointIsOneUndoableStepAndLaterDragsStartFromIt) {
    Textured();
    CtfTextureUVView& v = Open();
    const std::vector<Point> start = Points(*mesh);
    // Cleared so that the check after the drag proves that the drag itself marks the document as
    // modified.
    d.doc.Db().SetModified(false);
    const CqvPoint corner = ClientOf(v, 1, 1);
    // Within 10 pixels of the point, Ctrl held.
    v.OnMouseMove(CqvToolEvent(&v, CqvToolEvent::kCtrl, CqvPoint(corner.x + 6, corner.y + 6)));
    ASSERT_NE(v.GetHoveredUV(), nullptr);
    CqvUV* hovered = v.GetHoveredUV();
    Drag(v, corner, ClientOf(v, 0.75, 1.25), CqvToolEvent::kCtrl);
    // The target is 0.25 of a unit away on both axes, exactly 100 pixels at this zoom, so no
    // rounding to whole pixels disturbs the exact comparison.
    EXPECT_DOUBLE_EQ(hovered->u, 0.75);
    EXPECT_DOUBLE_EQ(hovered->v, 1.25);
    EXPECT_DOUBLE_EQ(hovered->w, 1.0);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(d.doc.Db().IsModified());

    // A frame drag now moves the moved point along.
    v.SelectMappingGroup();
    // The press is inside the frame and without Ctrl, so the whole layout shifts by 0.1 in u. The
    // point moved before goes from 0.75 to 0.85 and keeps v = 1.25; a drag working from stale
    // coordinates would put it at 1.1.
    Drag(v, ClientOf(v, 0.25, 0.25), ClientOf(v, 0.35, 0.25));
    EXPECT_NEAR(hovered->u, 0.85, 1e-12);
    EXPECT_NEAR(hovered->v, 1.25, 1e-12);
    EXPECT_EQ(UndoCount(), 2);
    d.Undo();
    d.Undo();
    ExpectSame(start, Points(*mesh));

    // Farther than 10 pixels hovers nothing; without Ctrl the hover stays.
    v.SelectMappingGroup();
    // The two undos have put the point back at (1, 1), so the pixel position taken at the start is
    // valid again.
    v.OnMouseMove(CqvToolEvent(&v, CqvToolEvent::kCtrl, CqvPoint(corner.x + 11, corner.y)));
    EXPECT_EQ(v.GetHoveredUV(), nullptr);
}

TEST_F(TextureUVViewTest, TheEmptyCasesShowAndChangeNothing) {
    struct Case {
        const char* what;
        // The cases share one document, and the later ones leave something selected, so the row
        // with nothing selected has to stay first. Each build sets mesh, whose UVs serve as the
        // witness that nothing changed.
        std::function<void(TextureUVViewTest&)> build;
        bool image;
    } cases[] = {
        {"nothing selected", [](TextureUVViewTest& t) { t.mesh = t.d.AddGrid(nullptr, 1, 1); }, false},
        {"a mesh selected",
         [](TextureUVViewTest& t) {
             t.mesh = t.d.AddGrid(t.d.AddMaterial(50, 50), 1, 1);
             t.d.Select(t.mesh);
         },
         false},
        {"a material used by no mesh",
         [](TextureUVViewTest& t) {
             t.d.Select(t.d.AddMaterial(50, 50));
             t.mesh = t.d.AddGrid(nullptr, 1, 1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old view goes away before the document and its selection change, so two views do not
        // exist side by side.
        view.reset();
        mesh = nullptr;
        c.build(*this);
        CtfTextureUVView& v = Open();
        EXPECT_EQ(v.GetImage() != nullptr, c.image);
        EXPECT_EQ(v.GetCurrentMesh(), nullptr);
        // With an image but no frame, the cursor is the one shown outside a frame in the first
        // test; without an image there is none, reported as -1.
        EXPECT_EQ(v.GetCursor(CqvToolEvent(&v, 0, CqvPoint(100, 100))), c.image ? 258 : -1);
        EXPECT_FALSE(v.HasFrame());
        const std::vector<Point> start = Points(*mesh);
        const int undo = UndoCount();
        Drag(v, CqvPoint(100, 100), CqvPoint(200, 250));
        v.SetScale(2.0, false);
        v.SetRotation(90.0, false);
        v.FlipUVs(1);
        v.RotateTexture(1);
        ExpectSame(start, Points(*mesh));
        EXPECT_EQ(UndoCount(), undo);
        v.Redraw();
    }
}

TEST_F(TextureUVViewTest, WithoutAnImageOnlyTypedChangesReachTheLayout) {
    auto* plain = new CsgTexturableColorMaterial;
    d.doc.kernel.InsertEntity(plain, false, false, -1);
    mesh = d.AddGrid(plain, 1, 1);
    d.Select(plain);
    CtfTextureUVView& v = Open();
    EXPECT_EQ(v.GetImage(), nullptr);
    EXPECT_EQ(v.GetCurrentMesh(), mesh);
    const std::vector<Point> start = Points(*mesh);
    // Dragging, mirroring and turning the image need an image and do nothing here. The typed scale
    // and rotation below work from the frame alone and record a step each.
    Drag(v, CqvPoint(100, 100), CqvPoint(200, 250));
    v.FlipUVs(1);
    v.RotateTexture(1);
    ExpectSame(start, Points(*mesh));
    EXPECT_EQ(UndoCount(), 0);
    v.SetScale(2.0, false);
    ExpectMapped(start, Points(*mesh), [](const Point& p) { return Point{2 * p.u - 0.5, 2 * p.v - 0.5, 1}; });
    v.SetRotation(90.0, false);
    EXPECT_EQ(UndoCount(), 2);
    v.Redraw();
}

TEST_F(TextureUVViewTest, WithoutShownFacesNoFrameIsHitAndNothingIsRecorded) {
    // Two meshes, each with its own group of the material; the second mesh
    // has no face in the first group, which the editor takes.
    material = d.AddMaterial(100, 100);
    mesh = d.AddGrid(material, 1, 1, "First");
    CsgMesh* second = d.AddGrid(material, 1, 1, "Second");
    d.Select(material);
    CtfTextureUVView& v = Open();
    ASSERT_EQ(v.GetMeshes().GetCount(), 2);
    // The choice is stored in the kernel first, because SelectMappingMesh reads it from there. It
    // counts from 0, so 1 is the second mesh.
    d.doc.kernel.SetMappingMeshChoice(1);
    v.SelectMappingMesh();
    EXPECT_EQ(v.GetCurrentMesh(), second);
    EXPECT_EQ(v.GetFaces().GetCount(), 0);
    EXPECT_FALSE(v.HasFrame());
    for (const CqvPoint& p : {CqvPoint(0, 0), CqvPoint(200, 200), CqvPoint(399, 399)})
        EXPECT_EQ(v.HitTestFrame(p.x, p.y), CtfTextureUVView::kOutside);
    // With a frame, a 100-pixel drag starting outside it would turn the layout. Here the same
    // gesture finds nothing to turn and must not leave an empty undo step.
    Drag(v, CqvPoint(200, 200), CqvPoint(200, 300));
    EXPECT_EQ(UndoCount(), 0);
    v.Redraw();
    // A mesh index out of the list keeps the current mesh.
    d.doc.kernel.SetMappingMeshChoice(7);
    v.SelectMappingMesh();
    EXPECT_EQ(v.GetCurrentMesh(), second);
}

TEST_F(TextureUVViewTest, WheelStepsAlwaysZoomByAPositiveFactor) {
    Textured();
    CtfTextureUVView& v = Open();
    struct {
        // The factors multiply per step: 0.7 for a positive one and 1.3 for a negative one, so
        // three steps give 0.7^3 = 0.343 and 1.3^3 = 2.197. Adding 0.3 per step would give 0.1
        // after three steps and a negative zoom after four.
        std::int16_t steps;
        double factor;
    } cases[] = {{1, 0.7}, {-1, 1.3}, {3, 0.343}, {-3, 2.197}, {0, 1.0}};
    for (const auto& c : cases) {
        v.FitImage();
        const double before = v.GetRequestedZoom();
        v.OnMouseWheel(CqvToolEvent(&v, 0, CqvPoint(200, 200), c.steps));
        EXPECT_NEAR(v.GetRequestedZoom(), before * c.factor, 1e-12) << c.steps;
        EXPECT_GT(v.GetZoom(), 0.0);
    }
}

TEST_F(TextureUVViewTest, TheFrameIsDrawnInExclusiveOrAndTheFacesInGreen) {
    material = d.AddMaterial(100, 100);
    mesh = d.AddGrid(material, 1, 1);
    d.Select(material);
    // A diamond, so that the frame's sides touch the face only at its corners.
    std::set<CqvUV*> seen;
    CqvCollection<CqvHalfEdge*> loop;
    mesh->GetFaces()[0]->GetHalfEdges(loop);
    for (int k = 0; k < loop.GetCount(); ++k) {
        CqvUV* uv = loop[k]->GetCurrentUV();
        // A record must not be moved twice: the corner (0, 0) becomes (0.5, 0.2), and a second
        // pass would match no corner and send it on to (0.2, 0.5).
        if (!seen.insert(uv).second)
            continue;
        // Both values are read before Set overwrites them. The local w holds the v coordinate, not
        // the record's third value. The corners (0, 0), (1, 0), (1, 1) and (0, 1) go to (0.5,
        // 0.2), (0.8, 0.5), (0.5, 0.8) and (0.2, 0.5).
        const double u = uv->u, w = uv->v;
        uv->Set(u == 0 && w == 0   ? 0.5
                : u == 1 && w == 0 ? 0.8
                : u == 1           ? 0.5
                                   : 0.2,
                u == 0 && w == 0   ? 0.2
                : u == 1 && w == 0 ? 0.5
                : u == 1           ? 0.8
                                   : 0.5,
                0.0);
    }
    CtfTextureUVView& v = Open();
    v.Redraw();
    // Lines may fall on either side of the exact pixel.
    const auto near = [&](CqvPoint p, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (PixelAt(v, p.x + dx, p.y + dy) == colour)
                    return true;
        return false;
    };
    const QRgb image = Rgb(kImageColour);
    // Exclusive or with 0xFFFFFF flips the three colour bytes and leaves the top byte alone.
    // Pixels are compared whole, so the top byte has to match too.
    const QRgb inverted = image ^ 0xFFFFFFu;
    const QRgb green = 0x00FF00u;
    // The frame's sides, a quarter along: the image inverted.
    std::vector<CqvPoint> frameProbes, faceProbes;
    // The frame runs from 0.2 to 0.8, so a quarter along a side is 0.2 + 0.25 * 0.6 = 0.35. That
    // keeps the probes clear of the handles and of the diamond's corners at 0.5.
    for (const Point& p :
         {Point{0.35, 0.8, 0}, Point{0.35, 0.2, 0}, Point{0.2, 0.65, 0}, Point{0.8, 0.35, 0}})
        frameProbes.push_back(ClientOf(v, p.u, p.v));
    // The middles of three of the diamond's sides, such as (0.65, 0.65) between (0.8, 0.5) and
    // (0.5, 0.8).
    for (const Point& p : {Point{0.65, 0.65, 0}, Point{0.35, 0.35, 0}, Point{0.65, 0.35, 0}})
        faceProbes.push_back(ClientOf(v, p.u, p.v));
    for (const CqvPoint& p : frameProbes) {
        EXPECT_TRUE(near(p, inverted)) << p.x << ' ' << p.y;
        EXPECT_FALSE(near(p, green)) << p.x << ' ' << p.y;
    }
    // The face's sides in green.
    for (const CqvPoint& p : faceProbes)
        EXPECT_TRUE(near(p, green)) << p.x << ' ' << p.y;
    // Away from every line the image shows unchanged.
    EXPECT_EQ(PixelAt(v, ClientOf(v, 0.1, 0.1).x, ClientOf(v, 0.1, 0.1).y), image);
    // This point is inside the face, so it also shows that faces are outlined and not filled.
    EXPECT_EQ(PixelAt(v, ClientOf(v, 0.5, 0.62).x, ClientOf(v, 0.5, 0.62).y), image);

    // Nothing selected: the same places show no frame and no faces.
    d.doc.Db().ClearSelection();
    // The view has to be reloaded to take up the cleared selection before it is painted again.
    v.Reload();
    v.Redraw();
    for (const CqvPoint& p : frameProbes)
        EXPECT_FALSE(near(p, inverted)) << p.x << ' ' << p.y;
    for (const CqvPoint& p : faceProbes)
        EXPECT_FALSE(near(p, green)) << p.x << ' ' << p.y;
}

TEST_F(TextureUVViewTest, TurningTheImageKeepsTheModelAndIsOneStep) {
    // The image is not square, so a quarter turn shows in its size: 100 x 50 becomes 50 x 100.
    material = d.AddMaterial(100, 50);
    mesh = d.AddGrid(material, 2, 1);
    d.Select(material);
    CtfTextureUVView& v = Open();
    const std::vector<Point> start = Points(*mesh);
    v.RotateTexture(1);
    ASSERT_NE(v.GetImage(), nullptr);
    EXPECT_EQ(v.GetImage()->GetWidth(), 50);
    EXPECT_EQ(v.GetImage()->GetHeight(), 100);
    EXPECT_EQ(UndoCount(), 1);
    // The layout turned with the image: some point moved.
    bool moved = false;
    const std::vector<Point> after = Points(*mesh);
    for (std::size_t i = 0; i < start.size(); ++i)
        moved = moved || std::abs(start[i].u - after[i].u) > 1e-9 || std::abs(start[i].v - after[i].v) > 1e-9;
    EXPECT_TRUE(moved);
    // One undo covers both halves of the step: the layout is compared at once, and the image's old
    // width is checked after the repaint.
    d.Undo();
    ExpectSame(start, Points(*mesh));
    // The view follows the texture's image by itself when it paints.
    v.Redraw();
    EXPECT_EQ(v.GetImage()->GetWidth(), 100);
}

} // namespace
