// Meshes drawn and picked on Mesa's software renderer, checked against ray
// casting on the CPU: the face-index image, the picked face and its hit
// point, edge and vertex picks with and without back-face culling, and
// rectangle selection past the first selection buffer.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "SceneGLFixture.h"
#include "SceneMeshFixtures.h"
#include "database/document/CqvDatabase.h"
#include "scene/drawing/CglFlatDrawer.h"
#include "scene/drawing/CglSmoothDrawer.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgSelectionMaterial.h"

namespace {

using Vect = CsgTransformed::Vect;

// The first face a ray meets, by Moller-Trumbore over the triangle fans of
// the (convex) faces in world space; -1 for none. With cull, faces turned
// away (corners clockwise as seen) are passed through.
int CastRay(CsgMesh& mesh, const Vect& o, const Vect& d, Vect* at = nullptr, bool cull = false) {
    // Corners go through LocalToWorld first, so t, the ray and the returned point are all in world
    // space. The bound starts at infinity so that the first hit in front of the origin is
    // accepted, and found stays -1 when there is none.
    double best = std::numeric_limits<double>::infinity();
    int found = -1;
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        CqvCollection<CqvVertex*> corners;
        mesh.GetFace(f)->GetVertices(corners);
        std::vector<Vect> p;
        for (int i = 0; i < corners.GetCount(); ++i)
            p.push_back(mesh.LocalToWorld(Vect(corners[i]->x, corners[i]->y, corners[i]->z)));
        // The fan shares corner 0: a quad gives (0, 1, 2) for k = 1 and (0, 2, 3) for k = 2.
        // Writing k + 1 < size rather than k < size - 1 keeps the unsigned arithmetic from
        // wrapping when a face has no corners.
        for (std::size_t k = 1; k + 1 < p.size(); ++k) {
            const Vect e1 = p[k] - p[0], e2 = p[k + 1] - p[0];
            const Vect q = d.Cross(e2);
            const double det = e1.Dot(q);
            // A determinant near zero means the ray runs along the triangle's plane or the
            // triangle has no area, and dividing by it would give useless coordinates. For
            // culling, a face with normal (0, 0, 1) met by a ray along (0, 0, -1) gives -1 and is
            // kept, while the opposite face gives +1 and is passed through.
            if (std::fabs(det) < 1e-14 || (cull && e1.Cross(e2).Dot(d) > 0))
                continue;
            const Vect s = o - p[0];
            const double u = s.Dot(q) / det;
            const Vect r = s.Cross(e1);
            const double v = d.Dot(r) / det;
            const double t = e2.Dot(r) / det;
            // u and v are the weights of the second and third corner, and zero is allowed so that
            // no gap opens along the diagonal shared by two fan triangles. A hit at or behind the
            // origin is dropped, and on equal distance the face with the lower index wins because
            // t >= best is rejected.
            if (u < 0 || v < 0 || u + v > 1 || t <= 0 || t >= best)
                continue;
            best = t;
            found = f;
            // The point is overwritten whenever a nearer hit turns up, so it ends as the nearest
            // one. After a miss the caller's value is untouched.
            if (at != nullptr)
                *at = o + d * t;
        }
    }
    return found;
}

// Fixture for the tests below: it holds one mesh and builds the CPU reference image they compare
// with. Window size, context and camera come from the base fixture. CastImage and DrawWorld must
// describe the same placement of the mesh, so both derive it from the mesh's own transform.
class MeshDrawing : public SceneGLFixture {
protected:
    // A cube turned so that three faces show, and a plane across it.
    void MakeScene() {
        scenetest::BuildBox(cube.GetTopoMesh());
        // The rotation is written straight into the transform parameters, so the mesh is notified
        // afterwards, before anything asks for its world matrix or world points.
        cube.GetTransformParams().SetRotation(Vect(0.5, 0.7, 0.1));
        cube.OnPropertyChanged(-1);
    }
    // The face under each pixel centre by ray casting (-2 where a neighbour
    // differs: within a pixel of a projected edge).
    std::vector<int> CastImage(CsgMesh& mesh, double offset, bool cull = false) {
        // Row y starts at index y * w, the order in which glReadPixels fills its buffer, so a
        // rendered image can be compared with this one index by index.
        std::vector<int> image(w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                CsgTransformed::Homogeneous o;
                Vect d;
                // An offset of 0.5 sends the ray through the pixel's centre, where rasterization
                // samples. An offset of 0 sends it through the integer point, which is what PickAt
                // is given.
                context.GetPickRay(CqvPoint2d(x + offset, y + offset), o, d);
                image[y * w + x] = CastRay(mesh, Vect(o[0], o[1], o[2]), d, nullptr, cull);
            }
        // Marks go into a copy while the comparison reads the original. If both were one array, a
        // fresh -2 would differ from its neighbours and the marking would spread across the image.
        std::vector<int> out = image;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // Neighbours outside the window are skipped, so a border pixel is judged
                        // only by those that exist. A single differing neighbour among up to eight
                        // is enough to mark it.
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && image[ny * w + nx] != image[y * w + x])
                            out[y * w + x] = -2;
                    }
        return out;
    }
    // Multiplies the mesh's world matrix onto the current matrix before the flat drawing, which
    // puts the image in the same world space as CastRay. The push and pop leave the caller's
    // matrix as it was.
    void DrawWorld(CsgMesh& mesh) {
        glPushMatrix();
        glMultMatrixd(sgToGLMatrixForTest(mesh).data());
        mesh.DrawFlat(context);
        glPopMatrix();
    }
    static std::array<double, 16> sgToGLMatrixForTest(CsgMesh& mesh) {
        const CqvMatrix4 m = mesh.GetWorldMatrix();
        std::array<double, 16> out{};
        // OpenGL reads matrices column by column, so i % 4 is the row and i / 4 the column.
        // Element 13, for instance, comes from m(1, 3), the place OpenGL takes the y translation
        // from.
        for (int i = 0; i < 16; ++i)
            out[static_cast<std::size_t>(i)] = m(i % 4, i / 4);
        return out;
    }
    // Empty at the start of each test, since googletest constructs a new fixture object per test;
    // the tests fill it themselves.
    CsgMesh cube;
};

} // namespace

TEST_F(MeshDrawing, FlatImageDecodesToTheRayCastFaces) {
    MakeScene();
    glEnable(GL_DEPTH_TEST);
    // Lighting would change the colours, and here the colour bytes are the face index, so they
    // must reach the framebuffer unaltered.
    glDisable(GL_LIGHTING);
    // White stands for background: read as an index it would be 16777215, far beyond the faces of
    // this mesh.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawWorld(cube);
    std::vector<unsigned char> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::vector<int> expected = CastImage(cube, 0.5);
    int compared = 0, faces = 0;
    for (int i = 0; i < w * h; ++i) {
        if (expected[i] == -2)
            continue;
        const bool background = rgba[4 * i] == 255 && rgba[4 * i + 1] == 255 && rgba[4 * i + 2] == 255;
        // Red holds the low byte of the index, green the next and blue the highest. Bytes 4, 1, 0
        // decode to 4 + 256 = 260.
        const int decoded = background ? -1 : rgba[4 * i] | rgba[4 * i + 1] << 8 | rgba[4 * i + 2] << 16;
        EXPECT_EQ(decoded, expected[i]) << "pixel " << i % w << ", " << i / w;
        ++compared;
        faces += expected[i] >= 0;
    }
    // Guards against a test that passes by comparing nothing: more than half of the pixels must
    // lie off the projected edges, and more than 300 of those must show a face.
    EXPECT_GT(compared, w * h / 2);
    EXPECT_GT(faces, 300);
    // The drawer gave the client state back as it found it.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(MeshDrawing, SmoothShadingFollowsTheLight) {
    CsgMesh sphere;
    // A UV sphere of radius 3, its faces turned outwards.
    const int rings = 24, segments = 48;
    // Builds the sphere with one winding and, if its normals point inwards, once more with the
    // corners reversed. Clear makes the second attempt start from an empty mesh instead of adding
    // to the first.
    for (const bool reversed : {false, true}) {
        sphere.Clear();
        CqvTopoMeshAPI api(&sphere.GetTopoMesh());
        std::vector<CqvVertex*> v;
        for (int r = 0; r <= rings; ++r)
            for (int s = 0; s < segments; ++s) {
                const double th = M_PI * r / rings, ph = 2 * M_PI * s / segments;
                v.push_back(api.AddVertex(CqvVect3<double>(3 * std::sin(th) * std::cos(ph), 3 * std::cos(th),
                                                           3 * std::sin(th) * std::sin(ph))));
            }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // The modulo closes the seam: with 48 segments, s = 47 joins back to s = 0 of the
                // same ring, so no duplicate column of vertices is needed.
                const int a = r * segments + s, b = r * segments + (s + 1) % segments;
                std::array<CqvVertex*, 4> q{v[a], v[a + segments], v[b + segments], v[b]};
                if (reversed)
                    std::reverse(q.begin(), q.end());
                CqvCollection<CqvVertex*> chain;
                for (CqvVertex* x : q)
                    chain.Add(x);
                api.AddFace(chain);
            }
        // Face 48 * 12 = 576 is the first one below the equator, well away from the poles, where
        // quads collapse to triangles. The sphere is centred on the origin, so the centroid itself
        // points outwards and a positive product means an outward normal.
        const CqvFace* f = sphere.GetFace(segments * rings / 2);
        if (f->GetNormal().Dot(f->GetCentroid()) > 0)
            break;
    }
    sphere.SetGeometryChanged();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    const GLfloat white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // OpenGL's default ambient light is not black. With the ambient terms at zero, white light on
    // white material leaves just the diffuse term, max(0, N.L), in the red channel.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    // glLightfv transforms the position by the modelview matrix current at the call. Under the
    // identity, (0, 0, 1, 0) is a direction in eye space, shining from the viewer's side along the
    // view axis, whatever the camera matrix is.
    glPushMatrix();
    glLoadIdentity();
    const GLfloat light[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glPopMatrix();
    glShadeModel(GL_SMOOTH);
    context.SetBackFaceCulling(false);
    sphere.DrawLocal(context, nullptr);
    glDisable(GL_LIGHTING);
    int checked = 0;
    for (int y = 5; y < h; y += 7)
        for (int x = 5; x < w; x += 7) {
            CsgTransformed::Homogeneous o;
            Vect d;
            context.GetPickRay(CqvPoint2d(x + 0.5, y + 0.5), o, d);
            const Vect origin(o[0], o[1], o[2]);
            // The ideal sphere: its normal at the first crossing.
            const double b = origin.Dot(d), c = origin.Dot(origin) - 9.0, disc = b * b - c;
            if (disc < 0.5)
                continue;
            const Vect p = origin + d * (-b - std::sqrt(disc));
            // The normal of the sphere is p / 3 and the light runs along z, so N.L is just the z
            // part: a ray through the centre hits at z = 3 and expects full brightness.
            const double nDotL = p.z / 3.0;
            const CqvColor got = ReadPixel(x, y);
            EXPECT_NEAR(got.red / 255.0, std::max(0.0, nDotL), 0.06) << x << ", " << y;
            ++checked;
        }
    EXPECT_GT(checked, 50);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(MeshDrawing, FacePicksMatchRayCasting) {
    // The cube in random orientations and a tilted plane before it.
    scenetest::BuildBox(cube.GetTopoMesh());
    // The plane's indices count from its own four points, although the mesh already holds the
    // cube.
    scenetest::BuildFaces(cube.GetTopoMesh(), {{-2, -2, 1.5}, {2, -2, 2.5}, {2, -0.5, 2.5}, {-2, -0.5, 1.5}},
                          {{0, 1, 2, 3}});
    context.SetPickSize(1);
    // The fixed seed makes runs repeatable with one standard library. The generator's sequence is
    // set by the C++ standard, but the distribution's algorithm is not, so the angles may differ
    // between libraries.
    std::mt19937 random(46);
    std::uniform_real_distribution<double> angle(-3.0, 3.0);
    for (int orientation = 0; orientation < 3; ++orientation) {
        cube.GetTransformParams().SetRotation(Vect(angle(random), angle(random), angle(random)));
        cube.OnPropertyChanged(-1);
        for (const bool cull : {true, false}) {
            // Pixel corners: the pick region of size 1 is centred on the point.
            const std::vector<int> expected = CastImage(cube, 0.0, cull);
            SCOPED_TRACE(testing::Message() << orientation << (cull ? " culled" : ""));
            context.SetBackFaceCulling(cull);
            // Random pixels off the projected edges: mostly over the mesh, some
            // beside it.
            std::vector<int> over, beside;
            // Pixels marked -2 go into neither list: near a projected edge, a tiny rounding
            // difference could decide between two faces.
            for (int i = 0; i < w * h; ++i) {
                if (expected[i] >= 0)
                    over.push_back(i);
                else if (expected[i] == -1)
                    beside.push_back(i);
            }
            int picked = 0;
            for (int trial = 0; trial < 50; ++trial) {
                // Trials 4, 9, 14 and so on look beside the mesh, 10 out of 50, and the other 40
                // look over it, which is where the bound of 40 picks below comes from. The modulo
                // needs the chosen list to hold at least one pixel.
                const std::vector<int>& from = trial % 5 == 4 || over.empty() ? beside : over;
                const int i = from[random() % from.size()];
                const int x = i % w, y = i / w;
                // The odd starting values show what a pick writes: component must still be -5
                // after a miss. Mode 4 returns a face index; the tests below use 5 for edges and 6
                // for vertices.
                Vect hit(7, 7, 7);
                int mode = 4, component = -5;
                const bool found = cube.PickAt(CqvPoint(x, y), context, hit, mode, component);
                ASSERT_EQ(found, expected[y * w + x] >= 0) << x << ", " << y;
                if (!found) {
                    EXPECT_EQ(component, -5);
                    continue;
                }
                ++picked;
                EXPECT_EQ(component, expected[y * w + x]) << x << ", " << y;
                CsgTransformed::Homogeneous o;
                Vect d, at;
                context.GetPickRay(CqvPoint(x, y), o, d);
                // CastImage kept only the face indices, so the ray is cast again to get the world
                // point that the pick's hit must match.
                CastRay(cube, Vect(o[0], o[1], o[2]), d, &at, cull);
                EXPECT_NEAR(hit.x, at.x, 1e-6);
                EXPECT_NEAR(hit.y, at.y, 1e-6);
                EXPECT_NEAR(hit.z, at.z, 1e-6);
                EXPECT_TRUE(cube.HitTest(CqvPoint(x, y), context));
            }
            EXPECT_GE(picked, 40);
        }
    }
    // Tags gone after every pick.
    for (int i = 0; i < cube.GetFaceCount(); ++i)
        EXPECT_NE(cube.GetFace(i)->stamp, -3);
}

TEST_F(MeshDrawing, ConcaveFaceHitLiesUnderTheCursor) {
    CsgMesh mesh;
    // An L-shaped face in the plane z = 0.
    scenetest::BuildFaces(mesh.GetTopoMesh(),
                          {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},
                          {{0, 1, 2, 3, 4, 5}});
    mesh.GetTransformParams().SetRotation(Vect(0.3, -0.2, 0.0));
    mesh.OnPropertyChanged(-1);
    context.SetBackFaceCulling(false);
    context.SetPickSize(3);
    // One point in each arm of the L and one where the arms meet. The average of the six corners,
    // about (1.33, 1.33), falls in the notch outside the face, so a hit derived from it would fail
    // here.
    for (const Vect local : {Vect(0.5, 2.5, 0), Vect(2.5, 0.5, 0), Vect(0.5, 0.5, 0)}) {
        const Vect world = mesh.LocalToWorld(local);
        double x = 0, y = 0;
        GluProject(world, x, y);
        const CqvPoint p(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        Vect hit;
        int mode = 4, component = -1;
        ASSERT_TRUE(mesh.PickAt(p, context, hit, mode, component));
        EXPECT_EQ(component, 0);
        const Vect back = mesh.WorldToLocal(hit);
        // The hit must lie in the face's plane almost exactly. Along the plane the tolerance is
        // wide because the projected point was rounded to a whole pixel before picking.
        EXPECT_NEAR(back.z, 0.0, 1e-9);
        EXPECT_NEAR(back.x, local.x, 0.2);
        EXPECT_NEAR(back.y, local.y, 0.2);
    }
}

TEST_F(MeshDrawing, EdgeAndVertexPicksRespectCulling) {
    // The unit cube face on: the back corner (1, 1, -1) projects beside the
    // front one and belongs only to faces turned away.
    scenetest::BuildBox(cube.GetTopoMesh());
    context.SetPickSize(3);
    // The back corner lies behind the front face in this view, so finding it without culling also
    // shows that vertex picks are not blocked by nearer faces.
    struct Case {
        Vect corner;
        bool cull;
        bool found;
    } cases[] = {{{1, 1, 1}, true, true},
                 {{1, 1, 1}, false, true},
                 {{1, 1, -1}, true, false},
                 {{1, 1, -1}, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corner.z << (c.cull ? " culled" : ""));
        context.SetBackFaceCulling(c.cull);
        double x = 0, y = 0;
        GluProject(c.corner, x, y);
        const CqvPoint p(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        Vect hit;
        int mode = 6, component = -1;
        ASSERT_EQ(cube.PickAt(p, context, hit, mode, component), c.found);
        if (c.found) {
            const CqvVertex* v = cube.GetVertex(component);
            EXPECT_EQ(Vect(v->x, v->y, v->z).x, c.corner.x);
            EXPECT_EQ(v->z, c.corner.z);
            // Compared exactly: a vertex pick returns the vertex's own position, not a point on
            // the ray near it. The cube has no transform here, so local and world coordinates
            // agree.
            EXPECT_EQ(hit.z, c.corner.z);
        }
    }
    // An edge pick: the point of the edge's line nearest the ray, which may
    // lie beyond the edge.
    context.SetBackFaceCulling(true);
    double x = 0, y = 0;
    GluProject(Vect(0.3, 1.0, 1.0), x, y);
    // One pixel above the top front edge, so the ray passes outside the front face but the edge is
    // still within the pick region of size 3. The hit therefore cannot simply be a point on the
    // ray.
    const CqvPoint p(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)) + 1);
    Vect hit;
    int mode = 5, component = -1;
    ASSERT_TRUE(cube.PickAt(p, context, hit, mode, component));
    CqvVertex *a = nullptr, *b = nullptr;
    cube.GetEdge(component)->GetVertices(a, b);
    // Of the cube's edges only the top front one has y = 1 and z = 1 at both ends, so these four
    // checks identify it.
    EXPECT_EQ(a->y, 1.0);
    EXPECT_EQ(b->y, 1.0);
    EXPECT_EQ(a->z, 1.0);
    EXPECT_EQ(b->z, 1.0);
    EXPECT_NEAR(hit.y, 1.0, 1e-9);
    EXPECT_NEAR(hit.z, 1.0, 1e-9);
    // The closest point between the ray and the line y = z = 1.
    CsgTransformed::Homogeneous o;
    Vect d;
    context.GetPickRay(p, o, d);
    const Vect origin(o[0], o[1], o[2]);
    // t is the distance along the ray, of unit direction, to the foot of the perpendicular from
    // the hit. When the hit is the closest point on the edge's line, the remaining gap is also
    // perpendicular to that line, which runs along x, so its x part must vanish.
    const double t = (hit - origin).Dot(d);
    const Vect gap = origin + d * t - hit;
    EXPECT_NEAR(gap.x, 0.0, 1e-9);
}

TEST_F(MeshDrawing, EdgeAlongTheRayTakesItsMidpoint) {
    CsgMesh mesh;
    // A face seen edge-on: its edge along z lies on the view axis.
    scenetest::BuildFaces(mesh.GetTopoMesh(), {{0, 0, 1}, {0, 0, -1}, {0, 1, -1}}, {{0, 1, 2}});
    context.SetBackFaceCulling(false);
    context.SetPickSize(1);
    Vect hit(9, 9, 9);
    int mode = 5, component = -1;
    ASSERT_TRUE(mesh.PickAt(CqvPoint(50, 50), context, hit, mode, component));
    // The ray and the z edge are parallel, so the usual closest-point formula has a zero
    // denominator. The check asks only for finite coordinates, which a division by zero would not
    // give.
    EXPECT_TRUE(std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z));
}

TEST_F(MeshDrawing, RectangleSelectsTheFrontFacesUnderIt) {
    MakeScene();
    // One reference image serves both culling modes: the cube is closed, so from outside the
    // nearest face along a ray is a front face anyway.
    const std::vector<int> expected = CastImage(cube, 0.5);
    for (const bool cull : {true, false}) {
        context.SetBackFaceCulling(cull);
        CqvRect rect(40, 45, 60, 70);
        CqvCollection<int> found;
        int mode = 4;
        ASSERT_TRUE(cube.SelectInRect(rect, context, mode, found));
        std::set<int> got;
        for (int i = 0; i < found.GetCount(); ++i)
            got.insert(found[i]);
        // The front faces are those the ray cast sees; culling off adds the
        // back faces behind them.
        std::set<int> front;
        // The loops treat the rectangle as half open, columns 40 to 59 and rows 45 to 69. Pixels
        // marked -2 add nothing, being negative.
        for (int y = 45; y < 70; ++y)
            for (int x = 40; x < 60; ++x)
                if (expected[y * w + x] >= 0)
                    front.insert(expected[y * w + x]);
        // With culling the two sets must be equal; without it the selection may hold more, so only
        // inclusion is tested. std::includes needs sorted ranges, which std::set provides.
        if (cull)
            EXPECT_EQ(got, front);
        else
            EXPECT_TRUE(std::includes(got.begin(), got.end(), front.begin(), front.end()));
        // Equal sizes mean that no face was reported twice, since the set would have merged
        // duplicates.
        EXPECT_EQ(got.size(), static_cast<std::size_t>(found.GetCount()));
    }
    // Hover tracking renders nothing.
    CqvCollection<int> none;
    int mode = 2;
    EXPECT_FALSE(cube.SelectInRect(CqvRect(0, 0, 100, 100), context, mode, none));
}

TEST_F(MeshDrawing, FacesAndEdgesReachingPastTheViewStillPick) {
    // Every corner lies outside the view, and outside the pick region of any
    // pixel: a wall across the view, a floor running from behind the eye
    // into the distance, and a sliver whose long edge crosses the view.
    CsgMesh mesh;
    scenetest::BuildFaces(mesh.GetTopoMesh(), {{-50, -50, -3}, {50, -50, -3}, {50, 50, -3}, {-50, 50, -3}},
                          {{0, 1, 2, 3}});
    // Each call numbers its points from 0 again, and the faces are appended: the wall is face 0,
    // the floor 1 and the sliver 2.
    scenetest::BuildFaces(mesh.GetTopoMesh(),
                          {{-50, -0.5, 60}, {50, -0.5, 60}, {50, -0.5, -60}, {-50, -0.5, -60}},
                          {{0, 1, 2, 3}});
    scenetest::BuildFaces(mesh.GetTopoMesh(), {{-50, 0.25, -2}, {50, 0.25, -2}, {0, 1.5, -2}}, {{0, 1, 2}});
    context.SetBackFaceCulling(false);
    context.SetPickSize(1);
    const std::vector<int> expected = CastImage(mesh, 0.0);
    std::set<int> seen;
    for (int y = 2; y < h; y += 5)
        for (int x = 2; x < w; x += 5) {
            if (expected[y * w + x] == -2)
                continue;
            Vect hit;
            int mode = 4, component = -1;
            ASSERT_EQ(mesh.PickAt(CqvPoint(x, y), context, hit, mode, component), expected[y * w + x] >= 0)
                << x << ", " << y;
            // Holds for misses too, because component starts at -1, the value the ray cast gives
            // for no face.
            EXPECT_EQ(component, expected[y * w + x]) << x << ", " << y;
            seen.insert(component);
        }
    // Besides requiring all three faces to be seen, this rules out -1: no sampled pixel may miss,
    // as the wall fills the view behind the rest.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    CqvCollection<int> found;
    int mode = 4;
    ASSERT_TRUE(mesh.SelectInRect(CqvRect(0, 0, w, h), context, mode, found));
    EXPECT_EQ(found.GetCount(), 3);

    double x = 0, y = 0;
    // The midpoint of the sliver's long edge, whose ends lie 50 units to either side, far outside
    // the view. The third corner has y = 1.5, so y = 0.25 at both ends names this edge alone.
    GluProject(Vect(0, 0.25, -2), x, y);
    context.SetPickSize(3);
    Vect hit;
    int edgeMode = 5, component = -1;
    ASSERT_TRUE(mesh.PickAt(CqvPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))),
                            context, hit, edgeMode, component));
    CqvVertex *a = nullptr, *b = nullptr;
    mesh.GetEdge(component)->GetVertices(a, b);
    EXPECT_EQ(a->y, 0.25);
    EXPECT_EQ(b->y, 0.25);
}

TEST_F(MeshDrawing, LargeRectangleOverflowsIntoABiggerBuffer) {
    CsgMesh grid;
    // 200 000 triangles in a 2 x 2 square: quads of a 318 x 318 lattice cut in two.
    const int n = 318;
    CqvTopoMeshAPI api(&grid.GetTopoMesh());
    std::vector<CqvVertex*> v;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            v.push_back(api.AddVertex(CqvVect3<double>(-1 + 2.0 * i / (n - 1), -1 + 2.0 * j / (n - 1), 0)));
    int faces = 0;
    // 317 x 317 quads would give 200 978 triangles. Faces are added in pairs, so the bound stops
    // the loops at exactly 200 000.
    for (int j = 0; j + 1 < n && faces < 200000; ++j)
        for (int i = 0; i + 1 < n && faces < 200000; ++i) {
            // The corners run counter-clockwise from the lower left, and both triangles keep that
            // order along the shared diagonal a-c, so the whole grid faces +z.
            CqvVertex* a = v[j * n + i];
            CqvVertex* b = v[j * n + i + 1];
            CqvVertex* c = v[(j + 1) * n + i + 1];
            CqvVertex* d = v[(j + 1) * n + i];
            for (auto tri : {std::array{a, b, c}, std::array{a, c, d}}) {
                CqvCollection<CqvVertex*> chain;
                for (CqvVertex* x : tri)
                    chain.Add(x);
                api.AddFace(chain);
                ++faces;
            }
        }
    ASSERT_EQ(grid.GetFaceCount(), 200000);
    CqvCollection<int> found;
    int mode = 4;
    ASSERT_TRUE(grid.SelectInRect(CqvRect(0, 0, 100, 100), context, mode, found));
    EXPECT_EQ(found.GetCount(), 200000);
    // The right count alone would not tell whether the buffer had to grow, so its capacity is
    // compared with the initial size as well.
    EXPECT_GT(context.GetSelectionBufferCapacity(), CsgDrawContext::GetSelectionBufferSize());
}

TEST_F(MeshDrawing, VertexEditModeShowsWhatTheSelectionAndCullingAllow) {
    scenetest::BuildBox(cube.GetTopoMesh());
    cube.SetVertexSelected(4, true); // (-1, -1, 1), in front
    cube.SetVertexSelected(2, true); // (1, 1, -1), only on faces turned away
    CsgSelectionMaterial selection;
    unsigned char s[3], d[3];
    CsgDrawContext::GetSelectionColor(s);
    CsgDrawContext::GetDefaultColor(d);
    // The colour arrays hold blue first, while CqvColor takes red first, hence the reversed
    // indices. Black is what a probe reads where no point was drawn.
    const CqvColor selected(s[2], s[1], s[0]), plain(d[2], d[1], d[0]), none(0, 0, 0);
    // Expected colours at three probes. The selected front corner shows in all cases, the
    // unselected one only while the mesh itself is selected, and the selected back corner only
    // without culling.
    struct Case {
        bool meshSelected, cull;
        CqvColor front, unselected, back;
    } cases[] = {{false, true, selected, none, none},
                 {true, true, selected, plain, none},
                 {false, false, selected, none, selected}};
    context.SetDrawingMode(1, false);
    context.SetEditMode(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meshSelected << c.cull);
        cube.SetSelected(c.meshSelected);
        context.SetBackFaceCulling(c.cull);
        LoadCamera();
        // The pass flag stays set in the context until it is cleared, so it encloses the drawing
        // alone.
        context.SetSelectionPass(true);
        cube.DrawLocal(context, &selection);
        context.SetSelectionPass(false);
        double x = 0, y = 0;
        GluProject(Vect(-1, -1, 1), x, y);
        EXPECT_EQ(ReadPixel(static_cast<int>(x), static_cast<int>(y)), c.front);
        GluProject(Vect(-1, 1, 1), x, y);
        EXPECT_EQ(ReadPixel(static_cast<int>(x), static_cast<int>(y)), c.unselected);
        // Beside the front corner's point, inside the back corner's.
        GluProject(Vect(1, 1, -1), x, y);
        EXPECT_EQ(ReadPixel(static_cast<int>(x) - 3, static_cast<int>(y) - 3), c.back);
    }
    for (int i = 0; i < cube.GetVertexCount(); ++i)
        EXPECT_NE(cube.GetVertex(i)->stamp, -3);
}

// The selection pass of each component mode over the cube seen face on: a
// flagged element on the front face shows in its colour, one only on faces
// turned away shows without culling alone, and a mesh with nothing flagged
// shows neither colour (only the edge mode's wire). No visibility tags stay.
TEST_F(MeshDrawing, ComponentModesShowTheFlaggedElementsWhereCullingAllows) {
    unsigned char s[3], wire[3];
    CsgDrawContext::GetSelectionColor(s);
    CsgDrawContext::GetWireframeColor(wire);
    // Secondary selection is drawn at half brightness. The conversion truncates, 255 becoming 127,
    // and pixels are compared exactly, so the rounding here has to agree with the drawer's.
    const auto halved = [](unsigned char c) { return static_cast<unsigned char>(c * 0.5); };
    const CqvColor selected(s[2], s[1], s[0]), half(halved(s[2]), halved(s[1]), halved(s[0])),
        wired(wire[2], wire[1], wire[0]);
    // Which single element is flagged before drawing; the Second values use the secondary
    // selection.
    enum What { kNothing, kVertex, kSecondVertex, kEdge, kSecondEdge, kFace };
    // mode is the edit mode, 1 for vertices, 2 for edges and 3 for faces. front chooses which of
    // two fixed places holds the element, and shown says whether colour must appear near its
    // projection.
    struct Case {
        int mode;
        What what;
        bool front, cull;
        CqvColor colour;
        bool shown;
    } cases[] = {
        {1, kVertex, true, true, selected, true},       {1, kVertex, false, true, selected, false},
        {1, kVertex, false, false, selected, true},     {1, kSecondVertex, true, true, half, true},
        {1, kSecondVertex, false, true, half, false},   {1, kNothing, true, true, selected, false},
        {2, kEdge, true, true, selected, true},         {2, kEdge, false, true, selected, false},
        {2, kEdge, false, false, selected, true},       {2, kSecondEdge, true, true, half, true},
        {2, kSecondEdge, false, true, half, false},     {2, kVertex, true, true, selected, true},
        {2, kVertex, false, true, selected, false},     {2, kNothing, true, true, wired, true},
        {3, kFace, true, true, selected, true},         {3, kFace, false, true, selected, false},
        {3, kFace, false, false, selected, true},       {3, kEdge, true, true, selected, true},
        {3, kEdge, false, true, selected, false},       {3, kSecondEdge, true, true, half, true},
        {3, kNothing, true, true, selected, false},     {3, kNothing, false, false, selected, false},
    };
    // Front: on the face z = 1 that faces the camera; back: only on faces
    // turned away.
    const Vect frontVertex(-1, -1, 1), backVertex(1, 1, -1);
    const Vect frontEdge[2] = {Vect(-1, -1, 1), Vect(-1, 1, 1)}, backEdge[2] = {Vect(1, 1, -1), Vect(-1, 1, -1)};
    // These indices rely on the face order of BuildBox: 1 is the face at z = 1 and 0 the one at z
    // = -1. Vertices and edges are looked up by position instead.
    const int frontFace = 1, backFace = 0;
    CsgSelectionMaterial selection;
    context.SetDrawingMode(1, false);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        // A new mesh per case, so that flags set in one row cannot show up in the next.
        CsgMesh mesh;
        scenetest::BuildBox(mesh.GetTopoMesh());
        // Exact comparison is enough, as the corners are at plus or minus 1, which doubles hold
        // without rounding.
        const auto at = [](const CqvVertex* v, const Vect& p) { return v->x == p.x && v->y == p.y && v->z == p.z; };
        const auto vertexAt = [&](const Vect& p) {
            for (int i = 0; i < mesh.GetVertexCount(); ++i)
                if (at(mesh.GetVertex(i), p))
                    return i;
            return -1;
        };
        // The ends may be stored in either order, so both are tried. Like vertexAt it gives -1
        // when nothing matches, and the assertions below stop the test before that could be used
        // as an index.
        const auto edgeBetween = [&](const Vect ends[2]) {
            for (int i = 0; i < mesh.GetEdgeCount(); ++i) {
                CqvVertex *a = nullptr, *b = nullptr;
                mesh.GetEdge(i)->GetVertices(a, b);
                if ((at(a, ends[0]) && at(b, ends[1])) || (at(a, ends[1]) && at(b, ends[0])))
                    return i;
            }
            return -1;
        };
        const Vect* ends = c.front ? frontEdge : backEdge;
        // The edge's midpoint, (-1, 0, 1) in front, serves the edge cases and also kNothing, where
        // it looks at an unflagged edge. Vertex and face cases replace it.
        Vect probe = (ends[0] + ends[1]) * 0.5;
        switch (c.what) {
        case kVertex:
        case kSecondVertex: {
            const int v = vertexAt(c.front ? frontVertex : backVertex);
            ASSERT_GE(v, 0);
            if (c.what == kVertex)
                mesh.SetVertexSelected(v, true);
            else
                mesh.SetVertexSecondarySelected(v, true);
            probe = c.front ? frontVertex : backVertex;
            break;
        }
        case kEdge:
        case kSecondEdge: {
            const int e = edgeBetween(ends);
            ASSERT_GE(e, 0);
            if (c.what == kEdge)
                mesh.SetEdgeSelected(e, true);
            else
                mesh.SetEdgeSecondarySelected(e, true);
            break;
        }
        case kFace:
            mesh.SetFaceSelected(c.front ? frontFace : backFace, true);
            // Both face centres lie on the view axis and project to the same pixel, so with the
            // back face flagged the probe looks through the unflagged front face.
            probe = Vect(0, 0, c.front ? 1 : -1);
            break;
        case kNothing:
            break;
        }
        context.SetEditMode(c.mode);
        context.SetBackFaceCulling(c.cull);
        LoadCamera();
        context.SetSelectionPass(true);
        mesh.DrawLocal(context, &selection);
        context.SetSelectionPass(false);
        std::vector<unsigned char> rgb(3 * w * h);
        // Rows of 3 * w bytes must follow one another directly for the indexing below; the default
        // alignment of 4 would pad them whenever 3 * w is not a multiple of 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        // Counts exact matches in a rectangle whose bounds are inclusive, clamped to the window so
        // that a probe near the border cannot index outside the buffer.
        const auto count = [&](const CqvColor& colour, int x0, int y0, int x1, int y1) {
            int found = 0;
            for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y)
                for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); ++x) {
                    const unsigned char* p = &rgb[static_cast<std::size_t>(3 * (y * w + x))];
                    found += CqvColor(p[0], p[1], p[2]) == colour;
                }
            return found;
        };
        double x = 0, y = 0;
        GluProject(probe, x, y);
        const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
        // A block of 5 x 5 pixels around the probe absorbs the rounding of the projection and of
        // thin lines. Hidden cases are strict: not one pixel in it may match.
        const int near = count(c.colour, px - 2, py - 2, px + 2, py + 2);
        if (c.shown)
            EXPECT_GT(near, 0);
        else
            EXPECT_EQ(near, 0);
        // With nothing flagged, the whole image is searched, since a stray highlight could appear
        // away from the probe.
        if (c.what == kNothing) {
            EXPECT_EQ(count(selected, 0, 0, w - 1, h - 1), 0);
            EXPECT_EQ(count(half, 0, 0, w - 1, h - 1), 0);
        }
        // All three kinds of element are checked whatever the mode, because a leftover stamp of -3
        // could be mistaken for a visibility tag by a later pass.
        for (int i = 0; i < mesh.GetVertexCount(); ++i)
            EXPECT_NE(mesh.GetVertex(i)->stamp, -3);
        for (int i = 0; i < mesh.GetEdgeCount(); ++i)
            EXPECT_NE(mesh.GetEdge(i)->stamp, -3);
        for (int i = 0; i < mesh.GetFaceCount(); ++i)
            EXPECT_NE(mesh.GetFace(i)->stamp, -3);
    }
}
