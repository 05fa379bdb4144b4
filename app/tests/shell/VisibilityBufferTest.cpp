// Face-number renderings of shots for texture extraction, off screen: every
// pixel against a CPU ray cast from the shot camera, the colour code, the
// window of a question, reduced renders of large shots and the buffers'
// lifecycle.
#include "DocumentSceneSupport.h"

#include "../../scene/tests/CameraFixtures.h"

#include "app/views/CoglVisibilityBuffer.h"
#include "app/views/CoglVisibilityManager.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "gl/tests/support/GLTestUtil.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxShot.h"

#include <array>
#include <set>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using camera_fixtures::LookingAt;
using camera_fixtures::Parameters;
using camera_fixtures::ShotWithCamera;
using camera_fixtures::TempFolder;
using scenedoc::Document;
using V3 = CqvVect3<double>;

// Quads given counter-clockwise seen from outside.
CsgMesh* AddMesh(Document& doc, const std::vector<std::array<V3, 4>>& quads) {
    auto* mesh = new CsgMesh;
    CqvTopoMeshAPI api(&mesh->GetTopoMesh());
    for (const auto& q : quads) {
        CqvCollection<CqvVertex*> chain;
        for (const V3& p : q)
            chain.Add(api.AddVertex(p));
        api.AddFace(chain);
    }
    doc.Db().AddEntity(mesh, false);
    return mesh;
}

// An axis-aligned box from lo to hi, faces facing out.
std::vector<std::array<V3, 4>> Box(const V3& lo, const V3& hi) {
    const V3 c[8] = {V3(lo.x, lo.y, lo.z), V3(hi.x, lo.y, lo.z), V3(hi.x, hi.y, lo.z), V3(lo.x, hi.y, lo.z),
                     V3(lo.x, lo.y, hi.z), V3(hi.x, lo.y, hi.z), V3(hi.x, hi.y, hi.z), V3(lo.x, hi.y, hi.z)};
    return {{c[0], c[3], c[2], c[1]}, {c[4], c[5], c[6], c[7]}, {c[0], c[1], c[5], c[4]},
            {c[2], c[3], c[7], c[6]}, {c[1], c[2], c[6], c[5]}, {c[0], c[4], c[7], c[3]}};
}

// A quad in the plane z = const facing +z or -z.
std::array<V3, 4> QuadZ(double x0, double y0, double x1, double y1, double z, bool towardsPlusZ) {
    if (towardsPlusZ)
        return {V3(x0, y0, z), V3(x1, y0, z), V3(x1, y1, z), V3(x0, y1, z)};
    return {V3(x0, y0, z), V3(x0, y1, z), V3(x1, y1, z), V3(x1, y0, z)};
}

// A shot whose calibrated camera sits at centre looking at target, principal
// point in the middle of its width x height image.
struct Shot {
    std::unique_ptr<CqvShot> shot;
    CqvDisto1Camera model;
};

Shot MakeShot(const TempFolder& folder, const V3& centre, const V3& target, double focal, int width,
              int height) {
    const CqvCameraParameters p =
        Parameters(centre, LookingAt(centre, target), focal, 1.0, width / 2.0, height / 2.0, 0.0);
    Shot s{ShotWithCamera(p), p.GetDisto1Camera()};
    const std::string name = "shot" + std::to_string(width) + "x" + std::to_string(height) + ".pgm";
    EXPECT_TRUE(s.shot->SetImage(CqvString(folder.WriteImage(name, width, height)), CqvShot::kPlane));
    return s;
}

// Image position and depth of a world point.
struct Projected {
    double u, v, z;
};
Projected Project(const CqvDisto1Camera& model, const V3& w) {
    const CqvMatrix34& m = model.GetProjectionMatrix();
    const V3 cam(m.a00 * w.x + m.a01 * w.y + m.a02 * w.z + m.a03, m.a10 * w.x + m.a11 * w.y + m.a12 * w.z + m.a13,
                 m.a20 * w.x + m.a21 * w.y + m.a22 * w.z + m.a23);
    const CqvPoint2d p = model.CameraToImage(cam);
    return {p.x, p.y, cam.z};
}

double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

double SegmentDistance(double px, double py, const Projected& a, const Projected& b) {
    const double dx = b.u - a.u, dy = b.v - a.v, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.u) * dx + (py - a.v) * dy) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - a.u - t * dx, py - a.v - t * dy);
}

// What the shot camera sees through the centre of every pixel: the id of the
// nearest face facing it (0 for none), or -1 where a projected edge passes
// within 1.5 pixels and rasterisation may go either way.
std::vector<std::int32_t> RayCast(CsgMesh* const* meshes, int meshCount, const Shot& s, const V3& eye, int width,
                                  int height) {
    struct Tri {
        Projected a, b, c;
        std::int32_t id;
    };
    std::vector<Tri> tris;
    std::vector<std::pair<Projected, Projected>> edges;
    for (int m = 0; m < meshCount; ++m) {
        CqvEntityList<CqvFace>& faces = meshes[m]->GetTopoMesh().Faces();
        for (int f = 0; f < faces.GetCount(); ++f) {
            CqvFace* face = faces[f];
            const V3 normal = face->GetNormal();
            if (!((face->GetCentroid() - eye).Dot(normal) < 0.0))
                continue; // culled as a back face
            CqvCollection<CqvVertex*> corners;
            face->GetVertices(corners);
            std::vector<Projected> p;
            for (int i = 0; i < corners.GetCount(); ++i)
                p.push_back(Project(s.model, meshes[m]->LocalToWorld(V3(corners[i]->x, corners[i]->y, corners[i]->z))));
            for (std::size_t i = 0; i < p.size(); ++i)
                edges.emplace_back(p[i], p[(i + 1) % p.size()]);
            for (std::size_t i = 1; i + 1 < p.size(); ++i)
                tris.push_back({p[0], p[i], p[i + 1], face->index});
        }
    }
    std::vector<std::int32_t> ids(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool nearEdge = false;
            for (const auto& e : edges)
                nearEdge = nearEdge || SegmentDistance(px, py, e.first, e.second) < 1.5;
            std::int32_t& out = ids[static_cast<std::size_t>(y) * width + x];
            if (nearEdge) {
                out = -1;
                continue;
            }
            double best = std::numeric_limits<double>::infinity();
            for (const Tri& t : tris) {
                const double area = Cross(t.b.u - t.a.u, t.b.v - t.a.v, t.c.u - t.a.u, t.c.v - t.a.v);
                if (area == 0)
                    continue;
                const double l0 = Cross(t.b.u - px, t.b.v - py, t.c.u - px, t.c.v - py) / area;
                const double l1 = Cross(t.c.u - px, t.c.v - py, t.a.u - px, t.a.v - py) / area;
                const double l2 = 1 - l0 - l1;
                if (l0 < 0 || l1 < 0 || l2 < 0)
                    continue;
                // Perspective-correct depth.
                const double z = 1.0 / (l0 / t.a.z + l1 / t.b.z + l2 / t.c.z);
                if (z > 0 && z < best) {
                    best = z;
                    out = t.id;
                }
            }
        }
    return ids;
}

struct SceneCase {
    const char* name;
    void (*build)(Document&, std::vector<CsgMesh*>&);
    V3 eye;
};

const SceneCase kScenes[] = {
    {"cube seen on three faces",
     [](Document& d, std::vector<CsgMesh*>& m) { m.push_back(AddMesh(d, Box(V3(-1, -1, -1), V3(1, 1, 1)))); },
     V3(3.0, 2.5, 4.0)},
    {"a quad hiding half of another",
     [](Document& d, std::vector<CsgMesh*>& m) {
         m.push_back(AddMesh(d, {QuadZ(-2, -2, 2, 2, 0, true), QuadZ(-0.5, -3, 3, 1, 1.0, true)}));
     },
     V3(0.3, -0.4, 8.0)},
    {"a cube behind a plane of another mesh",
     [](Document& d, std::vector<CsgMesh*>& m) {
         m.push_back(AddMesh(d, Box(V3(-1, -1, -1), V3(1, 1, 1))));
         m.push_back(AddMesh(d, {QuadZ(-3, -0.2, 0.4, 3, 2.0, true)}));
     },
     V3(1.5, 1.0, 7.0)},
    {"a hidden mesh still hides",
     [](Document& d, std::vector<CsgMesh*>& m) {
         m.push_back(AddMesh(d, Box(V3(-1, -1, -1), V3(1, 1, 1))));
         m.push_back(AddMesh(d, {QuadZ(-0.6, -3, 3, 0.3, 2.0, true)}));
         m.back()->SetShown(false);
     },
     V3(-1.0, 2.0, 6.5)},
};

class VisibilityScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(VisibilityScenes, EveryPixelIsTheFaceARayFromTheShotMeets) {
    TF_REQUIRE_GL();
    const SceneCase& c = GetParam();
    TempFolder folder;
    Document doc;
    std::vector<CsgMesh*> meshes;
    c.build(doc, meshes);
    const int width = 96, height = 72;
    Shot s = MakeShot(folder, c.eye, V3(0, 0, 0), 70.0, width, height);
    CoglVisibilityManager manager(&doc.scene);
    ASSERT_TRUE(manager.CanServe());
    ASSERT_TRUE(manager.CreateBuffer(s.shot.get(), width, height));
    auto* buffer = dynamic_cast<CoglVisibilityBuffer*>(manager.GetBuffer(s.shot.get()));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetPortWidth(), width);
    ASSERT_EQ(buffer->GetPortHeight(), height);

    const std::vector<std::int32_t> want = RayCast(meshes.data(), static_cast<int>(meshes.size()), s, c.eye,
                                                   width, height);
    std::set<std::int32_t> seen;
    int compared = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::int32_t w = want[static_cast<std::size_t>(y) * width + x];
            if (w < 0)
                continue;
            ++compared;
            seen.insert(w);
            ASSERT_EQ(buffer->GetIdAt(x, y), w) << c.name << " at (" << x << ", " << y << ")";
            EXPECT_EQ(manager.IsBackground(s.shot.get(), x, y), w == 0);
        }
    // The fixture must show more than background and one face to mean anything.
    EXPECT_GT(compared, width * height / 2);
    EXPECT_GE(seen.size(), 3u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, VisibilityScenes, ::testing::ValuesIn(kScenes));

// Ids run from 1 over the meshes in entity order and never repeat; faces
// turned away from the shot and faces behind others are not visible anywhere.
TEST(CoglVisibilityManager, NumbersFacesAcrossMeshesAndHidesBackAndCoveredFaces) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    CsgMesh* cube = AddMesh(doc, Box(V3(-1, -1, -1), V3(1, 1, 1)));
    CsgMesh* wall = AddMesh(doc, {QuadZ(-5, -5, 5, 5, -3, true)});
    const V3 eye(0.0, 0.0, 6.0);
    Shot s = MakeShot(folder, eye, V3(0, 0, 0), 100.0, 80, 60);
    CoglVisibilityManager manager(&doc.scene);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cube->GetTopoMesh().Faces()[i]->index, i + 1);
    CqvFace* wallFace = wall->GetTopoMesh().Faces()[0];
    EXPECT_EQ(wallFace->index, 7);

    ASSERT_TRUE(manager.CreateBuffer(s.shot.get(), 80, 60));
    CqvFace* front = cube->GetTopoMesh().Faces()[1]; // faces +z, towards the eye
    EXPECT_TRUE(manager.IsFaceVisible(s.shot.get(), front, 40, 30));
    EXPECT_FALSE(manager.IsFaceVisible(s.shot.get(), wallFace, 40, 30)); // behind the cube
    EXPECT_TRUE(manager.IsFaceVisible(s.shot.get(), wallFace, 2, 2));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            for (int f : {0, 2, 3, 4, 5})
                ASSERT_FALSE(manager.IsFaceVisible(s.shot.get(), cube->GetTopoMesh().Faces()[f], x, y))
                    << "face " << f << " at " << x << ", " << y;
}

// A wall point hidden by the cube in front of it stays hidden when the
// wall shows within the question's window, along the cube's whole outline;
// away from the cube the wall is seen.
TEST(CoglVisibilityManager, TheWindowDoesNotReachPastAnOccluder) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    CsgMesh* cube = AddMesh(doc, Box(V3(-1, -1, -1), V3(1, 1, 1)));
    CsgMesh* wall = AddMesh(doc, {QuadZ(-5, -5, 5, 5, -3, true)});
    Shot s = MakeShot(folder, V3(0.0, 0.0, 6.0), V3(0, 0, 0), 100.0, 80, 60);
    CoglVisibilityManager manager(&doc.scene);
    CqvFace* wallFace = wall->GetTopoMesh().Faces()[0];
    CqvFace* front = cube->GetTopoMesh().Faces()[1];
    CqvTxUVPatch patch(&wall->GetTopoMesh());
    CqvCollection<CqvFace*> faces;
    faces.Add(wallFace);
    ASSERT_TRUE(patch.Build(faces, false));
    CtxShot shot(s.shot.get());
    manager.BeginShot(&shot);
    const CqvMatrix34& m = s.model.GetProjectionMatrix();
    int hiddenNearOutline = 0, seenAway = 0;
    for (double x = -4.0; x <= 4.0; x += 0.005)
        for (double y : {-0.3, 0.4, 1.05, 2.5}) {
            const V3 p(x, y, -3.0);
            const V3 v(m.a00 * p.x + m.a01 * p.y + m.a02 * p.z + m.a03,
                       m.a10 * p.x + m.a11 * p.y + m.a12 * p.z + m.a13,
                       m.a20 * p.x + m.a21 * p.y + m.a22 * p.z + m.a23);
            const CqvPoint2d q = s.model.CameraToImage(v);
            const int px = static_cast<int>(q.x), py = static_cast<int>(q.y);
            if (px < 4 || py < 4 || px >= 76 || py >= 56)
                continue;
            const bool covered = manager.IsFaceVisible(s.shot.get(), front, px, py) ||
                                 manager.IsFaceVisible(s.shot.get(), front, px - 3, py) ||
                                 manager.IsFaceVisible(s.shot.get(), front, px + 3, py) ||
                                 manager.IsFaceVisible(s.shot.get(), front, px, py - 3) ||
                                 manager.IsFaceVisible(s.shot.get(), front, px, py + 3);
            const bool answer = manager.IsVisible(p, patch.Faces()[0], CqvVect2<double>(q.x, q.y));
            // Hidden: the cube at the pixel itself while the wall shows in the window.
            if (manager.IsFaceVisible(s.shot.get(), wallFace, px, py) &&
                manager.GetBuffer(s.shot.get()) != nullptr &&
                dynamic_cast<CoglVisibilityBuffer*>(manager.GetBuffer(s.shot.get()))->GetIdAt(px, py) ==
                    front->index) {
                ++hiddenNearOutline;
                EXPECT_FALSE(answer) << "at " << q.x << ", " << q.y;
            } else if (!covered) {
                ++seenAway;
                EXPECT_TRUE(answer) << "at " << q.x << ", " << q.y;
            }
        }
    EXPECT_GT(hiddenNearOutline, 20);
    EXPECT_GT(seenAway, 100);
    manager.EndShot(&shot);
}

// A face seen from low over its neighbour across a convex edge, with a
// quad of another mesh standing between: without the neighbours' band the
// face's points beside the edge are seen, the neighbour's plane crossing
// their lines of sight notwithstanding; the quad hides what it hides in
// both ways.
TEST(CoglVisibilityManager, WithoutTheNeighboursBandANeighbourHidesOnlyOnTheLineOfSight) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    const double drop = std::tan(15.0 * 3.14159265358979 / 180.0);
    auto* mesh = new CsgMesh;
    CqvTopoMeshAPI api(&mesh->GetTopoMesh());
    std::vector<CqvVertex*> v;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, -drop), V3(2, 1, -drop)})
        v.push_back(api.AddVertex(p));
    for (const std::array<int, 4>& q : {std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{1, 4, 5, 2}}) {
        CqvCollection<CqvVertex*> chain;
        for (int k : q)
            chain.Add(v[static_cast<std::size_t>(k)]);
        api.AddFace(chain);
    }
    doc.Db().AddEntity(mesh, false);
    // The quad of the other mesh in the plane x = 3, facing the eye.
    AddMesh(doc, {{V3(3, 1.0, 0.0), V3(3, 1.4, 0.0), V3(3, 1.4, 0.4), V3(3, 1.0, 0.4)}});
    const V3 eye(5.0, 2.0, 0.45);
    Shot s = MakeShot(folder, eye, V3(0.5, 0.5, 0.0), 500.0, 320, 240);
    CoglVisibilityManager manager(&doc.scene);
    CqvFace* face = mesh->GetTopoMesh().Faces()[0];
    CqvTxUVPatch patch(&mesh->GetTopoMesh());
    CqvCollection<CqvFace*> faces;
    faces.Add(face);
    ASSERT_TRUE(patch.Build(faces, false));
    CtxShot shot(s.shot.get());
    manager.BeginShot(&shot);
    int open = 0, missed = 0, band = 0, behind = 0, seenBehind = 0;
    for (int f = 0; f < patch.Faces().GetCount(); ++f) {
        const CqvTxFace2D* triangle = patch.Faces()[f];
        const V3 p0 = triangle->GetVertexPosition(0), p1 = triangle->GetVertexPosition(1),
                 p2 = triangle->GetVertexPosition(2);
        constexpr int kSteps = 300;
        for (int a = 1; a < kSteps; ++a)
            for (int b = 1; a + b < kSteps; ++b) {
                const V3 p = p0 + (p1 - p0) * (double(a) / kSteps) + (p2 - p0) * (double(b) / kSteps);
                const Projected q = Project(s.model, p);
                if (q.u < 4 || q.v < 4 || q.u > 316 || q.v > 236)
                    continue;
                // Where the line of sight meets the plane x = 3.
                const double t = (3.0 - p.x) / (eye.x - p.x);
                const V3 at = p + (eye - p) * t;
                const bool hidden = at.y >= 1.0 && at.y <= 1.4 && at.z >= 0.0 && at.z <= 0.4;
                manager.SetNeighbourBand(false);
                const bool without = manager.IsVisible(p, triangle, CqvVect2<double>(q.u, q.v));
                manager.SetNeighbourBand(true);
                const bool with = manager.IsVisible(p, triangle, CqvVect2<double>(q.u, q.v));
                EXPECT_FALSE(with && !without) << "the band only hides more";
                if (hidden) {
                    ++behind;
                    seenBehind += without;
                    continue;
                }
                ++open;
                missed += !without;
                band += without && !with;
            }
    }
    manager.EndShot(&shot);
    EXPECT_GT(behind, 100);
    EXPECT_EQ(seenBehind, 0) << "of " << behind << " points behind the quad";
    EXPECT_GT(open, 10000);
    // The quad's own band and the face's rasterised outline only.
    EXPECT_LE(missed, open / 20) << "of " << open << " points in the open";
    EXPECT_GT(band, 100);
}

// With all meshes occluding, a plane in front hides the cube; limited to
// the selected meshes, the unselected plane neither shows nor hides.
TEST(CoglVisibilityManager, TheOccluderSwitchLimitsTheRenderingToSelectedMeshes) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    CsgMesh* cube = AddMesh(doc, Box(V3(-1, -1, -1), V3(1, 1, 1)));
    CsgMesh* plane = AddMesh(doc, {QuadZ(-3, -3, 3, 3, 2.5, true)});
    cube->SetSelected(true);
    CqvFace* front = cube->GetTopoMesh().Faces()[1];
    CqvFace* cover = plane->GetTopoMesh().Faces()[0];
    ASSERT_TRUE(doc.scene.GetAllMeshesOcclude());
    struct Case {
        bool all;
        bool frontSeen, coverSeen;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        doc.scene.SetAllMeshesOcclude(c.all);
        Shot s = MakeShot(folder, V3(0, 0, 6), V3(0, 0, 0), 60.0, 64, 48);
        CoglVisibilityManager manager(&doc.scene);
        ASSERT_TRUE(manager.CreateBuffer(s.shot.get(), 64, 48));
        EXPECT_EQ(manager.IsFaceVisible(s.shot.get(), front, 32, 24), c.frontSeen) << c.all;
        EXPECT_EQ(manager.IsFaceVisible(s.shot.get(), cover, 32, 24), c.coverSeen) << c.all;
    }
    doc.scene.SetAllMeshesOcclude(true);
}

// A face numbered 70000 is drawn in red 112, green 17, blue 1 and read back
// as 70000: the 300 x 300 grid's face 70000 under the shot's centre.
TEST(CoglVisibilityBuffer, LargeFaceNumbersSurviveTheColourCode) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    std::vector<std::array<V3, 4>> grid;
    for (int j = 0; j < 300; ++j)
        for (int i = 0; i < 300; ++i)
            grid.push_back(QuadZ(i, j, i + 1, j + 1, 0.0, true));
    CsgMesh* mesh = AddMesh(doc, grid);
    // Face 70000 is the 70000th quad: row 233, column 99.
    const V3 centre(99.5, 233.5, 0.0);
    Shot s = MakeShot(folder, centre + V3(0, 0, 20), centre, 400.0, 64, 64);
    CoglVisibilityManager manager(&doc.scene);
    CqvFace* face = mesh->GetTopoMesh().Faces()[69999];
    ASSERT_EQ(face->index, 70000);
    ASSERT_TRUE(manager.CreateBuffer(s.shot.get(), 64, 64));
    auto* buffer = dynamic_cast<CoglVisibilityBuffer*>(manager.GetBuffer(s.shot.get()));
    ASSERT_NE(buffer, nullptr);
    const Projected p = Project(s.model, centre);
    const int x = static_cast<int>(p.u), y = static_cast<int>(p.v);
    EXPECT_EQ(buffer->GetIdAt(x, y), 70000);
    const CqvColor colour = (*buffer->GetPort()->GetImage())[y][x];
    EXPECT_EQ(colour.red, 112);
    EXPECT_EQ(colour.green, 17);
    EXPECT_EQ(colour.blue, 1);
    EXPECT_TRUE(manager.IsFaceVisible(s.shot.get(), face, x, y));
    EXPECT_FALSE(manager.IsBackground(s.shot.get(), x, y));
}

// Two quads side by side, left and right of a vertical line through the
// image: a question sees x - 3 .. x + 2, clipped to the image.
TEST(CoglVisibilityBuffer, TheWindowReachesThreeLeftAndTwoRight) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    CsgMesh* mesh = AddMesh(doc, {QuadZ(-10, -10, 0.13, 10, 0, true), QuadZ(0.13, -10, 10, 10, 0, true)});
    const int width = 64, height = 48;
    Shot s = MakeShot(folder, V3(0, 0, 10), V3(0, 0, 0), 80.0, width, height);
    CoglVisibilityManager manager(&doc.scene);
    ASSERT_TRUE(manager.CreateBuffer(s.shot.get(), width, height));
    auto* buffer = dynamic_cast<CoglVisibilityBuffer*>(manager.GetBuffer(s.shot.get()));
    ASSERT_NE(buffer, nullptr);
    CqvFace* left = mesh->GetTopoMesh().Faces()[0];
    CqvFace* right = mesh->GetTopoMesh().Faces()[1];
    const int row = height / 2;
    int lastLeft = -1;
    for (int x = 0; x < width; ++x)
        if (buffer->GetIdAt(x, row) == left->index)
            lastLeft = x;
    ASSERT_GT(lastLeft, 8);
    ASSERT_LT(lastLeft, width - 8);
    ASSERT_EQ(buffer->GetIdAt(lastLeft + 1, row), right->index);
    CqvShot* shot = s.shot.get();
    // The left face 3 pixels to the left counts; 4 does not.
    EXPECT_TRUE(manager.IsFaceVisible(shot, left, lastLeft + 3, row));
    EXPECT_FALSE(manager.IsFaceVisible(shot, left, lastLeft + 4, row));
    // The right face 2 pixels to the right counts; 3 does not.
    EXPECT_TRUE(manager.IsFaceVisible(shot, right, lastLeft - 1, row));
    EXPECT_FALSE(manager.IsFaceVisible(shot, right, lastLeft - 2, row));
    // A vertex counts where any face around it shows in the window.
    CqvCollection<CqvVertex*> corners;
    left->GetVertices(corners);
    CqvVertex* shared = nullptr;
    for (int i = 0; i < corners.GetCount(); ++i)
        if (corners[i]->x > 0)
            shared = corners[i];
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(manager.IsVertexVisible(shot, shared, lastLeft + 3, row));
    CqvCollection<CqvVertex*> rightCorners;
    right->GetVertices(rightCorners);
    CqvVertex* farRight = nullptr;
    for (int i = 0; i < rightCorners.GetCount(); ++i)
        if (rightCorners[i]->x > 5)
            farRight = rightCorners[i];
    ASSERT_NE(farRight, nullptr);
    EXPECT_FALSE(manager.IsVertexVisible(shot, farRight, 0, 0));
    EXPECT_TRUE(manager.IsVertexVisible(shot, farRight, width - 1, 0));
    // The window clips at the image's edges.
    EXPECT_TRUE(manager.IsFaceVisible(shot, left, 0, 0));
    EXPECT_TRUE(manager.IsFaceVisible(shot, right, width - 1, height - 1));
    EXPECT_FALSE(manager.IsFaceVisible(shot, right, 0, 0));
    EXPECT_FALSE(manager.IsFaceVisible(shot, left, width - 1, height - 1));
    // Outside the image nothing is read.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {width, 0}, {0, height}, {width, height}}) {
        EXPECT_FALSE(manager.IsFaceVisible(shot, left, x, y)) << x << ", " << y;
        EXPECT_FALSE(manager.IsFaceVisible(shot, right, x, y)) << x << ", " << y;
        EXPECT_FALSE(manager.IsVertexVisible(shot, shared, x, y)) << x << ", " << y;
        EXPECT_FALSE(manager.IsBackground(shot, x, y)) << x << ", " << y;
    }
    // The same question on the buffer with explicit bounds.
    EXPECT_TRUE(manager.IsFaceVisibleInBuffer(width, height, buffer, left, lastLeft + 3, row));
    EXPECT_FALSE(manager.IsFaceVisibleInBuffer(lastLeft + 3, height, buffer, left, lastLeft + 3, row));
    EXPECT_FALSE(manager.IsFaceVisibleInBuffer(width, height, nullptr, left, 1, 1));
}

// A shot larger than the viewport limit renders reduced, and positions of the
// full image are read where the reduced image holds them.
TEST(CoglVisibilityBuffer, LargeShotsRenderReduced) {
    TF_REQUIRE_GL();
    struct Restore {
        ~Restore() { CoglVisibilityBuffer::SetMaxViewport(0, 0); }
    } restore;
    CoglVisibilityBuffer::SetMaxViewport(4096, 4096);
    TempFolder folder;
    Document doc;
    CsgMesh* mesh = AddMesh(doc, {QuadZ(-1, -1, 1, 1, 0, true)});
    Shot s = MakeShot(folder, V3(0.4, -0.3, 10), V3(0.4, -0.3, 0), 3000.0, 6000, 4000);
    CoglVisibilityManager manager(&doc.scene);
    ASSERT_TRUE(manager.CreateBuffer(s.shot.get(), 6000, 4000));
    auto* buffer = dynamic_cast<CoglVisibilityBuffer*>(manager.GetBuffer(s.shot.get()));
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->IsScaled());
    EXPECT_DOUBLE_EQ(buffer->GetScale(), 4096.0 / 6000.0);
    EXPECT_EQ(buffer->GetPortWidth(), 4096);
    EXPECT_EQ(buffer->GetPortHeight(), 2730);
    // (3000, 2000) reads port pixel (2048, 1365), whatever it holds.
    const std::int32_t atCentre = buffer->GetIdAt(2048, 1365);
    EXPECT_EQ(manager.IsBackground(s.shot.get(), 3000, 2000), atCentre == 0);
    CqvFace* face = mesh->GetTopoMesh().Faces()[0];
    // The quad's corners, projected into the full image, are where the
    // reduced rendering shows it.
    for (const V3& corner : {V3(-0.9, -0.9, 0), V3(0.9, 0.9, 0), V3(-0.9, 0.9, 0), V3(0.9, -0.9, 0)}) {
        const Projected p = Project(s.model, corner);
        EXPECT_TRUE(manager.IsFaceVisible(s.shot.get(), face, static_cast<int>(p.u), static_cast<int>(p.v)));
    }
    for (const V3& outside : {V3(-1.2, -1.2, 0), V3(1.2, 1.2, 0)}) {
        const Projected p = Project(s.model, outside);
        EXPECT_TRUE(manager.IsBackground(s.shot.get(), static_cast<int>(p.u), static_cast<int>(p.v)));
    }
}

// Buffers per shot: a second one is refused and keeps the first, a delete
// without buffer answers false, the extractor's begin and end keep one
// buffer at a time, and no buffer answers no question.
TEST(CoglVisibilityManager, BuffersLiveFromCreateOrBeginToDeleteOrEnd) {
    TF_REQUIRE_GL();
    TempFolder folder;
    Document doc;
    CsgMesh* mesh = AddMesh(doc, {QuadZ(-1, -1, 1, 1, 0, true)});
    CqvFace* face = mesh->GetTopoMesh().Faces()[0];
    Shot a = MakeShot(folder, V3(0, 0, 5), V3(0, 0, 0), 40.0, 32, 24);
    Shot b = MakeShot(folder, V3(0, 0, 5), V3(0, 0, 0), 40.0, 32, 24);
    CoglVisibilityManager manager(&doc.scene);
    EXPECT_FALSE(manager.IsFaceVisible(a.shot.get(), face, 16, 12));
    EXPECT_FALSE(manager.IsBackground(a.shot.get(), 0, 0));
    EXPECT_EQ(manager.GetBuffer(a.shot.get()), nullptr);
    EXPECT_FALSE(manager.DeleteBuffer(a.shot.get()));
    EXPECT_FALSE(manager.CreateBuffer(nullptr, 32, 24));

    ASSERT_TRUE(manager.CreateBuffer(a.shot.get(), 32, 24));
    CsgVisibilityBuffer* first = manager.GetBuffer(a.shot.get());
    EXPECT_FALSE(manager.CreateBuffer(a.shot.get(), 32, 24));
    EXPECT_EQ(manager.GetBuffer(a.shot.get()), first);
    EXPECT_TRUE(manager.IsFaceVisible(a.shot.get(), face, 16, 12));
    EXPECT_TRUE(manager.DeleteBuffer(a.shot.get()));
    EXPECT_FALSE(manager.DeleteBuffer(a.shot.get()));
    EXPECT_FALSE(manager.IsFaceVisible(a.shot.get(), face, 16, 12));

    CtxShot extraction(b.shot.get());
    manager.BeginShot(&extraction);
    EXPECT_EQ(manager.GetCurrentShot(), b.shot.get());
    ASSERT_NE(manager.GetBuffer(b.shot.get()), nullptr);
    EXPECT_TRUE(manager.IsFaceVisible(b.shot.get(), face, 16, 12));
    manager.EndShot(&extraction);
    EXPECT_EQ(manager.GetBuffer(b.shot.get()), nullptr);
    EXPECT_TRUE(manager.GetFailedShots().empty());

    // A port that cannot be made: listed as failed, asked nothing.
    EXPECT_FALSE(manager.CreateBuffer(a.shot.get(), 0, 24));
    ASSERT_EQ(manager.GetFailedShots().size(), 1u);
    EXPECT_EQ(manager.GetFailedShots()[0], a.shot.get());
    EXPECT_FALSE(manager.IsFaceVisible(a.shot.get(), face, 16, 12));
    EXPECT_FALSE(manager.IsBackground(a.shot.get(), 0, 0));
}

} // namespace
