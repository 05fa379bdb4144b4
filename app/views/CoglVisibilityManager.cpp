/*
 * Decides whether a surface point is seen by a shot, combining an image of face numbers with exact
 * depth tests against the faces' planes. Construction numbers the scene's faces once, and those
 * numbers link the rendered pixels, the face list and the plane table. BeginShot then loads the
 * shot's camera, computes the planes in its camera space and asks for its buffer; the point
 * queries refer to that current shot until EndShot. Other queries name their shot and need just
 * its buffer. The meshes must stay unchanged meanwhile, because raw face pointers and world
 * corners are kept.
 */
#include "app/views/CoglVisibilityManager.h"

#include "app/views/CoglVisibilityBuffer.h"
#include "app/shell/CtfScene.h"
#include "database/shots/CqvCamera.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CtxShot.h"
#include "texture/TxOccluder.h"

#include <algorithm>
#include <cmath>

namespace {

// Buffers are looked up by the shot's address, so two shot objects with equal contents have
// separate buffers.
std::uintptr_t Key(CqvShot* shot) {
    return reinterpret_cast<std::uintptr_t>(shot);
}

std::vector<CsgMesh*> SceneMeshes(CtfScene* scene) {
    std::vector<CsgMesh*> meshes;
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database != nullptr)
        for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
                meshes.push_back(mesh);
    return meshes;
}

} // namespace

// A failed numbering is remembered, and PrepareShot then refuses to render any shot.
CoglVisibilityManager::CoglVisibilityManager(CtfScene* scene) : m_scene(scene) {
    m_numbered = NumberFaces();
}

// The map owns its buffers; this frees those that were not released shot by shot.
CoglVisibilityManager::~CoglVisibilityManager() {
    for (auto& entry : m_buffers)
        delete entry.second;
}

// Gives the faces consecutive numbers from 1, leaving 0 for the background. The face with number
// id sits at m_numberedFaces[id - 1], and its plane starts at m_planes[4 * (id - 1)], so anything
// else that writes the index fields breaks these lookups.
bool CoglVisibilityManager::NumberFaces() {
    const std::vector<CsgMesh*> meshes = SceneMeshes(m_scene);
    // Summed in 64 bits and checked before a number is written, so a refusal leaves the faces'
    // index fields as they were.
    std::int64_t total = 0;
    for (CsgMesh* mesh : meshes)
        total += mesh->GetFaceCount();
    if (total > kMaxFaces)
        return false;
    std::int32_t id = 1;
    m_numberedFaces.clear();
    for (CsgMesh* mesh : meshes) {
        CqvEntityList<CqvFace>& faces = mesh->GetTopoMesh().Faces();
        for (int i = 0; i < faces.GetCount(); ++i)
            if (faces[i] != nullptr) {
                // Empty slots use up no number, which keeps numbers and list positions in step.
                faces[i]->index = id++;
                m_numberedFaces.emplace_back(faces[i], mesh);
            }
    }
    return true;
}

CoglVisibilityBuffer* CoglVisibilityManager::Find(CqvShot* shot) const {
    const auto found = m_buffers.find(Key(shot));
    return found != m_buffers.end() ? found->second : nullptr;
}

// Tests against the full image size of the shot, not the size of a scaled port.
bool CoglVisibilityManager::Inside(CqvShot* shot, int x, int y) {
    return shot != nullptr && x >= 0 && y >= 0 && x < shot->GetImageWidth() && y < shot->GetImageHeight();
}

// First the face itself must be drawn near the position; then none of the nine port pixels around
// it may show a face that hides the point.
bool CoglVisibilityManager::IsVisible(const CqvVect3<double>& point, const CqvTxFace3D_Itf* face,
                                      const CqvVect2<double>& imagePosition) {
    const auto* unfolded = dynamic_cast<const CqvTxFace2D*>(face);
    if (unfolded == nullptr || m_current == nullptr)
        return false;
    // The comparison is negated so that NaN is refused as well as huge values.
    const double x = imagePosition.x, y = imagePosition.y;
    // Truncation of a position far outside any image must not overflow.
    if (!(std::fabs(x) < 1e9 && std::fabs(y) < 1e9))
        return false;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    CqvFace* own = unfolded->GetFace();
    if (own == nullptr || !IsFaceVisible(m_current, own, px, py))
        return false;
    // The photograph's sample at the position reads the pixels around it:
    // none of them may show a surface in front of the point that also
    // crosses its line of sight (beside a concave edge the other face
    // stands nearer without hiding it). Without the neighbours' band a
    // face that shares a corner with the point's face must itself, not
    // only its plane, cross the line of sight.
    const CoglVisibilityBuffer* buffer = Find(m_current);
    // The buffer exists at this point: IsFaceVisible has just found it for the same shot.
    const double scale = buffer->IsScaled() ? buffer->GetScale() : 1.0;
    // Truncated in the same two steps as in ToPort, so the block is centred on the pixel that the
    // face test read. At scale 0.5, x = 101.7 gives px = 101 and cx = 50, and the loop covers
    // columns 49 to 51.
    const int cx = static_cast<int>(px * scale), cy = static_cast<int>(py * scale);
    const double world[3] = {point.x, point.y, point.z};
    double camera[3];
    tx::ToCameraSpace(m_view, world, camera);
    for (int r = cy - 1; r <= cy + 1; ++r)
        for (int c = cx - 1; c <= cx + 1; ++c) {
            // Gives -1 outside the port and 0 on the background; neither can hide the point, and
            // both are dropped by seen > 0.
            const std::int32_t seen = buffer->GetIdAt(c, r);
            // The port's pixel (c, r) samples image position ((c, r) + 0.5) / scale.
            if (seen > 0 && seen != own->index &&
                tx::NearerBy(DepthAt(seen, (c + 0.5) / scale, (r + 0.5) / scale), camera[2],
                             m_intrinsic[0]) &&
                tx::HidesOnLine(m_planes.data() + 4 * (static_cast<std::size_t>(seen) - 1), camera,
                                m_intrinsic[0]) &&
                (m_neighbourBand || !NeighbourLeavesSeen(seen, own, camera)))
                return false;
        }
    return true;
}

// Gives the same answers as IsVisible for n points of one face, with a shortcut for those well
// inside its drawn area. The shortcut repeats the conditions of IsVisible, so a change to either
// has to be matched in the other.
void CoglVisibilityManager::AreVisible(const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                                       const CqvVect2<double>* positions, int n, unsigned char* visible) {
    const auto* unfolded = dynamic_cast<const CqvTxFace2D*>(face);
    const CqvFace* own = unfolded != nullptr ? unfolded->GetFace() : nullptr;
    const CoglVisibilityBuffer* buffer = m_current != nullptr ? Find(m_current) : nullptr;
    const double scale = buffer != nullptr && buffer->IsScaled() ? buffer->GetScale() : 1.0;
    for (int k = 0; k < n; ++k) {
        const double x = positions[k].x, y = positions[k].y;
        if (own != nullptr && buffer != nullptr && std::fabs(x) < 1e9 && std::fabs(y) < 1e9) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            // Where the pixel and all around it show the face, IsVisible
            // finds it drawn there and nothing in front of it.
            const int cx = static_cast<int>(px * scale), cy = static_cast<int>(py * scale);
            // At the image border the block leaves the port and the shortcut fails: cx = 0 asks
            // for column -1. IsVisible then decides and passes over the pixels outside.
            if (Inside(m_current, px, py) && buffer->IsBlockOf(own->index, cx - 1, cy - 1, cx + 1, cy + 1)) {
                visible[k] = 1;
                continue;
            }
        }
        visible[k] = IsVisible(points[k], face, positions[k]) ? 1 : 0;
    }
}

// Depth of the numbered face's plane along the ray through an image position. The plane is
// unbounded, so the position need not lie on the face. NaN stands for no answer, on an unknown
// number or a zero in the intrinsics' diagonal.
double CoglVisibilityManager::DepthAt(std::int32_t id, double u, double v) const {
    // Number 3 uses entries 8 to 11, so the table needs at least 12.
    if (id <= 0 || 4 * static_cast<std::size_t>(id) > m_planes.size() || !(m_intrinsic[0] != 0.0) ||
        !(m_intrinsic[3] != 0.0))
        return std::nan("");
    double d[3];
    tx::RayOf(m_intrinsic, u, v, d);
    return tx::PlaneDepthOnRay(m_planes.data() + 4 * (static_cast<std::size_t>(id) - 1), d);
}

// Needs m_view of the new shot. World corners are reused between shots, while the planes are in
// camera space and are computed anew for each one.
void CoglVisibilityManager::ComputePlanes() {
    // The corners in the world once per run: the meshes stay where they
    // are while the shots are questioned.
    if (m_worldTriangles.size() != 9 * m_numberedFaces.size()) {
        // Filled with NaN first, so a face skipped below for having fewer than three corners keeps
        // NaN.
        m_worldTriangles.assign(9 * m_numberedFaces.size(), std::nan(""));
        std::vector<CqvVertex*> corners;
        const CsgMesh* placed = nullptr;
        CqvMatrix4 world;
        for (std::size_t i = 0; i < m_numberedFaces.size(); ++i) {
            const auto& [face, mesh] = m_numberedFaces[i];
            // The faces of one mesh stand together in the list, so the matrix is fetched just when
            // the mesh changes.
            if (mesh != placed) {
                world = mesh->GetWorldMatrix();
                placed = mesh;
            }
            corners.clear();
            face->GetVerticesInto(corners);
            if (corners.size() < 3)
                continue;
            // Nine numbers per face, corner by corner: the face at i = 2 starts at 18, and its
            // second corner's y is entry 18 + 3 + 1 = 22. The first three corners stand for the
            // whole polygon's plane.
            double* tri = m_worldTriangles.data() + 9 * i;
            for (int c = 0; c < 3; ++c) {
                const CqvVertex* vertex = corners[static_cast<std::size_t>(c)];
                for (int r = 0; r < 3; ++r)
                    tri[3 * c + r] = world(r, 0) * vertex->x + world(r, 1) * vertex->y +
                                     world(r, 2) * vertex->z + world(r, 3);
            }
        }
    }
    m_planes.resize(4 * m_numberedFaces.size());
    for (std::size_t i = 0; i < m_numberedFaces.size(); ++i) {
        const double* tri = m_worldTriangles.data() + 9 * i;
        double a[3], b[3], c[3];
        tx::ToCameraSpace(m_view, tri, a);
        tx::ToCameraSpace(m_view, tri + 3, b);
        tx::ToCameraSpace(m_view, tri + 6, c);
        // A face without corners has a plane of NaN, which meets no line.
        tx::PlaneOf(a, b, c, m_planes.data() + 4 * i);
    }
}

// True when the seen face shares a corner with the point's own face and yet no part of its polygon
// crosses the line of sight. False for faces that are not neighbours, so that IsVisible goes by
// the plane alone for them.
bool CoglVisibilityManager::NeighbourLeavesSeen(std::int32_t id, const CqvFace* own, const double p[3]) const {
    if (id <= 0 || static_cast<std::size_t>(id) > m_numberedFaces.size() || own == nullptr)
        return false;
    const auto& [face, mesh] = m_numberedFaces[static_cast<std::size_t>(id) - 1];
    // Kept per thread so that repeated calls reuse their memory; both must be cleared first. The
    // lambda below can name owned without capturing it for the same reason.
    thread_local std::vector<CqvVertex*> corners, owned;
    corners.clear();
    owned.clear();
    face->GetVerticesInto(corners);
    own->GetVerticesInto(owned);
    // A shared corner means the same vertex object, not equal coordinates.
    if (corners.size() < 3 || std::none_of(corners.begin(), corners.end(), [](CqvVertex* v) {
            return std::find(owned.begin(), owned.end(), v) != owned.end();
        }))
        return false;
    // The polygon as the fan of its first corner, in camera coordinates.
    const CqvMatrix4 world = mesh->GetWorldMatrix();
    const auto toCamera = [&](const CqvVertex* v, double out[3]) {
        double w[3];
        for (int r = 0; r < 3; ++r)
            w[r] = world(r, 0) * v->x + world(r, 1) * v->y + world(r, 2) * v->z + world(r, 3);
        tx::ToCameraSpace(m_view, w, out);
    };
    double first[3], previous[3], next[3];
    toCamera(corners[0], first);
    toCamera(corners[1], previous);
    // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4; one that hides the point settles the
    // answer.
    for (std::size_t k = 2; k < corners.size(); ++k) {
        toCamera(corners[k], next);
        if (tx::TriangleHidesOnLine(first, previous, next, p, m_intrinsic[0]))
            return false;
        std::copy(next, next + 3, previous);
    }
    return true;
}

// A shot of another type leaves no current shot, and the point queries then answer false.
void CoglVisibilityManager::BeginShot(CqvTxShot_Itf* shot) {
    auto* extraction = dynamic_cast<CtxShot*>(shot);
    m_current = extraction != nullptr ? extraction->GetShot() : nullptr;
    if (m_current == nullptr)
        return;
    CqvDisto1Camera camera;
    CqvCamera(m_current->GetCamera()).GetDisto1Camera(camera, -1);
    const CqvMatrix34& m = camera.GetProjectionMatrix();
    const double view[12] = {m.a00, m.a01, m.a02, m.a03, m.a10, m.a11,
                             m.a12, m.a13, m.a20, m.a21, m.a22, m.a23};
    std::copy(view, view + 12, m_view);
    const CqvMatrix23 k = camera.GetIntrinsic();
    // Entry 0 is the horizontal focal term and entry 3 the vertical one; DepthAt relies on this
    // order.
    const double intrinsic[5] = {k.a00, k.a01, k.a02, k.a11, k.a12};
    std::copy(intrinsic, intrinsic + 5, m_intrinsic);
    // Has to follow the copy into m_view, which turns the corners into camera space.
    ComputePlanes();
    CreateBuffer(m_current, m_current->GetImageWidth(), m_current->GetImageHeight());
}

// Goes by the shot stored in BeginShot and ignores its argument, so the two calls have to come in
// pairs.
void CoglVisibilityManager::EndShot(CqvTxShot_Itf*) {
    DeleteBuffer(m_current);
}

// Nothing is done ahead for the whole set; each shot is rendered when its turn comes.
void CoglVisibilityManager::Prepare(const CqvCollection<std::uint32_t>&) {}

// Renders the shot's buffer once. A shot that already has one gets false and keeps it, even if its
// render failed; ReleaseShot has to come before another try.
bool CoglVisibilityManager::PrepareShot(CqvShot* shot, int width, int height, int) {
    if (shot == nullptr || !m_numbered || Find(shot) != nullptr)
        return false;
    auto* buffer = new CoglVisibilityBuffer(shot, m_scene);
    // Entered before rendering, so the map owns the buffer even when the render fails.
    m_buffers[Key(shot)] = buffer;
    // A buffer without image answers false to every question; the shot is
    // listed so that the command can say which shots saw nothing.
    if (buffer->Render(width, height) != 0) {
        m_failed.push_back(shot);
        return false;
    }
    return true;
}

// Pointers obtained from GetBuffer for this shot are invalid afterwards.
bool CoglVisibilityManager::ReleaseShot(CqvShot* shot) {
    const auto found = m_buffers.find(Key(shot));
    if (shot == nullptr || found == m_buffers.end())
        return false;
    delete found->second;
    m_buffers.erase(found);
    return true;
}

bool CoglVisibilityManager::IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) {
    CoglVisibilityBuffer* buffer = Inside(shot, x, y) ? Find(shot) : nullptr;
    return buffer != nullptr && buffer->IsVertexVisibleNear(vertex, x, y);
}

// Takes the image size from the caller instead of a shot, and answers false for a null buffer or
// one of another class.
bool CoglVisibilityManager::IsFaceVisibleInBuffer(int width, int height, CsgVisibilityBuffer* buffer,
                                                  CqvFace* face, int x, int y) {
    auto* own = dynamic_cast<CoglVisibilityBuffer*>(buffer);
    if (own == nullptr || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    return own->IsFaceVisibleNear(face, x, y);
}

bool CoglVisibilityManager::IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) {
    CoglVisibilityBuffer* buffer = Inside(shot, x, y) ? Find(shot) : nullptr;
    return buffer != nullptr && buffer->IsFaceVisibleNear(face, x, y);
}

// Has no test against the shot's image size; the buffer itself refuses positions outside its port.
bool CoglVisibilityManager::IsBackground(CqvShot* shot, int x, int y) {
    CoglVisibilityBuffer* buffer = Find(shot);
    return buffer != nullptr && buffer->IsBackgroundAt(x, y);
}

// The manager keeps ownership. Null means that the shot has no buffer, while a buffer whose render
// failed is still returned.
CsgVisibilityBuffer* CoglVisibilityManager::GetBuffer(CqvShot* shot) {
    return Find(shot);
}
