// A scene document with the texture and material commands installed, and
// small textured meshes for them: grids whose corners hold texture
// coordinates, file textures and the user materials that show them.
#pragma once

#include "scene/tests/SceneKernelDocument.h"
#include "scene/tests/SceneMeshFixtures.h"

#include "image/model/CqvImageT.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvSubscriber.h"
#include "mesh/CqvUV.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxTextureChangedNotifier.h"
#include "texture/CtxTextureCommands.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace txcmd {

using Image = CsgFileTexture::Image;

// Pixels that differ from one another, none black.
inline Image* Pattern(int width, int height) {
    auto* image = new Image(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)[y][x] = CqvColor(static_cast<unsigned char>(1 + x * 7 % 250),
                                      static_cast<unsigned char>(1 + y * 13 % 250),
                                      static_cast<unsigned char>(1 + (x + 3 * y) % 250));
    return image;
}

inline Image* Plain(int width, int height, const CqvColor& colour) {
    auto* image = new Image(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)[y][x] = colour;
    return image;
}

inline bool SameImage(const Image* a, const Image* b) {
    return a != nullptr && b != nullptr && a->Equals(*b);
}

// An nx x ny grid of unit quads in the plane z = 0. With shared records one
// texture coordinate record per vertex, (x / nx, y / ny); otherwise one per
// corner, each face's corners a little apart from its neighbours' (seams).
inline CsgMesh* MakeGrid(int nx, int ny, bool sharedRecords) {
    auto* mesh = new CsgMesh;
    CqvTopoMesh& topo = mesh->GetTopoMesh();
    CqvTopoMeshAPI api(&topo);
    std::vector<CqvVertex*> vertices;
    std::vector<CqvUV*> records;
    for (int y = 0; y <= ny; ++y)
        for (int x = 0; x <= nx; ++x) {
            vertices.push_back(api.AddVertex(CqvVect3<double>(x, y, 0)));
            auto* record = new CqvUV(CqvVect3<double>(double(x) / nx, double(y) / ny, 0.0));
            topo.AppendUVRecord(record);
            records.push_back(record);
        }
    int face = 0;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x, ++face) {
            const int corners[4] = {y * (nx + 1) + x, y * (nx + 1) + x + 1, (y + 1) * (nx + 1) + x + 1,
                                    (y + 1) * (nx + 1) + x};
            CqvCollection<CqvVertex*> chain;
            for (int c : corners)
                chain.Add(vertices[static_cast<std::size_t>(c)]);
            CqvFace* made = api.AddFace(chain);
            CqvCollection<CqvHalfEdge*> loop;
            made->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k) {
                int at = 0;
                while (vertices[static_cast<std::size_t>(at)] != loop[k]->origin)
                    ++at;
                CqvUV* record = records[static_cast<std::size_t>(at)];
                if (!sharedRecords) {
                    record = new CqvUV(CqvVect3<double>(record->u + 0.001 * face, record->v, 0.25));
                    topo.AppendUVRecord(record);
                }
                loop[k]->SetUV(0, record);
            }
            made->UpdateUVCache();
        }
    return mesh;
}

// Material ids and corner texture coordinates of every face, in order.
inline std::string State(CsgMesh& mesh) {
    std::ostringstream s;
    s.precision(17);
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        s << "f" << i << " ids";
        for (int k = 0; k < faces[i]->materialIds.GetCount(); ++k)
            s << ' ' << faces[i]->materialIds[k];
        CqvCollection<CqvHalfEdge*> loop;
        faces[i]->GetHalfEdges(loop);
        s << " uv";
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (loop[k]->GetUVCoords(0, c))
                s << " (" << c.x << ' ' << c.y << ' ' << c.z << ')';
            else
                s << " -";
        }
        s << '\n';
    }
    return s.str();
}

// Two states alike, numbers within tolerance (a coordinate turned and turned
// back may differ from the first in its last bits).
inline bool NearState(const std::string& a, const std::string& b, double tolerance = 1e-12) {
    std::istringstream x(a), y(b);
    std::string s, t;
    while (true) {
        const bool more = static_cast<bool>(x >> s);
        if (more != static_cast<bool>(y >> t))
            return false;
        if (!more)
            return true;
        if (s == t)
            continue;
        const auto trim = [](std::string w) {
            while (!w.empty() && (w.front() == '(' || w.back() == ')'))
                w.front() == '(' ? w.erase(0, 1) : w.erase(w.size() - 1);
            return w;
        };
        char* endS = nullptr;
        char* endT = nullptr;
        const std::string ts = trim(s), tt = trim(t);
        const double u = std::strtod(ts.c_str(), &endS), v = std::strtod(tt.c_str(), &endT);
        if (*endS != 0 || *endT != 0 || ts.empty() || tt.empty() || std::abs(u - v) > tolerance)
            return false;
    }
}

// Counts the texture-changed notices.
class TextureChangedCounter : public CqvSubscriber {
public:
    TextureChangedCounter() { Subscribe(CtxTextureChangedNotifier::kClassId); }
    void Notify(CqvNotifier& notifier) override {
        if (notifier.GetSubId() == CtxTextureChangedNotifier::kSubId)
            ++count;
    }
    int count = 0;
};

class TextureDocument : public SceneKernelDocument {
public:
    TextureDocument() {
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
    }

    CsgMesh* AddMesh(CsgMesh* mesh, const char* name = "Grid") {
        mesh->SetName(name);
        kernel.InsertEntity(mesh, false, false, -1);
        return mesh;
    }
    // A file texture holding the image (taken), and a material showing it;
    // both in the database.
    CsgTexturableColorMaterial* AddTexturedMaterial(CsgFileTexture* texture, Image* image,
                                                     const char* name = "Wall") {
        texture->SetImage(image);
        kernel.InsertEntity(texture, false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetName(name);
        material->SetTexture(texture);
        kernel.InsertEntity(material, false, false, -1);
        return material;
    }
    CsgTexturableColorMaterial* AddTexturedMaterial(Image* image, const char* name = "Wall") {
        return AddTexturedMaterial(new CsgFileTexture, image, name);
    }
    // Gives the faces of the mesh from first to last (exclusive) a new face
    // group of the material as their only material id.
    int Assign(CsgMaterial* material, CsgMesh* mesh, int first, int last) {
        const int group = scene.NewFaceGroupForMaterial(material);
        for (int i = first; i < last; ++i)
            mesh->GetFaces()[i]->SetMaterialId(group);
        return group;
    }
    static CsgFileTexture* TextureOf(CsgTexturableColorMaterial* material) {
        return dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
    }
    void Undo() { Actions().UndoGroup(0, false); }
    void Redo() { Actions().RedoGroup(); }
};

} // namespace txcmd
