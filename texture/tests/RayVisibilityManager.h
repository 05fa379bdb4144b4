// A visibility manager that answers by exact ray casting against the
// faces of the scene's mesh objects: a point is visible when nothing lies
// between it and the camera centre, a face when it is the first surface on
// the ray through the pixel's centre.
#pragma once

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CsgVisibilityManager.h"
#include "texture/CtxShot.h"

#include <cmath>
#include <map>
#include <vector>

namespace txtest {

// Answers two kinds of question. Those by shot and pixel need PrepareShot first; IsVisible works
// on the shot set between BeginShot and EndShot. Each ray is tested against the whole triangle
// list.
class RayVisibilityManager final : public CsgVisibilityManager {
public:
    using V3 = CqvVect3<double>;

    // The triangles are stored in world space here, so later changes to a mesh or its transform
    // are not followed. The objects are only borrowed and must outlive the manager.
    explicit RayVisibilityManager(const std::vector<CsgMesh*>& objects) {
        for (CsgMesh* object : objects) {
            m_objects.push_back(object);
            CqvEntityList<CqvFace>& faces = object->GetFaces();
            for (int f = 0; f < faces.GetCount(); ++f) {
                CqvCollection<CqvVertex*> corners;
                faces[f]->GetVertices(corners);
                // Cuts a face into a fan from its first corner: a quad gives (0, 1, 2) and (0, 2,
                // 3). Both keep the same face pointer, so a hit on either half names the quad.
                for (int k = 1; k + 1 < corners.GetCount(); ++k)
                    m_triangles.push_back({faces[f], World(object, corners[0]), World(object, corners[k]),
                                           World(object, corners[k + 1])});
            }
        }
    }

    bool PrepareShot(CqvShot* shot, int width, int height, int) override {
        // A shot already prepared keeps its camera and size, and the call is not counted in
        // prepares.
        if (m_prepared.count(shot) != 0)
            return false;
        Rendering r;
        CqvCamera camera(shot->GetCamera());
        camera.GetDisto1Camera(r.camera, -1);
        r.width = width;
        r.height = height;
        m_prepared[shot] = r;
        ++prepares;
        return true;
    }
    bool ReleaseShot(CqvShot* shot) override {
        // Counts each call, also for a shot that was not prepared; the return value tells the two
        // apart.
        ++releases;
        return m_prepared.erase(shot) != 0;
    }
    bool IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) override {
        const Rendering* r = Find(shot, x, y);
        if (r == nullptr)
            return false;
        // A vertex does not name its object, whose transform is needed for the world position, so
        // the owner is searched for. A vertex found in no object is not visible.
        for (CsgMesh* object : m_objects)
            for (int i = 0; i < object->GetVertexCount(); ++i)
                if (object->GetVertex(i) == vertex)
                    return !Blocked(r->camera.GetCenter(), World(object, vertex));
        return false;
    }
    bool IsFaceVisibleInBuffer(int, int, CsgVisibilityBuffer*, CqvFace*, int, int) override { return false; }
    bool IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) override {
        const Rendering* r = Find(shot, x, y);
        return r != nullptr && FirstHit(*r, x, y) == face;
    }
    bool IsBackground(CqvShot* shot, int x, int y) override {
        const Rendering* r = Find(shot, x, y);
        // A pixel outside the image, or an unprepared shot, is neither background nor face.
        return r != nullptr && FirstHit(*r, x, y) == nullptr;
    }
    CsgVisibilityBuffer* GetBuffer(CqvShot*) override { return nullptr; }

    bool IsVisible(const V3& point, const CqvTxFace3D_Itf*, const CqvVect2<double>&) override {
        // The ray starts at the point moved by the shot's vector, so blockers are looked for only
        // along that vector's length.
        return m_current != nullptr && !Blocked(m_current->GetDirectionToCamera(point) + point, point);
    }
    void BeginShot(CqvTxShot_Itf* shot) override { m_current = shot; }
    void EndShot(CqvTxShot_Itf*) override { m_current = nullptr; }
    void Prepare(const CqvCollection<std::uint32_t>&) override {}

    int prepares = 0, releases = 0;

private:
    struct Triangle {
        CqvFace* face;
        V3 a, b, c;
    };
    struct Rendering {
        CqvDisto1Camera camera;
        int width = 0, height = 0;
    };

    static V3 World(CsgMesh* object, const CqvVertex* v) {
        return object->LocalToWorld(V3(v->x, v->y, v->z));
    }

    const Rendering* Find(CqvShot* shot, int x, int y) const {
        const auto found = m_prepared.find(shot);
        if (found == m_prepared.end() || x < 0 || y < 0 || x >= found->second.width ||
            y >= found->second.height)
            return nullptr;
        // Points into the map, so it is valid until this shot is released.
        return &found->second;
    }

    // Distance along the unit direction d from o to the triangle, or -1.
    static double Hit(const Triangle& t, const V3& o, const V3& d) {
        const V3 e1 = t.b - t.a, e2 = t.c - t.a;
        const V3 p = d.Cross(e2);
        const double det = e1.Dot(p);
        // The ray runs parallel to the triangle, or the triangle has no area. Taking the absolute
        // value lets both sides be hit.
        if (std::abs(det) < 1e-14)
            return -1;
        const V3 s = o - t.a;
        const double u = s.Dot(p) / det;
        // The small tolerance keeps a ray through a shared edge from slipping between two
        // triangles.
        if (u < -1e-12 || u > 1 + 1e-12)
            return -1;
        const V3 q = s.Cross(e1);
        const double v = d.Dot(q) / det;
        if (v < -1e-12 || u + v > 1 + 1e-12)
            return -1;
        // This is a distance only because d has unit length. It is negative for a triangle behind
        // o, which callers must filter out.
        return e2.Dot(q) / det;
    }

    bool Blocked(const V3& from, const V3& to) const {
        V3 d = to - from;
        const double length = std::sqrt(d.Dot(d));
        d = d * (1.0 / length);
        for (const Triangle& t : m_triangles) {
            const double h = Hit(t, from, d);
            // Leaves out the surface the target itself lies on: at length 10, hits beyond 9.999999
            // do not block.
            if (h > 1e-9 && h < length * (1 - 1e-7))
                return true;
        }
        return false;
    }

    // The face first met by the ray through the pixel's centre.
    CqvFace* FirstHit(const Rendering& r, int x, int y) const {
        const CqvMatrix23 k = r.camera.GetIntrinsic();
        // Undoes the intrinsic matrix for the pixel's centre, hence the added 0.5.
        const double cx = (x + 0.5 - k.a02) / k.a00, cy = (y + 0.5 - k.a12) / k.a11;
        const CqvMatrix34& m = r.camera.GetProjectionMatrix();
        // World direction: the rotation's transpose applied to (cx, cy, 1).
        V3 d(m.a00 * cx + m.a10 * cy + m.a20, m.a01 * cx + m.a11 * cy + m.a21,
             m.a02 * cx + m.a12 * cy + m.a22);
        d = d * (1.0 / std::sqrt(d.Dot(d)));
        const V3 o = r.camera.GetCenter();
        CqvFace* best = nullptr;
        double nearest = 1e300;
        for (const Triangle& t : m_triangles) {
            const double h = Hit(t, o, d);
            // The strict comparison keeps the earlier triangle when two are equally near.
            if (h > 1e-9 && h < nearest) {
                nearest = h;
                best = t.face;
            }
        }
        return best;
    }

    std::vector<CsgMesh*> m_objects;
    std::vector<Triangle> m_triangles;
    std::map<CqvShot*, Rendering> m_prepared;
    // Borrowed, and null outside BeginShot and EndShot, when IsVisible answers false.
    CqvTxShot_Itf* m_current = nullptr;
};

} // namespace txtest
