// A visibility manager that draws each shot's face-id frame on the CPU: a
// z-buffered rasterisation of the objects' faces with the shot's camera
// without lens distortion, pixel (x, y) sampling image position (x, y),
// depth limited to [0.05, 100] in front of the camera as the OpenGL id
// frames are. It answers the id-buffer questions as they do: the pixel
// itself, then a window of up to 6 x 6 pixels (x - 3 to x + 2, y - 3 to
// y + 2). Positions outside the image are never visible.
#pragma once

#include "texture/CsgVisibilityBuffer.h"
#include "texture/CsgVisibilityManager.h"

#include <map>
#include <memory>
#include <vector>

class CsgMesh;

class CtxFaceIdVisibility final : public CsgVisibilityManager {
public:
    // The objects' meshes are read at the first rendering and must not
    // change afterwards.
    explicit CtxFaceIdVisibility(const std::vector<CsgMesh*>& objects);
    ~CtxFaceIdVisibility() override;

    bool PrepareShot(CqvShot* shot, int width, int height, int flag) override;
    bool ReleaseShot(CqvShot* shot) override;
    bool IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) override;
    bool IsFaceVisibleInBuffer(int width, int height, CsgVisibilityBuffer* buffer, CqvFace* face, int x,
                               int y) override;
    bool IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) override;
    bool IsBackground(CqvShot* shot, int x, int y) override;
    CsgVisibilityBuffer* GetBuffer(CqvShot* shot) override;

    bool IsVisible(const CqvVect3<double>& point, const CqvTxFace3D_Itf* face,
                   const CqvVect2<double>& imagePosition) override;
    void BeginShot(CqvTxShot_Itf* shot) override;
    void EndShot(CqvTxShot_Itf* shot) override;
    void Prepare(const CqvCollection<std::uint32_t>&) override {}

    // The face drawn at the pixel, null for background or a position outside.
    const CqvFace* GetFaceAt(CqvShot* shot, int x, int y) const;

    // One shot's frame: the nearest face per pixel, rows top down.
    class Frame : public CsgVisibilityBuffer {
    public:
        int width = 0, height = 0;
        std::vector<const CqvFace*> faces;
        const CqvFace* At(int x, int y) const {
            return faces[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)];
        }
    };

private:
    struct Triangle {
        const CqvFace* face;
        double p[3][3];
    };

    void Gather();
    void Render(CqvShot* shot, Frame& frame);
    Frame* Find(CqvShot* shot, int x, int y) const;

    std::vector<CsgMesh*> m_objects;
    std::vector<Triangle> m_triangles;
    bool m_gathered = false;
    std::vector<float> m_depth;
    std::map<CqvShot*, std::unique_ptr<Frame>> m_frames;
    CqvShot* m_current = nullptr;
};
