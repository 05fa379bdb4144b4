// Off-screen OpenGL for the texture tests: a pinhole camera set up so that
// pixel (c, r) of the read-back image is centred on image position (c, r),
// as the shots sample their photographs, and a visibility manager that
// reads face ids from a frame drawn with the flat drawer.
#pragma once

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "gl/CqvglPixmap.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "platform/gl/CpfGLDevice.h"
#include "scene/drawing/CglFlatDrawer.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CsgVisibilityManager.h"
#include "texture/CtxShot.h"

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace txtest {

// Projection and model-view of the camera for an image of width x height;
// near and far bound the depth.
inline void LoadPinhole(const CqvDisto1Camera& camera, int width, int height, double nearZ, double farZ) {
    const CqvMatrix23 k = camera.GetIntrinsic();
    const double fx = k.a00, fy = k.a11;
    // Pixel centres of the window lie half a pixel in: shift the principal point.
    const double cx = k.a02 + 0.5, cy = k.a12 + 0.5;
    const double a = -(farZ + nearZ) / (farZ - nearZ), b = -2 * farZ * nearZ / (farZ - nearZ);
    // Column by column; eye space looks down -z with y up, the image's y runs down.
    // clang-format off
    const double projection[16] = {2 * fx / width, 0, 0, 0,
                                   0, 2 * fy / height, 0, 0,
                                   1 - 2 * cx / width, -(1 - 2 * cy / height), a, -1,
                                   0, 0, b, 0};
    // clang-format on
    const CqvMatrix34& p = camera.GetProjectionMatrix();
    // Eye = diag(1, -1, -1) [R | t].
    const double modelview[16] = {p.a00, -p.a10, -p.a20, 0, p.a01, -p.a11, -p.a21, 0,
                                  p.a02, -p.a12, -p.a22, 0, p.a03, -p.a13, -p.a23, 1};
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview);
}

inline CqvDisto1Camera ShotCamera(CqvShot* shot) {
    CqvDisto1Camera out;
    CqvCamera camera(shot->GetCamera());
    camera.GetDisto1Camera(out, -1);
    return out;
}

// Face ids from 1 in mesh order, drawn flat per shot into an off-screen
// port; a question reads the pixel, then a window of up to 6 x 6 pixels
// (x - 3 to x + 2, y - 3 to y + 2).
class GLVisibilityManager final : public CsgVisibilityManager {
public:
    explicit GLVisibilityManager(const std::vector<CsgMesh*>& objects) : m_objects(objects) {
        std::int32_t id = 1;
        for (CsgMesh* object : m_objects)
            for (int f = 0; f < object->GetFaceCount(); ++f)
                object->GetFaces()[f]->index = id++;
    }

    bool PrepareShot(CqvShot* shot, int width, int height, int) override {
        if (m_renderings.count(shot) != 0 || width <= 0 || height <= 0)
            return false;
        Rendering& r = m_renderings[shot];
        r.width = width;
        r.height = height;
        // One port per image size and one drawer per object serve every render.
        if (!m_pixmap || m_pixmap->GetWidth() != width || m_pixmap->GetHeight() != height) {
            m_pixmap = std::make_unique<CqvglPixmap>();
            if (!m_pixmap->Attach(width, height, nullptr)) {
                m_pixmap.reset();
                return true; // a rendering without ids: nothing is visible
            }
        }
        CqvglPixmap& pixmap = *m_pixmap;
        if (!pixmap.MakeCurrent())
            return true;
        if (m_drawers.empty())
            for (CsgMesh* object : m_objects) {
                m_drawers.push_back(std::make_unique<CglFlatDrawer>());
                m_drawers.back()->Build(object->GetTopoMesh(), nullptr);
            }
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_DITHER);
        glShadeModel(GL_FLAT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        LoadPinhole(ShotCamera(shot), width, height, 0.05, 100.0);
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            glPushMatrix();
            glMultMatrixd(m_objects[i]->GetTopoMesh().worldTransform);
            m_drawers[i]->Draw();
            glPopMatrix();
        }
        glFinish();
        if (!pixmap.SwapBuffers())
            return true;
        const CqvImageT<CqvColor>& image = *pixmap.GetImage();
        r.ids.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const CqvColor c = image[y][x];
                r.ids[static_cast<std::size_t>(y) * width + x] = c.red + 256 * c.green + 65536 * c.blue;
            }
        ++renders;
        return true;
    }
    bool ReleaseShot(CqvShot* shot) override { return m_renderings.erase(shot) != 0; }
    bool IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) override {
        const Rendering* r = Find(shot, x, y);
        if (r == nullptr || vertex == nullptr)
            return false;
        CqvCollection<CqvFace*> around;
        vertex->GetFaces(around);
        std::set<std::int32_t> ids;
        for (int i = 0; i < around.GetCount(); ++i)
            ids.insert(around[i]->index);
        bool seen = false;
        Window(*r, x, y, [&](std::int32_t id) { seen = seen || ids.count(id) != 0; });
        return seen;
    }
    bool IsFaceVisibleInBuffer(int, int, CsgVisibilityBuffer*, CqvFace*, int, int) override { return false; }
    bool IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) override {
        const Rendering* r = Find(shot, x, y);
        if (r == nullptr || face == nullptr || r->ids.empty())
            return false;
        if (r->ids[static_cast<std::size_t>(y) * r->width + x] == face->index)
            return true;
        bool seen = false;
        Window(*r, x, y, [&](std::int32_t id) { seen = seen || id == face->index; });
        return seen;
    }
    bool IsBackground(CqvShot* shot, int x, int y) override {
        const Rendering* r = Find(shot, x, y);
        return r != nullptr && !r->ids.empty() && r->ids[static_cast<std::size_t>(y) * r->width + x] == 0;
    }
    CsgVisibilityBuffer* GetBuffer(CqvShot*) override { return nullptr; }

    bool IsVisible(const CqvVect3<double>&, const CqvTxFace3D_Itf* face,
                   const CqvVect2<double>& position) override {
        const auto* face2D = dynamic_cast<const CqvTxFace2D*>(face);
        if (m_current == nullptr || face2D == nullptr)
            return false;
        const double x = position.x, y = position.y;
        if (!(x > -1e9 && x < 1e9 && y > -1e9 && y < 1e9))
            return false;
        return IsFaceVisible(m_current, face2D->GetFace(), static_cast<int>(x), static_cast<int>(y));
    }
    // IsVisible reads the rendering only.
    bool AnswersBatchesConcurrently() const override { return true; }
    void BeginShot(CqvTxShot_Itf* shot) override {
        auto* ctx = dynamic_cast<CtxShot*>(shot);
        m_current = ctx != nullptr ? ctx->GetShot() : nullptr;
        if (m_current != nullptr)
            PrepareShot(m_current, m_current->GetImageWidth(), m_current->GetImageHeight(), 0);
    }
    void EndShot(CqvTxShot_Itf*) override {
        if (m_current != nullptr)
            ReleaseShot(m_current);
        m_current = nullptr;
    }
    void Prepare(const CqvCollection<std::uint32_t>&) override {}

    int renders = 0;

private:
    struct Rendering {
        int width = 0, height = 0;
        std::vector<std::int32_t> ids;
    };

    const Rendering* Find(CqvShot* shot, int x, int y) const {
        const auto found = m_renderings.find(shot);
        if (found == m_renderings.end() || x < 0 || y < 0 || x >= found->second.width ||
            y >= found->second.height)
            return nullptr;
        return &found->second;
    }
    template <class Visit> static void Window(const Rendering& r, int x, int y, Visit visit) {
        if (r.ids.empty())
            return;
        for (int c = std::max(0, x - 3); c < std::min(x + 3, r.width); ++c)
            for (int row = std::max(0, y - 3); row < std::min(y + 3, r.height); ++row)
                visit(r.ids[static_cast<std::size_t>(row) * r.width + c]);
    }

    std::vector<CsgMesh*> m_objects;
    // Built at the first render: the meshes must not change afterwards.
    std::vector<std::unique_ptr<CglFlatDrawer>> m_drawers;
    std::unique_ptr<CqvglPixmap> m_pixmap;
    std::map<CqvShot*, Rendering> m_renderings;
    CqvShot* m_current = nullptr;
};

} // namespace txtest
