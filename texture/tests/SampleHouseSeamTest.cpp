// The sample project's house, read through the project loader and textured
// from its four calibrated photographs in every shot mode: no texel of a
// face that a photograph sees may stay black, nor may any texel of the ring
// around a chart that a bilinear read of the texture touches. The house has
// a concave edge of 85 degrees between two wall faces where both used to
// come out with a dark dotted seam.
#include "ShotFixtures.h"

#include "../../scene/tests/CalibrationDocument.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/files/CsgProjectFiles.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxShot.h"
#include "texture/CtxTextureCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using V3 = CqvVect3<double>;
using V2 = CqvVect2<double>;

class SampleHouseDocument : public calibration_test::CalibrationDocument {
public:
    SampleHouseDocument() {
        Database().SetMaterialMgr(&scene);
        Preferences().SetTmpDir(CqvString(folder.path.string()));
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
    }
    ~SampleHouseDocument() { kernel.DeleteAllTextureFiles(); }

    // A copy of the sample project and its photographs, and its textures
    // when asked, read as the program opens a project.
    bool Load(bool textures = false) {
        const fs::path samples = fs::path(TF_SOURCE_DIR) / "samples";
        std::error_code error;
        fs::copy(samples / "house", folder.path / "house", fs::copy_options::recursive, error);
        if (!error && textures)
            fs::copy(samples / "house_TX", folder.path / "house_TX", fs::copy_options::recursive, error);
        if (!error)
            fs::copy_file(samples / "house.qvi", folder.path / "house.qvi", error);
        if (error) {
            ADD_FAILURE() << error.message();
            return false;
        }
        main.SetProjectFiles(&CsgProjectFiles::GetInstance());
        if (!main.LoadDocument(CqvString((folder.path / "house.qvi").string())))
            return false;
        for (auto it = Database().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
                meshes.push_back(mesh);
        for (auto it = Database().GetShotIterator(); !it.IsDone(); it.Next())
            shotIds.insert(it.GetCurrent()->GetId());
        return !meshes.empty() && !shotIds.empty();
    }

    txtest::TempFolder folder;
    std::vector<CsgMesh*> meshes;
    std::set<std::int32_t> shotIds;
};

struct Triangle {
    const CqvFace* face;
    V3 p[3];
    V2 uv[3];
    V3 normal;
};

// The corners of every face (a fan of its first corner) in the world.
std::vector<Triangle> Triangles(CsgMesh& mesh) {
    std::vector<Triangle> out;
    const double* t = mesh.GetTopoMesh().worldTransform;
    const auto world = [t](const CqvVertex* v) {
        return V3(t[0] * v->x + t[4] * v->y + t[8] * v->z + t[12],
                  t[1] * v->x + t[5] * v->y + t[9] * v->z + t[13],
                  t[2] * v->x + t[6] * v->y + t[10] * v->z + t[14]);
    };
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    for (int f = 0; f < faces.GetCount(); ++f) {
        CqvCollection<CqvHalfEdge*> loop;
        faces[f]->GetHalfEdges(loop);
        std::vector<V3> p;
        std::vector<V2> uv;
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c(0, 0, 0);
            loop[k]->GetUVCoords(0, c);
            uv.emplace_back(c.x, c.y);
            p.push_back(world(loop[k]->origin));
        }
        for (std::size_t k = 1; k + 1 < p.size(); ++k) {
            Triangle tri{faces[f], {p[0], p[k], p[k + 1]}, {uv[0], uv[k], uv[k + 1]}, V3()};
            const V3 n = (tri.p[1] - tri.p[0]).Cross(tri.p[2] - tri.p[0]);
            tri.normal = n * (1.0 / std::sqrt(n.Dot(n)));
            out.push_back(tri);
        }
    }
    return out;
}

// Whether the open segment from a to b crosses the triangle.
bool Crosses(const V3& a, const V3& b, const Triangle& t) {
    const V3 d = b - a, e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0];
    const V3 h = d.Cross(e2);
    const double det = e1.Dot(h);
    if (std::abs(det) < 1e-14)
        return false;
    const V3 s = a - t.p[0];
    const double u = s.Dot(h) / det;
    if (u < 0.0 || u > 1.0)
        return false;
    const V3 q = s.Cross(e1);
    const double v = d.Dot(q) / det;
    if (v < 0.0 || u + v > 1.0)
        return false;
    const double r = e2.Dot(q) / det;
    return r > 1e-9 && r < 1.0 - 1e-9;
}

// Whether some photograph shows p, on the front of its face, well inside the
// picture, with nothing of the house between.
bool Seen(const V3& p, const Triangle& own, const std::vector<Triangle>& all,
          const std::vector<std::unique_ptr<CtxShot>>& shots) {
    for (const auto& shot : shots) {
        const V3 towards = shot->GetDirectionToCamera(p);
        const double distance = std::sqrt(towards.Dot(towards));
        if (!(own.normal.Dot(towards) > 0.05 * distance))
            continue;
        V2 q;
        if (!shot->Project(p, q, false) || q.x < 2 || q.y < 2 || q.x > shot->GetImageWidth() - 2 ||
            q.y > shot->GetImageHeight() - 2)
            continue;
        const V3 camera = p + towards;
        bool hidden = false;
        for (const Triangle& t : all)
            hidden = hidden || (t.face != own.face && Crosses(p, camera, t));
        if (!hidden)
            return true;
    }
    return false;
}

struct Count {
    long inside = 0, seenSampled = 0, sampled = 0, blackInside = 0, blackRing = 0;
};

// The black texels of the material's image among the texels a photograph
// sees, and in the one-texel ring around those texels outside the chart.
// Whether a photograph sees a texel is asked only of the black ones and
// their neighbours, and of a sample of the others.
Count BlackTexels(CsgTexturableColorMaterial& material, const std::vector<Triangle>& all,
                  const std::vector<std::unique_ptr<CtxShot>>& shots) {
    Count count;
    auto* texture = dynamic_cast<CsgFileTexture*>(material.GetTexturableColor().GetTexture());
    if (texture == nullptr || texture->GetImage() == nullptr) {
        ADD_FAILURE() << "no image for " << material.GetName().ToCharString();
        return count;
    }
    const CqvImageT<CqvColor>& image = *texture->GetImage();
    const int width = image.GetWidth(), height = image.GetHeight();
    CqvCollection<int> groups;
    material.GetFaceGroups(groups);
    // Per texel (rows of texture space): the triangle whose inside holds its
    // centre plus one, 0 outside the chart, and its point on the surface.
    std::vector<int> owner(static_cast<std::size_t>(width) * height, 0);
    std::vector<V3> point(owner.size());
    for (std::size_t n = 0; n < all.size(); ++n) {
        const Triangle& t = all[n];
        bool mine = false;
        for (int g = 0; g < groups.GetCount() && !mine; ++g)
            mine = t.face->HasMaterialId(groups[g]);
        if (!mine)
            continue;
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = t.uv[k].x * width;
            y[k] = t.uv[k].y * height;
        }
        const double det = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if (std::abs(det) < 1e-12)
            continue;
        const int i0 = std::max(0, static_cast<int>(std::min({x[0], x[1], x[2]}))),
                  i1 = std::min(width - 1, static_cast<int>(std::max({x[0], x[1], x[2]}))),
                  j0 = std::max(0, static_cast<int>(std::min({y[0], y[1], y[2]}))),
                  j1 = std::min(height - 1, static_cast<int>(std::max({y[0], y[1], y[2]})));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double dx = i + 0.5 - x[0], dy = j + 0.5 - y[0];
                const double a = (dx * (y[2] - y[0]) - dy * (x[2] - x[0])) / det;
                const double b = (dy * (x[1] - x[0]) - dx * (y[1] - y[0])) / det;
                const std::size_t at = static_cast<std::size_t>(j) * width + i;
                if (a < 0.0 || b < 0.0 || a + b > 1.0 || owner[at] != 0)
                    continue;
                owner[at] = static_cast<int>(n) + 1;
                point[at] = t.p[0] + (t.p[1] - t.p[0]) * a + (t.p[2] - t.p[0]) * b;
            }
    }
    const auto seen = [&](std::size_t at) {
        return owner[at] != 0 && Seen(point[at], all[static_cast<std::size_t>(owner[at] - 1)], all, shots);
    };
    const auto black = [&](int i, int j) {
        const CqvColor c = image[height - 1 - j][i];
        return c.red == 0 && c.green == 0 && c.blue == 0;
    };
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const std::size_t at = static_cast<std::size_t>(j) * width + i;
            if (owner[at] != 0) {
                ++count.inside;
                if (black(i, j))
                    count.blackInside += seen(at) ? 1 : 0;
                else if (at % 97 == 0) {
                    ++count.sampled;
                    count.seenSampled += seen(at) ? 1 : 0;
                }
                continue;
            }
            if (!black(i, j))
                continue;
            bool ring = false;
            for (int dj = -1; dj <= 1 && !ring; ++dj)
                for (int di = -1; di <= 1 && !ring; ++di) {
                    const int ii = i + di, jj = j + dj;
                    ring = ii >= 0 && jj >= 0 && ii < width && jj < height &&
                           seen(static_cast<std::size_t>(jj) * width + ii);
                }
            count.blackRing += ring ? 1 : 0;
        }
    return count;
}

class SampleHouseSeam : public testing::TestWithParam<int> {};

// The counts of every textured material of the document but those of
// before, summed; each material with black texels is printed.
Count BlackTexelsOfMaterials(SampleHouseDocument& doc, const std::set<std::int32_t>& before, int& materials) {
    std::vector<Triangle> all;
    for (CsgMesh* mesh : doc.meshes) {
        const std::vector<Triangle> some = Triangles(*mesh);
        all.insert(all.end(), some.begin(), some.end());
    }
    std::vector<std::unique_ptr<CtxShot>> shots;
    for (std::int32_t id : doc.shotIds)
        shots.push_back(std::make_unique<CtxShot>(doc.Database().GetShot(id)));
    Count total;
    for (std::int32_t id : doc.EntityIds()) {
        if (before.count(id) != 0)
            continue;
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(doc.Database().GetEntity(id));
        if (material == nullptr)
            continue;
        ++materials;
        const Count c = BlackTexels(*material, all, shots);
        if (c.blackInside != 0 || c.blackRing != 0)
            std::printf("%s: %ld seen texels black of %ld inside, %ld black in the ring\n",
                        material->GetName().ToCharString(), c.blackInside, c.inside, c.blackRing);
        total.inside += c.inside;
        total.sampled += c.sampled;
        total.seenSampled += c.seenSampled;
        total.blackInside += c.blackInside;
        total.blackRing += c.blackRing;
    }
    return total;
}

TEST_P(SampleHouseSeam, EveryTexelAPhotographSeesIsColoured) {
    SampleHouseDocument doc;
    ASSERT_TRUE(doc.Load());
    CtxFaceIdVisibility visibility(doc.meshes);
    CtxExtractTextureData data;
    data.visibility = &visibility;
    data.selectionMode = 4;
    for (CsgMesh* mesh : doc.meshes)
        data.objects.Add(mesh);
    data.shotIds = doc.shotIds;
    data.shotMode = GetParam();
    const std::set<std::int32_t> before = doc.EntityIds();
    doc.kernel.BeginActionGroup("Extract Texture");
    ASSERT_TRUE(doc.kernel.EstimateTextureExtraction(data, nullptr));
    ASSERT_EQ(doc.kernel.ExtractTexture(data), 1);
    doc.kernel.EndActionGroup();

    int materials = 0;
    const Count total = BlackTexelsOfMaterials(doc, before, materials);
    EXPECT_GT(materials, 1);
    // Most of the house is photographed.
    EXPECT_GT(total.inside, 4000000);
    EXPECT_GT(total.seenSampled, total.sampled / 2);
    EXPECT_EQ(total.blackInside, 0);
    EXPECT_EQ(total.blackRing, 0);
}

INSTANTIATE_TEST_SUITE_P(ShotModes, SampleHouseSeam, testing::Values(0, 1, 2));

// The same of the textures the sample ships, as the project reads them.
TEST(SampleHouseTextures, EveryTexelAPhotographSeesIsColoured) {
    SampleHouseDocument doc;
    ASSERT_TRUE(doc.Load(true));
    int materials = 0;
    const Count total = BlackTexelsOfMaterials(doc, {}, materials);
    EXPECT_GT(materials, 1);
    EXPECT_GT(total.inside, 4000000);
    EXPECT_EQ(total.blackInside, 0);
    EXPECT_EQ(total.blackRing, 0);
}

} // namespace
