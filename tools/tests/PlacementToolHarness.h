// The placement tools' harness: the modeling harness with a host that keeps
// the assistant texts, the placement messages in the catalogue, a camera
// that looks obliquely at the origin (so heights along z show on screen),
// and a reference mesh whose vertices the clicks snap onto.
#pragma once

#include "ModelingToolHarness.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/CtfTool.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace toolstest {

class TextHost : public KernelHost {
public:
    void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) override {
        this->instruction = instruction.ToCharString();
        this->keys = keys.ToCharString();
    }
    std::string instruction;
    std::string keys;
};

class PlacementFixture : public ModelingFixture {
protected:
    using Vect = CqvVect3<double>;

    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Looking along (0, 1, -1) at (1, 1, 1) from 6 units.
        const double s = std::sqrt(0.5);
        camera.GetTransformParams().SetTranslation(Vect(1.0, 1.0 - 6.0 * s, 1.0 + 6.0 * s));
        camera.GetTransformParams().SetRotation(Vect(M_PI / 4.0, 0.0, 0.0));
        camera.OnPropertyChanged(15000000);
        texts.scene = &scene;
        texts.kernel = &kernel;
        texts.view = view.get();
        CtfInstallToolHost(&texts);
        CqvMessageServer& messages = CqvMessageServer::GetInstance();
        for (std::int32_t id = 8000104; id <= 8000120; ++id)
            messages.SetMessage(id, CqvString(("<" + std::to_string(id) + ">").c_str()));
        Placement().SetFreeScale(true);
        Placement().SetUniformScale(false);
        Placement().SetNoScale(false);
    }

    // The camera at distance d from the target, from the direction of
    // azimuth az and elevation el (degrees), z up on screen.
    void LookAt(const Vect& target, double az, double el, double d) {
        const double a = az * M_PI / 180.0, e = el * M_PI / 180.0;
        const Vect back(std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e));
        const Vect side = Vect(0, 0, 1).Cross(back);
        const Vect x = side * (1.0 / std::sqrt(side.Dot(side)));
        const Vect y = back.Cross(x);
        const CqvMatrix33 r(x.x, y.x, back.x, x.y, y.y, back.y, x.z, y.z, back.z);
        double angles[3];
        EulerAnglesFromRotation(r, angles);
        camera.GetTransformParams().SetRotation(Vect(angles[0], angles[1], angles[2]));
        camera.GetTransformParams().SetTranslation(target + back * d);
        camera.OnPropertyChanged(15000000);
    }
    CtfkToolProperties& Placement() { return *texts.GetToolProperties(kCtfkToolPrimitivesObjectPlacement); }
    void SetScaleMode(int mode) {
        Placement().SetNoScale(mode == 0);
        Placement().SetUniformScale(mode == 1);
        Placement().SetFreeScale(mode == 2);
    }
    // A mesh with one vertex at each point: a small triangle facing the
    // camera on each, so that the point is a vertex the clicks snap onto.
    CsgMesh* AddReference(std::initializer_list<Vect> points) {
        const Vect x = camera.LocalToWorldVector(Vect(1, 0, 0)) * 0.05;
        const Vect y = camera.LocalToWorldVector(Vect(0, 1, 0)) * 0.05;
        auto* mesh = new CsgMesh;
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        for (const Vect& p : points) {
            CqvCollection<CqvVertex*> chain;
            chain.Add(api.AddVertex(p));
            chain.Add(api.AddVertex(p + x));
            chain.Add(api.AddVertex(p + y));
            api.AddFace(chain);
        }
        m_reference = AddMesh(mesh, false);
        return m_reference;
    }
    void ClickAt(const Vect& p) {
        const CqvPoint px = Pixel(p);
        view->Click(px.x, px.y);
    }
    void MoveTo(const Vect& p) {
        const CqvPoint px = Pixel(p);
        view->Move(px.x, px.y);
    }
    // A mesh of the given triangles, not in the document.
    static std::unique_ptr<CsgMesh> Triangles(std::initializer_list<std::array<Vect, 3>> faces) {
        auto mesh = std::make_unique<CsgMesh>();
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        std::vector<std::pair<Vect, CqvVertex*>> made;
        for (const auto& face : faces) {
            CqvCollection<CqvVertex*> chain;
            for (const Vect& p : face) {
                CqvVertex* v = nullptr;
                for (const auto& [q, w] : made)
                    if (q.x == p.x && q.y == p.y && q.z == p.z)
                        v = w;
                if (v == nullptr) {
                    v = api.AddVertex(p);
                    made.emplace_back(p, v);
                }
                chain.Add(v);
            }
            api.AddFace(chain);
        }
        return mesh;
    }
    // The meshes added besides the reference.
    std::vector<CsgMesh*> Added() {
        std::vector<CsgMesh*> out;
        for (CsgMesh* m : Meshes())
            if (m != m_reference)
                out.push_back(m);
        return out;
    }
    static void WorldBounds(CsgMesh& mesh, Vect& min, Vect& max) {
        CqvEntityList<CqvVertex>& vs = mesh.GetTopoMesh().Vertices();
        for (int i = 0; i < vs.GetCount(); ++i) {
            const Vect p = mesh.LocalToWorld(Vect(vs[i]->x, vs[i]->y, vs[i]->z));
            if (i == 0)
                min = max = p;
            min = Vect(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Vect(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    }
    std::int32_t CursorAt(CqvTool& tool, const Vect& p) {
        return tool.GetCursor(CqvToolEvent(view.get(), 0, Pixel(p)));
    }
    static std::string Tag(std::int32_t id) { return "<" + std::to_string(id) + ">"; }

    TextHost texts;
    CsgMesh* m_reference = nullptr;
};

inline void ExpectNear(const CqvVect3<double>& a, const CqvVect3<double>& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace toolstest
