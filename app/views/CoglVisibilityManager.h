// The OpenGL answer to texture extraction's visibility questions: it numbers
// every face of the scene once, then keeps one off-screen face-number
// rendering per shot being questioned. A gathered point whose pixel shows
// another face clearly nearer the camera is hidden, whatever the window
// around the pixel holds.
#pragma once

#include "texture/CsgVisibilityManager.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CoglVisibilityBuffer;
class CqvFace;
class CsgMesh;
class CtfScene;

class CoglVisibilityManager : public CsgVisibilityManager {
public:
    // Face numbers are 24-bit colours: above this many faces they would alias.
    static constexpr std::int64_t kMaxFaces = 16777215;

    explicit CoglVisibilityManager(CtfScene* scene);
    ~CoglVisibilityManager() override;
    CoglVisibilityManager(const CoglVisibilityManager&) = delete;
    CoglVisibilityManager& operator=(const CoglVisibilityManager&) = delete;

    // The extractor's questions, for the current shot.
    bool IsVisible(const CqvVect3<double>& point, const CqvTxFace3D_Itf* face,
                   const CqvVect2<double>& imagePosition) override;
    // IsVisible of each point; a point whose sample reads only pixels of
    // its own face is seen without further questions.
    void AreVisible(const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                    const CqvVect2<double>* imagePositions, int n, unsigned char* visible) override;
    // Between BeginShot and EndShot the questions only read the shot's
    // rendering and the faces' planes, so the gathering may ask from
    // several threads at once.
    bool AnswersBatchesConcurrently() const override { return true; }
    void SetNeighbourBand(bool hidden) override { m_neighbourBand = hidden; }
    void BeginShot(CqvTxShot_Itf* shot) override;
    void EndShot(CqvTxShot_Itf* shot) override;
    void Prepare(const CqvCollection<std::uint32_t>& auxiliary) override;

    // The flag is not read. False when the shot already has a buffer, when the
    // faces could not be numbered, or when the off-screen port cannot be made
    // (that shot is then listed as failed).
    bool PrepareShot(CqvShot* shot, int width, int height, int flag) override;
    bool ReleaseShot(CqvShot* shot) override;
    bool CreateBuffer(CqvShot* shot, int width, int height) { return PrepareShot(shot, width, height, 0); }
    bool DeleteBuffer(CqvShot* shot) { return ReleaseShot(shot); }

    bool IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) override;
    bool IsFaceVisibleInBuffer(int width, int height, CsgVisibilityBuffer* buffer, CqvFace* face, int x,
                               int y) override;
    bool IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) override;
    bool IsBackground(CqvShot* shot, int x, int y) override;
    CsgVisibilityBuffer* GetBuffer(CqvShot* shot) override;

    // False when the scene has too many faces to number: no question is served.
    bool CanServe() const { return m_numbered; }
    // Shots whose rendering could not be made, in the order they failed.
    const std::vector<CqvShot*>& GetFailedShots() const { return m_failed; }
    CqvShot* GetCurrentShot() const { return m_current; }

private:
    // Every face of every mesh gets its number from 1, meshes in entity-map
    // order; nothing is numbered when the count exceeds kMaxFaces.
    bool NumberFaces();
    CoglVisibilityBuffer* Find(CqvShot* shot) const;
    static bool Inside(CqvShot* shot, int x, int y);

    // The depth of the plane of the face numbered id on the current shot's
    // line of sight through image position (u, v); NaN when it has none.
    double DepthAt(std::int32_t id, double u, double v) const;
    // The faces' planes in the current shot's camera coordinates.
    void ComputePlanes();
    // Whether the face numbered id shares a corner with own and does not
    // itself cross the line of sight from the camera to p (camera
    // coordinates) clearly in front of p.
    bool NeighbourLeavesSeen(std::int32_t id, const CqvFace* own, const double p[3]) const;

    CtfScene* m_scene;
    // The face of each number and its mesh, number 1 first.
    std::vector<std::pair<CqvFace*, CsgMesh*>> m_numberedFaces;
    // The current shot's projection to camera coordinates and intrinsics
    // (fx, skew, cx, fy, cy).
    double m_view[12] = {};
    double m_intrinsic[5] = {};
    // Per numbered face three corners in the world, and its plane in the
    // current shot's camera coordinates (see tx::PlaneOf).
    std::vector<double> m_worldTriangles, m_planes;
    std::map<std::uintptr_t, CoglVisibilityBuffer*> m_buffers;
    CqvShot* m_current = nullptr;
    bool m_numbered = false;
    bool m_neighbourBand = true;
    std::vector<CqvShot*> m_failed;
};
