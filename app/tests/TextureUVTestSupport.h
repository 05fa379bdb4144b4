// What the mapping editor's tests share: a document (kernel, scene, the
// tools' host) holding a grid mesh whose faces carry a textured material of a
// plain image, the material selected; mouse events in texture coordinates;
// and reads of the mesh's UV points.
#pragma once

#include "DocumentSceneSupport.h"

#include "texture/tests/TextureCommandFixtures.h"

#include "app/views/CtfTextureUVView.h"
#include "database/document/CqvDatabase.h"
#include "image/model/CqvImageT.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace uvtest {

const CqvColor kImageColour(200, 100, 50);

// One UV point as (u, v, w).
struct Point {
    double u, v, w;
};

class UVDocument {
public:
    UVDocument() { CpfQtBackend::EnsureApplication(); }

    // A grid mesh of nx x ny unit quads with one shared UV record per vertex
    // at (x / nx, y / ny, 1); every face in one new group of the material.
    CsgMesh* AddGrid(CsgTexturableColorMaterial* material, int nx, int ny, const char* name = "Grid") {
        CsgMesh* mesh = txcmd::MakeGrid(nx, ny, true);
        // Texture coordinates as the program makes them: w is 1.
        for (int f = 0; f < mesh->GetFaces().GetCount(); ++f) {
            CqvCollection<CqvHalfEdge*> loop;
            mesh->GetFaces()[f]->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k)
                if (CqvUV* uv = loop[k]->GetCurrentUV())
                    uv->w = 1.0;
        }
        mesh->SetName(name);
        doc.kernel.InsertEntity(mesh, false, false, -1);
        if (material != nullptr) {
            const int group = doc.scene.NewFaceGroupForMaterial(material);
            for (int i = 0; i < mesh->GetFaces().GetCount(); ++i)
                mesh->GetFaces()[i]->SetMaterialId(group);
        }
        return mesh;
    }
    // A material showing a plain image of width x height in a file texture.
    CsgTexturableColorMaterial* AddMaterial(int width, int height, const char* name = "Wall",
                                            const CqvColor& colour = kImageColour) {
        auto* texture = new CsgFileTexture;
        texture->SetImage(txcmd::Plain(width, height, colour));
        doc.kernel.InsertEntity(texture, false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetName(name);
        material->SetTexture(texture);
        doc.kernel.InsertEntity(material, false, false, -1);
        return material;
    }
    void Select(CqvEntity* entity) {
        doc.Db().ClearSelection();
        doc.Db().Select(entity->GetId());
    }
    CqvActionManager& Actions() { return doc.kernel.CqvKernel::GetActionManager(); }
    void Undo() { Actions().UndoGroup(0, false); }

    scenedoc::SettingsGuard settings;
    scenedoc::Document doc;
};

// The corner UV points of every face, in face and loop order.
inline std::vector<Point> Points(CsgMesh& mesh) {
    std::vector<Point> out;
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    for (int f = 0; f < faces.GetCount(); ++f) {
        CqvCollection<CqvHalfEdge*> loop;
        faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (loop[k]->GetCurrentUVCoords(c))
                out.push_back({c.x, c.y, c.z});
        }
    }
    return out;
}

// Each point of after is the map of the same point of before.
template <class F>
void ExpectMapped(const std::vector<Point>& before, const std::vector<Point>& after, F map,
                  double tolerance = 1e-9) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Point want = map(before[i]);
        EXPECT_NEAR(after[i].u, want.u, tolerance) << i;
        EXPECT_NEAR(after[i].v, want.v, tolerance) << i;
    }
}

inline void ExpectSame(const std::vector<Point>& a, const std::vector<Point>& b, double tolerance = 1e-12) {
    ExpectMapped(
        a, b, [](const Point& p) { return p; }, tolerance);
}

// The client pixel of a texture point in the view.
inline CqvPoint ClientOf(const CtfTextureUVView& view, double u, double v) {
    double x = 0, y = 0;
    view.UVToPane(u, v, x, y);
    const CqvPoint offset = view.GetCentringOffset();
    const CqvPoint scroll = view.GetScrollPosition();
    return CqvPoint(static_cast<int>(std::lround(x)) + offset.x - scroll.x,
                    static_cast<int>(std::lround(y)) + offset.y - scroll.y);
}

// A press at from, one drag event to to and the release, after a move to from.
inline void Drag(CtfTextureUVView& view, CqvPoint from, CqvPoint to, std::uint32_t modifiers = 0) {
    view.OnMouseMove(CqvToolEvent(&view, modifiers, from));
    view.OnButtonDown(CqvToolEvent(&view, modifiers | CqvToolEvent::kLeft, from));
    view.OnMouseDrag(CqvToolEvent(&view, modifiers | CqvToolEvent::kLeft, to, from, from));
    view.OnButtonUp(CqvToolEvent(&view, modifiers, to, from, to));
}

// The window's picture holds the frame too: client pixels lie inside it.
inline QRgb PixelAt(CtfTextureUVView& view, int x, int y) {
    const int f = view.GetFrameWidth();
    return CpfWindowSurface::ImageOf(view.GetWnd())->pixel(x + f, y + f) & 0xFFFFFFu;
}

inline QRgb Rgb(const CqvColor& c) {
    return (static_cast<QRgb>(c.red) << 16) | (static_cast<QRgb>(c.green) << 8) | c.blue;
}

} // namespace uvtest
