// The whole texturing run on a house of two textured boxes, drawn off screen
// into ten photographs of known cameras: markers at the projections of its
// corners and of points on its faces, the scene kernel's calibration, the
// model built on the triangulated corners, "Extract Texture" over every shot
// in each shot mode with unfold on and off (visibility from face-id frames),
// the textures mapped back through the coordinates onto the surface and
// compared with the colours drawn, the project saved and exported by
// Qvml2Obj, the export read by assimp and every PNG checked by pngcheck,
// and the run undone or stopped.
#include "TexturedHouseDocument.h"

#include "GLShotFixtures.h"

#include "../../scene/tests/MeshActionFixtures.h"
#include "converters/tests/ExternalTools.h"
#include "kernel/data/CqvSubscriber.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/files/CsgProjectFiles.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "support/GLTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace house;

V2 Minus(const V2& a, const V2& b) {
    return V2(a.x - b.x, a.y - b.y);
}

double Gap(const V3& a, const V3& b) {
    const V3 d = a - b;
    return std::sqrt(d.Dot(d));
}

// Stops the run at the first question after the given patch began.
class StopInPatch : public CqvSubscriber {
public:
    // Subscribing happens on construction, so the object must exist before the extraction starts
    // and stay alive until it returns.
    explicit StopInPatch(int patch) : m_patch(patch) {
        Subscribe(CtxFaceExtractedNotifier::kClassId, CtxFaceExtractedNotifier::kSubId);
    }
    void Notify(CqvNotifier& notifier) override {
        auto* n = dynamic_cast<CtxFaceExtractedNotifier*>(&notifier);
        if (n == nullptr)
            return;
        // Kind 5 marks the start of a patch and kind 0 asks whether to go on. The answer is
        // written back into the notifier, where 8 means stop. With m_patch = 2, questions during
        // the first patch pass unanswered, and the first one after the second kind 5 is answered.
        if (n->m_kind == 5)
            ++begun;
        if (n->m_kind == 0 && begun >= m_patch) {
            n->m_kind = 8;
            ++stops;
        }
    }
    int begun = 0, stops = 0;

private:
    int m_patch;
};

// What one extraction left in the document.
struct Extraction {
    // The tests look for 1 or 0, so this start value cannot pass for the outcome of a run.
    std::int32_t result = -2;
    // The entities belong to the document's database. Use these pointers before an undo takes the
    // materials out again.
    std::vector<CsgTexturableColorMaterial*> materials;
};

// Comparison of the textures with the drawn surface, per model face.
struct FaceError {
    // The sum adds the absolute errors of red, green and blue, hence the 3 in Mean. One texel that
    // is off by 3, 6 and 0 gives a sum of 9 and a mean of 3.
    double sum = 0;
    int texels = 0;
    double Mean() const { return texels == 0 ? 0.0 : sum / (3.0 * texels); }
};

// Each test gets a fresh document, calibrated and modelled only if the test asks for it. The
// photographs are shared by the whole program. Extract runs the texturing, and CompareTextures and
// PhotographedFaces judge its result under the same face numbers.
class TexturedHouse : public ::testing::Test {
protected:
    void SetUp() override {
        // This stands before the photographs are asked for, because the first Get() renders them.
        TF_REQUIRE_GL();
        ASSERT_TRUE(Photographs::Get().written);
        doc = std::make_unique<HouseDocument>();
        // The document's constructor cannot return a failure, so it gathers the results of loading
        // the images in this flag.
        ASSERT_TRUE(doc->loaded);
    }
    void TearDown() override { doc.reset(); }

    // A failed ASSERT only leaves the function it stands in. Callers therefore wrap this call in
    // ASSERT_NO_FATAL_FAILURE, as is done here for BuildModel; otherwise a test would go on
    // without its meshes.
    void CalibrateAndModel() {
        ASSERT_TRUE(doc->kernel.CanCalibrate());
        doc->Calibrate();
        ASSERT_NO_FATAL_FAILURE(doc->BuildModel());
        ASSERT_EQ(doc->meshes.size(), 2u);
    }

    std::set<std::int32_t> Entities() { return doc->EntityIds(); }
    std::vector<std::string> MeshStates() {
        std::vector<std::string> states;
        for (CsgMesh* mesh : doc->meshes)
            states.push_back(meshact::State(*mesh));
        return states;
    }

    // "Extract Texture" as the command runs it: its own group around the
    // estimate and the kernel's run, ended or aborted by the result.
    Extraction Extract(int shotMode, bool unfold) {
        Extraction out;
        // The data holds only a plain pointer to this manager, so the fixture keeps it alive
        // beyond the run.
        visibility = std::make_unique<txtest::GLVisibilityManager>(doc->meshes);
        CtxExtractTextureData data;
        data.visibility = visibility.get();
        data.selectionMode = 4;
        for (CsgMesh* mesh : doc->meshes)
            data.objects.Add(mesh);
        for (std::int32_t id : doc->shots)
            data.shotIds.insert(id);
        data.useUnfold = unfold;
        data.shotMode = shotMode;
        data.saveTextureFile = true;
        // New materials are recognised by ids that were not there before, so this set must be
        // taken before the group opens.
        const std::set<std::int32_t> before = Entities();
        doc->kernel.BeginActionGroup("Extract Texture");
        // The estimate and the extraction share one data object. The estimate fills in the face
        // count and area checked below, and the extraction then goes on with the same object.
        EXPECT_TRUE(doc->kernel.EstimateTextureExtraction(data, nullptr));
        // Two boxes of six faces each are selected.
        EXPECT_GE(data.faceCount, 12);
        EXPECT_GT(data.estimatedArea, 0);
        out.result = doc->kernel.ExtractTexture(data);
        // Only 1 counts as a finished run. Any other result rolls the group back, so the undo list
        // gains nothing.
        if (out.result == 1)
            doc->kernel.EndActionGroup();
        else
            doc->kernel.AbortActionGroup();
        // The search comes after the group was ended or aborted. After an abort the new entities
        // are gone again, and the list stays empty.
        for (std::int32_t id : Entities())
            if (before.count(id) == 0)
                if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(doc->Database().GetEntity(id)))
                    out.materials.push_back(material);
        return out;
    }

    // Null when the material has no texture or one of another class, so callers check before using
    // it.
    static CsgFileTexture* TextureOf(CsgTexturableColorMaterial* material) {
        return dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
    }

    // Whether a truth camera sees p on a face of normal n, not at a grazing angle.
    static bool Photographed(const V3& p, const V3& n) {
        // The normal must have length 1. The dot product then exceeds 0.25 of the distance only if
        // the view is within about 75 degrees of the normal. A zero normal fails for every camera.
        for (int s = 0; s < kShots; ++s) {
            const CqvCameraParameters camera = Camera(s);
            const V3 towards = camera.m_position - p;
            if (n.Dot(towards) > 0.25 * std::sqrt(towards.Dot(towards)) && Sees(camera, p, 3.0))
                return true;
        }
        return false;
    }

    // Distance from p to the axis-aligned box, 0 inside.
    static double DistanceToBox(const V3& p, const Box& b) {
        // Per axis this is how far p lies beyond the box, or 0 between its sides. With a box from
        // 0 to 2, p.x = 5 gives 3; together with dy = 4 and dz = 0 the distance is 5.
        const double dx = std::max({b.lo.x - p.x, 0.0, p.x - b.hi.x});
        const double dy = std::max({b.lo.y - p.y, 0.0, p.y - b.hi.y});
        const double dz = std::max({b.lo.z - p.z, 0.0, p.z - b.hi.z});
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    // Every texel of every material's image that lies inside a face's
    // coordinates, away from the face's border and from the other box, and
    // on a part of the surface some photograph shows, against the colour
    // drawn there. The texel's surface point comes from the face's true
    // corners, weighted as the texel sits among the corners' coordinates.
    std::map<int, FaceError> CompareTextures(const std::vector<CsgTexturableColorMaterial*>& materials) {
        // The key is mesh * 6 + face, so face 2 of the second mesh is 8. This relies on BuildModel
        // adding the boxes and their faces in the order of Boxes and BoxFaces.
        std::map<int, FaceError> errors;
        for (CsgTexturableColorMaterial* material : materials) {
            CsgFileTexture* texture = TextureOf(material);
            if (texture == nullptr || texture->GetImage() == nullptr) {
                ADD_FAILURE() << "no image for " << material->GetName().ToCharString();
                continue;
            }
            const CqvImageT<CqvColor>& image = *texture->GetImage();
            const int width = image.GetWidth(), height = image.GetHeight();
            CqvCollection<int> groups;
            // Faces refer to a material through its face groups, so a face belongs to this image
            // if it carries any one of these ids.
            material->GetFaceGroups(groups);
            struct Triangle {
                int key;
                V2 uv[3];
                V3 truth[3];
                double margin;
                int box;
            };
            std::vector<Triangle> triangles;
            for (std::size_t m = 0; m < doc->meshes.size(); ++m) {
                CqvEntityList<CqvFace>& faces = doc->meshes[m]->GetFaces();
                for (int f = 0; f < faces.GetCount(); ++f) {
                    bool mine = false;
                    for (int g = 0; g < groups.GetCount(); ++g)
                        mine = mine || faces[f]->HasMaterialId(groups[g]);
                    if (!mine)
                        continue;
                    CqvCollection<CqvHalfEdge*> loop;
                    faces[f]->GetHalfEdges(loop);
                    std::vector<V2> uv;
                    std::vector<V3> truth;
                    for (int k = 0; k < loop.GetCount(); ++k) {
                        CqvVect3<double> c;
                        EXPECT_TRUE(loop[k]->GetUVCoords(0, c)) << "mesh " << m << " face " << f;
                        uv.emplace_back(c.x, c.y);
                        // The lookup is by vertex address. It works because the model still uses
                        // the vertex objects that BuildModel created and entered in the map.
                        truth.push_back(doc->truthOf[loop[k]->origin]);
                    }
                    // The face is cut into a fan around its first corner: a quad gives corners 0,
                    // 1, 2 and 0, 2, 3. Within one triangle three corners fix the mapping from
                    // coordinates to surface, which the weights below need.
                    for (std::size_t k = 1; k + 1 < uv.size(); ++k) {
                        Triangle t{static_cast<int>(m) * 6 + f, {uv[0], uv[k], uv[k + 1]},
                                   {truth[0], truth[k], truth[k + 1]}, 0.0, static_cast<int>(m)};
                        // Texel size on the surface: a blend of neighbours reaches this far.
                        const V2 a = Minus(t.uv[1], t.uv[0]), b = Minus(t.uv[2], t.uv[0]);
                        // This is the triangle's area in texels. Coordinates spanning half of a
                        // 200 by 100 image give 10000. If that covers a surface area of 2, one
                        // texel is sqrt(2 / 10000) = 0.014 wide, and the margin stays at its
                        // minimum of 0.08. The lower bound of 1e-9 prevents a division by zero
                        // when the coordinates have no area.
                        const double texels = std::abs(a.x * b.y - a.y * b.x) * width * height / 2;
                        const V3 area = (t.truth[1] - t.truth[0]).Cross(t.truth[2] - t.truth[0]);
                        const double texel = std::sqrt(std::sqrt(area.Dot(area)) / 2 / std::max(texels, 1e-9));
                        t.margin = std::max(0.08, 2.5 * texel);
                        triangles.push_back(t);
                    }
                }
            }
            // A grid of about 4000 texels per image is plenty and quick.
            const int step = std::max(1, static_cast<int>(std::sqrt(width * height / 4000.0)));
            // Starting half a step in centres the grid on the image. At 400 by 200 texels the step
            // is 4, which makes 100 by 50 samples.
            for (int r = step / 2; r < height; r += step)
                for (int c = step / 2; c < width; c += step) {
                    // Row 0 of the image is the top of the texture.
                    const V2 at((c + 0.5) / width, (height - r - 0.5) / height);
                    // The first triangle that contains the texel settles it, whether it is then
                    // compared or rejected. A texel on the diagonal between two triangles of a
                    // quad is therefore counted once at most.
                    for (const Triangle& t : triangles) {
                        const V2 a = Minus(t.uv[1], t.uv[0]), b = Minus(t.uv[2], t.uv[0]), d = Minus(at, t.uv[0]);
                        const double det = a.x * b.y - a.y * b.x;
                        // A triangle whose coordinates have no area cannot contain a texel, and
                        // dividing by its determinant would be meaningless.
                        if (std::abs(det) < 1e-15)
                            continue;
                        // Solves at = uv0 + u * a + v * b. With a = (0.5, 0), b = (0, 0.5) and d =
                        // (0.1, 0.2) the determinant is 0.25, u is 0.2 and v is 0.4. Neither is
                        // negative and their sum is at most 1, so the texel lies inside.
                        const double u = (d.x * b.y - d.y * b.x) / det, v = (a.x * d.y - a.y * d.x) / det;
                        if (u < 0 || v < 0 || u + v > 1)
                            continue;
                        // The weights are applied to the true corners, not the calibrated ones, so
                        // p lies on the surface that was drawn.
                        const V3 p = t.truth[0] + (t.truth[1] - t.truth[0]) * u + (t.truth[2] - t.truth[0]) * v;
                        // Away from the border of the box face it lies on.
                        const Box& box = Boxes()[static_cast<std::size_t>(t.box)];
                        const double ps[3] = {p.x, p.y, p.z}, lo[3] = {box.lo.x, box.lo.y, box.lo.z},
                                     hi[3] = {box.hi.x, box.hi.y, box.hi.z};
                        double border = 1e300;
                        V3 n(0, 0, 0);
                        for (int k = 0; k < 3; ++k) {
                            const double inLo = ps[k] - lo[k], inHi = hi[k] - ps[k];
                            // An axis on which p touches a side of the box gives the normal and is
                            // left out of the border distance, which it would make zero. For a box
                            // from (0, 0, 0) to (4, 2, 2) and p = (4, 0.5, 1.2), the normal is (1,
                            // 0, 0) and the border is 0.5. The tolerance allows for rounding in
                            // the weighted sum.
                            if (std::abs(inLo) < 1e-6 || std::abs(inHi) < 1e-6) {
                                (k == 0 ? n.x : k == 1 ? n.y : n.z) = std::abs(inLo) < 1e-6 ? -1 : 1;
                                continue;
                            }
                            border = std::min({border, inLo, inHi});
                        }
                        // There are exactly two boxes, numbered 0 and 1, so this picks the one the
                        // triangle is not on.
                        const Box& other = Boxes()[static_cast<std::size_t>(1 - t.box)];
                        if (border < t.margin || DistanceToBox(p, other) < t.margin || !Photographed(p, n))
                            break;
                        // The colour wanted comes from the surface point alone, not from any
                        // photograph, so errors in calibration, choice of shot and sampling all
                        // show up in the sum.
                        const auto want = SourceColour(p);
                        const CqvColor got = image[r][c];
                        FaceError& e = errors[t.key];
                        e.sum += std::abs(got.red - want[0]) + std::abs(got.green - want[1]) +
                                 std::abs(got.blue - want[2]);
                        ++e.texels;
                        break;
                    }
                }
        }
        return errors;
    }

    // The model faces a photograph shows over most of their inside.
    std::set<int> PhotographedFaces() {
        // Probes 9 by 9 points inside each face and keeps the face if at least 40 of the 81 are
        // photographed. The other faces may have few texels to compare or none, so the extraction
        // test does not require them.
        std::set<int> keys;
        for (int b = 0; b < 2; ++b) {
            const Box& box = Boxes()[static_cast<std::size_t>(b)];
            for (int f = 0; f < 6; ++f) {
                const auto& face = BoxFaces()[static_cast<std::size_t>(f)];
                const V3 c0 = Corner(box, face[0]), c1 = Corner(box, face[1]), c3 = Corner(box, face[3]);
                int seen = 0;
                for (int i = 1; i < 10; ++i)
                    for (int j = 1; j < 10; ++j)
                        seen += Photographed(c0 + (c1 - c0) * (i / 10.0) + (c3 - c0) * (j / 10.0), FaceNormal(box, f));
                if (seen >= 40)
                    keys.insert(b * 6 + f);
            }
        }
        return keys;
    }

    std::unique_ptr<HouseDocument> doc;
    std::unique_ptr<txtest::GLVisibilityManager> visibility;
};

TEST_F(TexturedHouse, PhotographsShowTheHouseWhereTheCamerasSeeIt) {
    const Photographs& photographs = Photographs::Get();
    for (int s = 0; s < kShots; ++s) {
        SCOPED_TRACE("shot " + std::to_string(s));
        const CqvImageT<CqvColor>& image = photographs.images[static_cast<std::size_t>(s)];
        int probed = 0;
        for (const Point& p : doc->points) {
            // Faces seen at a grazing angle alias: no mipmaps.
            const V3 towards = Camera(s).m_position - p.truth;
            // Corners are left out because faces with different colours meet there. The face
            // points must be seen within about 72 degrees of the normal.
            if (p.corner >= 0 || !Sees(Camera(s), p.truth, 4.0) ||
                p.normal.Dot(towards) < 0.3 * std::sqrt(towards.Dot(towards)))
                continue;
            const V2 q = Project(Camera(s), p.truth);
            // Projected positions have pixel centres at whole numbers, so rounding gives the pixel
            // that shows the point. The row index comes first.
            const CqvColor got = image[static_cast<int>(std::lround(q.y))][static_cast<int>(std::lround(q.x))];
            const auto want = SourceColour(p.truth);
            EXPECT_NEAR(got.red, want[0], 6.0);
            EXPECT_NEAR(got.green, want[1], 6.0);
            EXPECT_NEAR(got.blue, want[2], 6.0);
            ++probed;
        }
        // Without a minimum, a camera that saw no face point would pass with nothing compared.
        EXPECT_GE(probed, 5);
        // The ground beside the house.
        const CqvColor corner = image[1][1];
        EXPECT_NEAR(corner.red, 89, 1);
    }
}

TEST_F(TexturedHouse, CalibrationAndModelMatchTheTruth) {
    for (const Point& p : doc->points) {
        if (p.corner >= 0) {
            // A corner seen by fewer than two cameras gets no locator, and BuildModel would then
            // fail on it. Checking here names the corner.
            EXPECT_GE(p.seenBy, 2) << "box " << p.box << " corner " << p.corner;
        }
    }
    // AddPoints leaves out a survey point whose corner has no locator, so the count shows whether
    // all five took part.
    EXPECT_EQ(doc->surveys, 5);
    ASSERT_NO_FATAL_FAILURE(CalibrateAndModel());
    // The calibration's outcome, then the survey's notice; nothing else.
    ASSERT_EQ(doc->prompts.texts.size(), 2u);
    EXPECT_NE(doc->prompts.texts[0].find("successfully calibrated"), std::string::npos) << doc->prompts.texts[0];
    EXPECT_NE(doc->prompts.texts[1].find("from survey"), std::string::npos) << doc->prompts.texts[1];

    const double size = 9.0;
    for (int s = 0; s < kShots; ++s) {
        SCOPED_TRACE("shot " + std::to_string(s));
        CqvCameraParameters solved;
        ASSERT_TRUE(doc->Shot(doc->shots[static_cast<std::size_t>(s)]).GetCamera().GetParameters(solved, -1));
        const CqvCameraParameters truth = Camera(s);
        EXPECT_TRUE(doc->Shot(doc->shots[static_cast<std::size_t>(s)]).GetCamera().IsCalibrated());
        EXPECT_LT(Gap(solved.m_position, truth.m_position), 0.005 * size);
        double rotation = 0;
        // Compares the matrices by their largest single difference. For small turns that is
        // roughly the angle in radians, so 0.006 is about a third of a degree.
        for (std::size_t k = 0; k < 9; ++k)
            rotation = std::max(rotation, std::abs(solved.m_rotation[k] - truth.m_rotation[k]));
        EXPECT_LT(rotation, 0.006);
        // The document declares the focal length as known, so the calibration has to keep it
        // rather than fit it; the tolerance covers only rounding.
        EXPECT_NEAR(solved.m_focal, kFocal, 1e-6 * kFocal);
        // Every marked point lands where the photograph showed it.
        for (const Point& p : doc->points) {
            if (p.entity < 0 || !Sees(truth, p.truth))
                continue;
            // The solved camera with the solved point is held against the true camera with the
            // true point. The markers themselves carry noise of 0.3 pixels and are not the
            // reference.
            const V2 q = Project(solved, doc->Position(p)), t = Project(truth, p.truth);
            EXPECT_LT(std::hypot(q.x - t.x, q.y - t.y), 1.0);
        }
    }
    for (const Point& p : doc->points) {
        if (p.entity >= 0) {
            EXPECT_LT(Gap(doc->Position(p), p.truth), 0.03) << "box " << p.box << " corner " << p.corner;
        }
    }

    // The model: two closed boxes of six quads on the calibrated corners,
    // each face turned outwards.
    for (std::size_t b = 0; b < 2; ++b) {
        CsgMesh& mesh = *doc->meshes[b];
        EXPECT_EQ(mesh.GetFaceCount(), 6);
        EXPECT_EQ(mesh.GetVertexCount(), 8);
        EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
        // Vertices minus edges plus faces is 8 - 12 + 6 = 2 for a closed box. An edge that two
        // faces failed to share would change the sum.
        EXPECT_EQ(EulerCharacteristic(mesh.GetTopoMesh()), 2);
        for (int f = 0; f < mesh.GetFaceCount(); ++f) {
            CqvFace* face = mesh.GetFaces()[f];
            CqvCollection<CqvVertex*> corners;
            face->GetVertices(corners);
            ASSERT_EQ(corners.GetCount(), 4);
            const V3 n = face->GetNormal();
            // Face f of the mesh must be face f of the box. The keys in CompareTextures depend on
            // this order as well.
            const V3 want = FaceNormal(Boxes()[b], f);
            // Dividing by the length of n leaves the cosine of the angle between the normals, so
            // 0.999 allows about 2.5 degrees. A face turned inwards gives a negative value.
            EXPECT_GT(n.Dot(want) / std::sqrt(n.Dot(n)), 0.999) << "box " << b << " face " << f;
            for (int k = 0; k < 4; ++k)
                EXPECT_LT(Gap(V3(corners[k]->x, corners[k]->y, corners[k]->z), doc->truthOf[corners[k]]), 0.03);
        }
    }
}


// Each patch's texture file is its own, in the kernel's private folder
// directly under the texture folder preference, and holds a PNG.
void ExpectFilesInTheirFolder(HouseDocument& doc, const std::vector<CsgTexturableColorMaterial*>& materials) {
    std::set<fs::path> files;
    fs::path folder;
    for (CsgTexturableColorMaterial* material : materials) {
        SCOPED_TRACE(material->GetName().ToCharString());
        auto* texture = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
        ASSERT_NE(texture, nullptr);
        const std::string path = texture->GetPath().ToCharString();
        EXPECT_EQ(path, std::string(doc.kernel.GetTextureFilePath(material).ToCharString()));
        std::error_code error;
        // Canonical paths resolve links, so the folder comparisons below also hold if the
        // temporary folder is reached through one. The call fails if the file does not exist.
        const fs::path file = fs::canonical(path, error);
        ASSERT_FALSE(error) << path;
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(file.extension(), ".png");
        EXPECT_TRUE(files.insert(file).second) << "shared file " << file;
        // The first material's folder becomes the one that all the others must share.
        if (folder.empty())
            folder = file.parent_path();
        EXPECT_EQ(file.parent_path(), folder);
    }
    EXPECT_EQ(folder.parent_path(), fs::canonical(doc.textureRoot.path));
    // Nothing else was left there.
    std::size_t entries = 0;
    // The walk counts folders as well as files. Five textures in their one folder make six
    // entries, hence the extra 1 below.
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(doc.textureRoot.path))
        ++entries;
    EXPECT_EQ(entries, files.size() + 1);
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code error;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            out.push_back(entry.path());
    return out;
}

void ExpectPngcheckPasses(const std::vector<fs::path>& files) {
    const std::string tool = "/usr/bin/pngcheck";
    for (const fs::path& file : files) {
        std::string out, errors;
        EXPECT_EQ(cvtest::RunTool(tool, {"-q", file.string()}, out, errors), 0) << file << ": " << out << errors;
    }
}

class TexturedHouseExtraction : public TexturedHouse,
                                public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(TexturedHouseExtraction, TexturesGiveTheDrawnSurfaceBackAndUndoRestoresTheMeshes) {
    const auto [mode, unfold] = GetParam();
    ASSERT_NO_FATAL_FAILURE(CalibrateAndModel());
    // Meshes, entities and undo count are recorded after modelling and before the extraction, so
    // the undo at the end is compared with exactly this state.
    const std::vector<std::string> meshes = MeshStates();
    const std::set<std::int32_t> entities = Entities();
    const int undoCount = doc->Actions().GetUndoCount();

    const Extraction run = Extract(mode, unfold);
    ASSERT_EQ(run.result, 1);
    ASSERT_FALSE(run.materials.empty());
    EXPECT_GT(doc->Actions().GetUndoCount(), undoCount);

    // Every face carries one new material and coordinates inside the image.
    for (std::size_t m = 0; m < doc->meshes.size(); ++m) {
        CqvEntityList<CqvFace>& faces = doc->meshes[m]->GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f) {
            SCOPED_TRACE("mesh " + std::to_string(m) + " face " + std::to_string(f));
            int owners = 0;
            for (CsgTexturableColorMaterial* material : run.materials) {
                CqvCollection<int> groups;
                material->GetFaceGroups(groups);
                for (int g = 0; g < groups.GetCount(); ++g)
                    owners += faces[f]->HasMaterialId(groups[g]) ? 1 : 0;
            }
            // With no owner the face was left out of the run. With two, its texels would be
            // compared in two images under the same key.
            EXPECT_EQ(owners, 1);
            CqvCollection<CqvHalfEdge*> loop;
            faces[f]->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k) {
                CqvVect3<double> uv;
                ASSERT_TRUE(loop[k]->GetUVCoords(0, uv));
                EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << "," << uv.y;
            }
        }
    }
    ExpectFilesInTheirFolder(*doc, run.materials);

    // The textures on the model against the surface drawn.
    const std::map<int, FaceError> errors = CompareTextures(run.materials);
    FaceError all;
    // Only faces that the photographs show well must appear in the result. The ASSERT stops the
    // test before the iterator is used for a face that is missing.
    for (int key : PhotographedFaces()) {
        SCOPED_TRACE("box " + std::to_string(key / 6) + " face " + std::to_string(key % 6));
        const auto found = errors.find(key);
        ASSERT_NE(found, errors.end());
        // A mean over a handful of texels would prove little, so each face needs a minimum number
        // of comparisons first.
        EXPECT_GE(found->second.texels, 40);
        EXPECT_LE(found->second.Mean(), 6.0);
    }
    // The overall mean is weighted by texels: 1000 texels at 2 and 50 at 10 give 2500 / 1050,
    // about 2.4. It also covers faces that the loop above does not require.
    for (const auto& [key, e] : errors) {
        all.sum += e.sum;
        all.texels += e.texels;
    }
    std::cout << "[ texture  ] mode " << mode << (unfold ? ", unfold" : ", projected") << ": "
              << run.materials.size() << " patches, mean absolute error " << all.Mean() << " over " << all.texels
              << " texels\n";
    EXPECT_LE(all.Mean(), 6.0);

    // Undoing the group gives back the meshes and the document as they were.
    doc->Actions().UndoGroup(0, false);
    EXPECT_EQ(MeshStates(), meshes);
    EXPECT_EQ(Entities(), entities);
}

// Three shot modes with unfold on and off make six runs, named for example Mode0Unfold. Test names
// may hold only letters and digits here, so the parts are joined without a separator.
INSTANTIATE_TEST_SUITE_P(ShotModesAndUnfold, TexturedHouseExtraction,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "Mode" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Unfold" : "Projected");
                         });

TEST_F(TexturedHouse, SavedProjectExportsToAnObjThatAssimpReads) {
    ASSERT_NO_FATAL_FAILURE(CalibrateAndModel());
    const Extraction run = Extract(0, true);
    ASSERT_EQ(run.result, 1);
    ASSERT_FALSE(run.materials.empty());

    txtest::TempFolder out;
    const fs::path project = out.path / "house.qvi";
    ASSERT_TRUE(CsgProjectFiles::GetInstance().SaveProject(doc->Database(), CqvString(project.string()), 2, -1,
                                                           false));
    // The saved project keeps one texture per patch in its own folder.
    std::vector<fs::path> saved = FilesUnder(out.path / "house_TX");
    // Beside them, the folder's list of the images that saves wrote.
    EXPECT_EQ(std::erase_if(saved, [](const fs::path& p) { return p.filename() == ".tessaform-textures"; }), 1u);
    EXPECT_EQ(saved.size(), run.materials.size());
    // After saving, the materials' textures must point at the files in the project's folder and no
    // longer at those in the kernel's folder.
    for (CsgTexturableColorMaterial* material : run.materials)
        EXPECT_EQ(fs::canonical(TextureOf(material)->GetPath().ToCharString()).parent_path(),
                  fs::canonical(out.path / "house_TX"));

    const fs::path obj = out.path / "house.obj";
    std::string text, errors;
    ASSERT_EQ(cvtest::RunTool(std::string(TF_PROGRAM_DIR) + "/Qvml2Obj", {project.string(), obj.string()}, text,
                              errors),
              0)
        << errors;
    int faces = 0, coordinates = 0;
    std::ifstream objFile(obj);
    for (std::string line; std::getline(objFile, line);) {
        // The trailing space matters: it keeps other keywords that begin with the same letters out
        // of the count.
        if (line.rfind("vt ", 0) == 0)
            ++coordinates;
        if (line.rfind("f ", 0) == 0) {
            ++faces;
            std::istringstream corners(line.substr(2));
            for (std::string corner; corners >> corner;)
                EXPECT_NE(corner.find('/'), std::string::npos) << line;
        }
    }
    EXPECT_EQ(faces, 12);
    EXPECT_GE(coordinates, 14);

    // Saving copies the textures and leaves the kernel's own files in place, so there are two
    // files per material, and both sets are checked.
    std::vector<fs::path> pngs = FilesUnder(doc->textureRoot.path);
    pngs.insert(pngs.end(), saved.begin(), saved.end());
    EXPECT_EQ(pngs.size(), 2 * run.materials.size());
    const bool havePngcheck = cvtest::ToolExists("/usr/bin/pngcheck");
    if (havePngcheck)
        ExpectPngcheckPasses(pngs);
    // GTEST_SKIP leaves the test at once, so it stands after everything that can be checked
    // without assimp.
    if (!cvtest::ToolExists("/usr/bin/assimp"))
        GTEST_SKIP() << "assimp (Debian assimp-utils) is not installed"
                     << (havePngcheck ? "" : "; nor is pngcheck (Debian pngcheck)");

    // assimp's raw import: the twelve quads, and each material's image found.
    ASSERT_EQ(cvtest::RunTool("/usr/bin/assimp", {"info", obj.string(), "-r"}, text, errors), 0) << errors;
    std::istringstream info(text);
    // Stays -1 if the output has no face line, which then fails the comparison below.
    int importedFaces = -1;
    std::vector<std::string> references;
    bool inReferences = false;
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("Faces:", 0) == 0)
            importedFaces = std::stoi(line.substr(6));
        if (line.rfind("Texture Refs:", 0) == 0) {
            inReferences = true;
            continue;
        }
        if (inReferences) {
            // The path is taken from the first quote to the last, so an apostrophe within it does
            // no harm. The list ends at the first line without a pair of quotes.
            const auto open = line.find('\''), close = line.rfind('\'');
            if (open == std::string::npos || close == open) {
                inReferences = false;
                continue;
            }
            references.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    EXPECT_EQ(importedFaces, 12) << text;
    EXPECT_EQ(references.size(), run.materials.size()) << text;
    for (const std::string& reference : references) {
        // A relative reference is resolved against the folder of the OBJ file, not the current
        // directory.
        const fs::path image = fs::path(reference).is_absolute() ? fs::path(reference) : out.path / reference;
        EXPECT_TRUE(fs::is_regular_file(image)) << reference;
    }
    // What assimp read back, written out again: every face keeps its texture
    // coordinates, all inside the image.
    const fs::path again = out.path / "again.obj";
    ASSERT_EQ(cvtest::RunTool("/usr/bin/assimp", {"export", obj.string(), again.string()}, text, errors), 0)
        << errors;
    int againFaces = 0, againCoordinates = 0;
    std::ifstream againFile(again);
    for (std::string line; std::getline(againFile, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "vt") {
            // A line that lacks a number leaves -1 in place and fails the range check. The range
            // has a little slack because the values have been through text twice.
            double u = -1, v = -1;
            words >> u >> v;
            EXPECT_TRUE(u >= -1e-6 && u <= 1 + 1e-6 && v >= -1e-6 && v <= 1 + 1e-6) << line;
            ++againCoordinates;
        } else if (kind == "f") {
            ++againFaces;
            for (std::string corner; words >> corner;) {
                const auto slash = corner.find('/');
                // A corner such as 3/7 or 3/7/2 passes. 3//2 and 3/ have a slash but no coordinate
                // index, so finding a slash is not enough.
                EXPECT_TRUE(slash != std::string::npos && slash + 1 < corner.size() && corner[slash + 1] != '/')
                    << line;
            }
        }
    }
    // At least, not exactly: this export is not a raw import, and a quad split into triangles
    // still counts as textured.
    EXPECT_GE(againFaces, 12);
    EXPECT_GE(againCoordinates, 14);
    if (!havePngcheck)
        GTEST_SKIP() << "pngcheck (Debian pngcheck) is not installed";
}

TEST_F(TexturedHouse, StopInTheSecondPatchAbortsTheGroupAndLeavesNothing) {
    ASSERT_NO_FATAL_FAILURE(CalibrateAndModel());
    const std::vector<std::string> meshes = MeshStates();
    const std::set<std::int32_t> entities = Entities();
    const int undoCount = doc->Actions().GetUndoCount();

    StopInPatch stop(2);
    const Extraction run = Extract(0, false);
    EXPECT_EQ(run.result, 0);
    // Reaching the second patch means the first had already been started, so the abort has real
    // work to take back.
    EXPECT_GE(stop.begun, 2);
    EXPECT_GE(stop.stops, 1);
    // Extract looks for new materials only after the abort, so an empty list means that none is
    // left in the database.
    EXPECT_TRUE(run.materials.empty());
    EXPECT_EQ(Entities(), entities);
    EXPECT_EQ(MeshStates(), meshes);
    // An aborted group must not leave an entry that the user could undo.
    EXPECT_EQ(doc->Actions().GetUndoCount(), undoCount);
    // Files lie outside the undo system, so entities and meshes being restored does not yet prove
    // that the texture files were removed. Only regular files are listed, and an empty folder may
    // remain.
    EXPECT_TRUE(FilesUnder(doc->textureRoot.path).empty());
}

} // namespace
