/*
 * Keeps one rendered visibility buffer per shot and answers from it whether a face or vertex can
 * be seen at a pixel. The constructor first numbers the faces of the scene's meshes, and
 * PrepareShot refuses to work when that numbering failed. A shot must be prepared before it is
 * asked about; until then, and after ReleaseShot, the queries answer false. BeginShot and EndShot
 * wrap this for the texture extraction: they set the current shot that IsVisible relies on.
 */
#include "app/CoglVisibilityManager.h"

#include "app/CoglVisibilityBuffer.h"
#include "app/CtfScene.h"
#include "database/CqvDatabase.h"
#include "database/CqvShot.h"
#include "mesh/CqvFace.h"
#include "scene/CsgMesh.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CtxShot.h"

#include <cmath>

namespace {

// The shot's address is its key, so a buffer belongs to that very object, not to a shot with equal
// contents.
std::uintptr_t Key(CqvShot* shot) {
    return reinterpret_cast<std::uintptr_t>(shot);
}

// Gives an empty list for a null scene or a scene without a database, so numbering then succeeds
// with nothing to do.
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

CoglVisibilityManager::CoglVisibilityManager(CtfScene* scene) : m_scene(scene) {
    m_numbered = NumberFaces();
}

// The manager owns the buffers in the map, including those whose rendering failed.
CoglVisibilityManager::~CoglVisibilityManager() {
    for (auto& entry : m_buffers)
        delete entry.second;
}

// Gives the faces consecutive indices across all meshes, starting at 1: meshes with 3 and 2 faces
// get 1 to 3 and 4 to 5. Null faces use up no number.
bool CoglVisibilityManager::NumberFaces() {
    const std::vector<CsgMesh*> meshes = SceneMeshes(m_scene);
    // The total is taken in 64 bits and checked before any index is written, so a scene that is
    // too large keeps its old indices.
    std::int64_t total = 0;
    for (CsgMesh* mesh : meshes)
        total += mesh->GetFaceCount();
    if (total > kMaxFaces)
        return false;
    std::int32_t id = 1;
    for (CsgMesh* mesh : meshes) {
        CqvCollection<CqvFace*>& faces = mesh->GetTopoMesh().Faces();
        for (int i = 0; i < faces.GetCount(); ++i)
            if (faces[i] != nullptr)
                faces[i]->index = id++;
    }
    return true;
}

CoglVisibilityBuffer* CoglVisibilityManager::Find(CqvShot* shot) const {
    const auto found = m_buffers.find(Key(shot));
    return found != m_buffers.end() ? found->second : nullptr;
}

bool CoglVisibilityManager::Inside(CqvShot* shot, int x, int y) {
    return shot != nullptr && x >= 0 && y >= 0 && x < shot->GetImageWidth() && y < shot->GetImageHeight();
}

bool CoglVisibilityManager::IsVisible(const CqvVect3<double>&, const CqvTxFace3D_Itf* face,
                                      const CqvVect2<double>& imagePosition) {
    const auto* unfolded = dynamic_cast<const CqvTxFace2D*>(face);
    if (unfolded == nullptr || m_current == nullptr)
        return false;
    // The range test is a negated "less than" so that NaN, which fails every comparison, is
    // rejected too; 1e9 still fits a 32-bit int.
    const double x = imagePosition.x, y = imagePosition.y;
    // Truncation of a position far outside any image must not overflow.
    if (!(std::fabs(x) < 1e9 && std::fabs(y) < 1e9))
        return false;
    return IsFaceVisible(m_current, unfolded->GetFace(), static_cast<int>(x), static_cast<int>(y));
}

void CoglVisibilityManager::BeginShot(CqvTxShot_Itf* shot) {
    auto* extraction = dynamic_cast<CtxShot*>(shot);
    // A shot of another type clears m_current, and IsVisible then answers false.
    m_current = extraction != nullptr ? extraction->GetShot() : nullptr;
    if (m_current != nullptr)
        CreateBuffer(m_current, m_current->GetImageWidth(), m_current->GetImageHeight());
}

void CoglVisibilityManager::EndShot(CqvTxShot_Itf*) {
    DeleteBuffer(m_current);
}

void CoglVisibilityManager::Prepare(const CqvCollection<std::uint32_t>&) {}

bool CoglVisibilityManager::PrepareShot(CqvShot* shot, int width, int height, int) {
    if (shot == nullptr || !m_numbered || Find(shot) != nullptr)
        return false;
    auto* buffer = new CoglVisibilityBuffer(shot, m_scene);
    // Stored before rendering, so a failed shot also has an entry: preparing it again answers
    // false until ReleaseShot removes it.
    m_buffers[Key(shot)] = buffer;
    // A buffer without image answers false to every question; the shot is
    // listed so that the command can say which shots saw nothing.
    if (buffer->Render(width, height) != 0) {
        m_failed.push_back(shot);
        return false;
    }
    return true;
}

bool CoglVisibilityManager::ReleaseShot(CqvShot* shot) {
    const auto found = m_buffers.find(Key(shot));
    if (shot == nullptr || found == m_buffers.end())
        return false;
    // Deleted before the erase, which invalidates the iterator.
    delete found->second;
    m_buffers.erase(found);
    return true;
}

bool CoglVisibilityManager::IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) {
    CoglVisibilityBuffer* buffer = Inside(shot, x, y) ? Find(shot) : nullptr;
    return buffer != nullptr && buffer->IsVertexVisibleNear(vertex, x, y);
}

// Takes the bounds from the caller because no shot is given; a null buffer or one of another class
// answers false.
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

bool CoglVisibilityManager::IsBackground(CqvShot* shot, int x, int y) {
    CoglVisibilityBuffer* buffer = Find(shot);
    return buffer != nullptr && buffer->IsBackgroundAt(x, y);
}

CsgVisibilityBuffer* CoglVisibilityManager::GetBuffer(CqvShot* shot) {
    return Find(shot);
}
