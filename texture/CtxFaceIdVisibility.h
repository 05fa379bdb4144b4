// A visibility manager that draws each shot's face-id frame on the CPU: a
// z-buffered rasterisation of the objects' faces with the shot's camera
// without lens distortion, pixel (x, y) sampling image position (x, y),
// depth limited to [0.05, 100] in front of the camera as the OpenGL id
// frames are. It answers the id-buffer questions as they do: the pixel
// itself, then a window of up to 6 x 6 pixels (x - 3 to x + 2, y - 3 to
// y + 2). Positions outside the image are never visible. The window does
// not reach past another surface: a position whose pixel shows a face
// clearly nearer the camera than the asked one (or the asked point) is
// hidden, and so is a point whose photograph sample (the pixels next to
// its own) would read such a face, when that face also crosses the
// point's line of sight in front of it.
//
// A released frame is kept within a memory budget, as it is while the
// budget holds it and run-length coded otherwise, and answers a later
// preparation of the same shot with the same camera and size: an
// extraction asks every shot once for its visibility pass and again for
// every gathering, and drawing a frame costs far more than decoding it.
#pragma once

#include "texture/CsgVisibilityBuffer.h"
#include "texture/CsgVisibilityManager.h"
#include "texture/TxLargeAllocator.h"
#include "texture/TxRunKernels.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CsgMesh;

class CtxFaceIdVisibility final : public CsgVisibilityManager, public tx::UniformBlockSource {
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
    void AreVisible(const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                    const CqvVect2<double>* imagePositions, int n, unsigned char* visible) override;
    // The face's place in the frames' face list plus one.
    // An extraction asks the keys before its first shot: the faces are
    // gathered then, or every key would be 0 for the first patch.
    std::uint32_t GetFaceKey(const CqvTxFace3D_Itf* face) override {
        if (!m_gathered)
            Gather();
        return LookUpId(face);
    }
    void AreVisibleByKey(std::uint32_t key, const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                         const CqvVect2<double>* imagePositions, int n, unsigned char* visible) override;
    // False for a face the current frame draws nowhere: no window around
    // any position reaches it.
    bool MaySeeKey(std::uint32_t key) const override;
    // The current frame's blocks, from which AreVisibleByKey answers the
    // points of key's face that fall in a block of that face.
    bool GetUniformBlocks(std::uint32_t key, const CqvTxFace3D_Itf* face, tx::UniformBlocks& blocks,
                          std::uint32_t& id) const override;
    // AreVisible reads the current frame only.
    bool AnswersBatchesConcurrently() const override { return true; }
    // The questions only read the prepared frames.
    bool AnswersQuestionsConcurrently() const override { return true; }
    void SetNeighbourBand(bool hidden) override { m_neighbourBand = hidden; }
    void BeginShot(CqvTxShot_Itf* shot) override;
    void EndShot(CqvTxShot_Itf* shot) override;
    void Prepare(const CqvCollection<std::uint32_t>&) override {}

    // The face drawn at the pixel, null for background or a position outside.
    const CqvFace* GetFaceAt(CqvShot* shot, int x, int y) const;

    // Bytes of released frames kept for later preparations.
    void SetKeptFrameBudget(std::size_t bytes);
    std::size_t GetKeptFrameBytes() const;
    // Threads drawing a frame; the frame is the same for every count.
    void SetThreadCount(int count);
    int GetThreadCount() const { return m_threadCount; }
    // Frames drawn so far; a kept frame handed out again is not drawn.
    int GetRenderCount() const { return m_renders; }

    // The camera a frame was drawn with: projection, intrinsics and size.
    struct View {
        double m[12] = {};
        double k[5] = {};
        int width = 0, height = 0;
        bool operator==(const View&) const = default;
    };

    // One shot's frame: per pixel, rows top down, 0 for background or the
    // nearest face's place in the face list plus one.
    class Frame : public CsgVisibilityBuffer {
    public:
        int width = 0, height = 0;
        View view;
        tx::UnclearedVector<std::uint32_t> ids;
        // Per face, in id order, its plane in camera coordinates (see
        // tx::PlaneOf).
        std::vector<double> planes;
        // Per face id, 1 when some pixel shows the face.
        std::vector<unsigned char> drawn;
        // Per block of kBlock x kBlock pixels, rows of blocks top down: the
        // id that every pixel of the block and of the one-pixel ring around
        // it (within the frame) shows, 0 where they differ.
        static constexpr int kBlockShift = 3;
        std::vector<std::uint32_t> uniform;
        // Per block, rows of blocks top down: the id (0 for background)
        // that every pixel of the block itself shows, kMixed where they
        // differ.
        static constexpr std::uint32_t kMixed = UINT32_MAX;
        std::vector<std::uint32_t> solid;
        int blockColumns = 0;
        const std::vector<const CqvFace*>* faceList = nullptr;
        std::uint32_t IdAt(int x, int y) const {
            return ids[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
        const CqvFace* FaceOf(std::uint32_t id) const { return id != 0 ? (*faceList)[id - 1] : nullptr; }
        const CqvFace* At(int x, int y) const { return FaceOf(IdAt(x, y)); }
    };

private:
    struct Triangle {
        std::uint32_t id;
        double p[3][3];
    };

    // A triangle (or a piece of one cut at the depth limits) in pixels:
    // its pixel bounds, its edge functions at the bounds' first pixel and
    // their steps, which edges own their pixels, and the inverse depths of
    // the corners over twice its area.
    struct ScreenTriangle {
        std::uint32_t id;
        int x0, x1, y0, y1;
        double ex[3], ey[3], start[3], z[3];
        bool owns[3];
    };

    void Gather();
    void Render(Frame& frame);
    // Triangles first to last of m_triangles set up for frame, into out.
    void SetUpTriangles(const Frame& frame, std::size_t first, std::size_t last,
                        std::vector<ScreenTriangle>& out) const;
    // Draws the rows of frame that fall to worker among workers.
    void RenderRows(Frame& frame, int worker, int workers);
    Frame* Find(CqvShot* shot, int x, int y) const;
    View ViewOf(CqvShot* shot, int width, int height) const;

    std::vector<CsgMesh*> m_objects;
    std::vector<Triangle> m_triangles;
    std::vector<const CqvFace*> m_faceList;
    // Each face's id, the same for a face met twice: open addressing over
    // a power-of-two table, an empty slot holding no face. The gathering
    // asks it once per face and shot on several threads.
    std::vector<std::pair<const CqvFace*, std::uint32_t>> m_faceIds;
    std::size_t m_faceIdMask = 0;
    std::size_t SlotOf(const CqvFace* face) const;
    // The gathering asks texel after texel about one face: the last face
    // asked within the current shot and its id (0: no face of the frames).
    const CqvTxFace3D_Itf* m_lastFace = nullptr;
    const Frame* m_currentFrame = nullptr;
    std::uint32_t m_lastId = 0;
    bool m_gathered = false;
    bool m_neighbourBand = true;
    tx::UnclearedVector<float> m_depth;
    // Per worker of a rendering, its run of set-up triangles in order.
    std::vector<std::vector<ScreenTriangle>> m_screen;
    std::map<CqvShot*, std::unique_ptr<Frame>> m_frames;
    // A released frame as runs of (id, length) over its pixels in order.
    // Per block of kDecodeRows rows, the run holding the block's first
    // pixel (its index in runs) and that pixel's place in the run, so
    // that blocks decode on several threads.
    static constexpr int kDecodeRows = 16;
    struct Kept {
        View view;
        tx::LargeVector<std::uint32_t> runs;
        std::vector<std::size_t> blocks;
        std::vector<std::uint32_t> uniform, solid;
    };
    // The frame's uniform blocks, from its ids, and in its drawn list every
    // face some pixel shows.
    void ComputeUniformBlocks(Frame& frame) const;
    void Decode(const Kept& kept, Frame& frame) const;
    void Keep(CqvShot* shot, const Frame& frame);
    // The id of a gathering face in the frames, 0 for none; remembered for
    // the last face asked.
    std::uint32_t IdOf(const CqvTxFace3D_Itf* face);
    // The same without remembering it.
    std::uint32_t LookUpId(const CqvTxFace3D_Itf* face) const;
    bool IdVisible(std::uint32_t id, const CqvVect3<double>& point, const CqvVect2<double>& position) const;
    // IdVisible of n points in turn.
    void AnswerRun(std::uint32_t id, const CqvVect3<double>* points, const CqvVect2<double>* positions, int n,
                   unsigned char* visible) const;
    // Whether every pixel that positions or the samples around them read
    // in the current frame shows face id.
    bool AllDrawnBy(std::uint32_t id, const CqvVect2<double>* positions, int n) const;
    // The depth of face id's plane on the line of sight of pixel (x, y);
    // NaN when it has none there.
    double DepthAt(const Frame& frame, std::uint32_t id, int x, int y) const;
    // Each face's plane in the frame's camera coordinates.
    void ComputePlanes(Frame& frame) const;
    // Whether face id seen stands in front of face id own at pixel (x, y).
    bool HidesFace(const Frame& frame, std::uint32_t seen, std::uint32_t own, int x, int y) const;
    // Whether a triangle of face id crosses the line of sight from the
    // camera to p (camera coordinates) clearly in front of p.
    bool CrossesSight(const Frame& frame, std::uint32_t id, const double p[3]) const;
    // Whether faces ids a and b share a corner.
    bool ShareCorner(std::uint32_t a, std::uint32_t b) const;
    // Whether face id own counts as seen at pixel (x, y): drawn there, or
    // in the window around it when the pixel's face is not in front of it.
    bool SeenNear(const Frame& frame, std::uint32_t own, int x, int y) const;
    // The first triangle of each face id (place in m_triangles), in id order.
    std::vector<std::uint32_t> m_firstTriangle;

    // Released frames kept for their shot, and one spare frame whose memory
    // the next preparation reuses. A released frame that fits in the budget
    // is kept as it is, so that preparing its shot again neither decodes
    // nor codes it; the others are kept coded.
    std::map<CqvShot*, Kept> m_kept;
    std::map<CqvShot*, std::unique_ptr<Frame>> m_keptFrames;
    static std::size_t BytesOf(const Frame& frame);
    tx::LargeVector<std::uint32_t> m_runs;
    std::vector<std::size_t> m_blocks;
    std::unique_ptr<Frame> m_spare;
    std::size_t m_keptBudget;
    int m_renders = 0;
    int m_threadCount;
    CqvShot* m_current = nullptr;
};
