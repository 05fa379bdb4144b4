/*
 * Turns faces of a mesh into texture patches and fills an image with colours taken from the shots.
 * CreatePatches and CreateSinglePatch build the patches and run the visibility pass, which stores
 * on each point and face where a shot sees it. Unfolding reads those records to choose shots and
 * an orientation, then lays out the current patch; GatherColours comes last and needs both that
 * patch and an image. The current patch and the image are shared state: making another patch
 * current deletes the previous one and the image, so the image must be taken out before moving on.
 */
#include "texture/CtxTextureExtractor.h"

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix4.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTextureExtractorCB.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxEnergyUnfolderCB.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CsgVisibilityManager.h"
#include "texture/CtxShot.h"
#include "texture/TxWorkers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kVisibilityShotDone = 7;

using V3 = CqvVect3<double>;

// A shot's distortion camera of frame -1 and its undistorted twin.
struct ShotCamera {
    CqvShot* shot = nullptr;
    int id = -1;
    // False when the shot yields no distortion camera; the other fields are still filled in, so
    // users must check this one.
    bool usable = false;
    CqvDisto1Camera camera;
    // Used to find the pixel for visibility questions, while the stored image positions come from
    // the distorted camera.
    CqvDisto1Camera twin;
    V3 centre;
    double focal = 0.0;
};

// A null shot gives the default record, with id -1 and usable false. The other fields are read
// from the camera even when it isn't usable.
ShotCamera MakeCamera(CqvShot* shot) {
    ShotCamera out;
    out.shot = shot;
    if (shot == nullptr)
        return out;
    out.id = shot->GetId();
    CqvCamera camera(shot->GetCamera());
    out.usable = camera.GetDisto1Camera(out.camera, -1);
    const CqvMatrix23 k = out.camera.GetIntrinsic();
    out.focal = k.a00;
    // Ratio of the vertical to the horizontal focal length: 1010 over 1000 gives 1.01. A focal
    // length of zero would divide by zero, so the ratio falls back to 1.
    const double aspect = out.focal != 0.0 ? k.a11 / out.focal : 1.0;
    out.twin =
        CqvDisto1Camera(out.camera.GetProjectionMatrix(), CqvPoint2d(k.a02, k.a12), out.focal, aspect, 0.0);
    out.centre = out.camera.GetCenter();
    return out;
}

// Applies the 3x4 matrix to the point without dividing by z. The sign of z is kept that way, and
// ToImage needs it to tell front from back.
V3 ToCamera(const CqvDisto1Camera& camera, const V3& p) {
    const CqvMatrix34& m = camera.GetProjectionMatrix();
    return V3(m.a00 * p.x + m.a01 * p.y + m.a02 * p.z + m.a03, m.a10 * p.x + m.a11 * p.y + m.a12 * p.z + m.a13,
              m.a20 * p.x + m.a21 * p.y + m.a22 * p.z + m.a23);
}

// Image position of camera point v; true when v lies in front of the camera.
bool ToImage(const CqvDisto1Camera& camera, const V3& v, CqvPoint2d& q) {
    // A point in the camera's own plane has no image position, and the division below would fail.
    // Points behind the camera do get a position; only the return value marks them.
    if (v.z == 0.0) {
        q = CqvPoint2d(0.0, 0.0);
        return false;
    }
    if (camera.GetDistortion() == 0.0) {
        // CameraToImage with a distortion of 0, which leaves the point as it is.
        const CqvMatrix23 k = camera.GetIntrinsic();
        const CqvPoint2d d(v.x / v.z, v.y / v.z);
        q = CqvPoint2d(k.a00 * d.x + k.a01 * d.y + k.a02, k.a10 * d.x + k.a11 * d.y + k.a12);
    } else {
        q = camera.CameraToImage(v);
    }
    return v.z > 0.0;
}

// Image position of p; true when p lies in front of the camera.
bool Project(const CqvDisto1Camera& camera, const V3& p, CqvPoint2d& q) {
    return ToImage(camera, ToCamera(camera, p), q);
}

// Truncation toward zero; a position no int can hold is -1, outside every image.
int PixelOf(double v) {
    // Converting a double that doesn't fit an int is undefined in C++, hence the range test. It is
    // written as a negation so that NaN, which fails every comparison, also gives -1.
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return -1;
    return static_cast<int>(v);
}

double Length(const V3& v) {
    return std::sqrt(v.Dot(v));
}

// The z of a stored projection isn't a depth but the flag VisibilityPass wrote: 1 for seen, 0 for
// not seen. A shot with no entry counts as not seen.
bool IsVisibleIn(const TxShotMap<V3>& projections, int shot) {
    const auto found = projections.find(shot);
    return found != projections.end() && found->second.z != 0.0;
}

void PublishProgress(int kind) {
    CtxFaceExtractedNotifier notifier(kind);
    CqvPublisher::Publish(notifier);
}

} // namespace

// A current patch that is in m_patches is deleted with the list; deleting it here too would free
// it twice. Only an unlisted one needs its own delete. The image goes as well, unless TakeImage
// has handed it over.
CtxTextureExtractor::~CtxTextureExtractor() {
    if (m_currentUnlisted)
        delete m_current;
    m_current = nullptr;
    for (int i = 0; i < m_patches.GetCount(); ++i)
        delete m_patches[i];
    m_patches.Clear();
    delete m_image;
}

// Takes ownership and frees the previous image. Setting the same pointer again must not free it,
// hence the test.
void CtxTextureExtractor::SetImage(CqvImageT<CqvColor>* image) {
    if (image != m_image)
        delete m_image;
    m_image = image;
}

// Passes ownership to the caller. It has to be called before the current patch is released or
// replaced, because that deletes the image.
CqvImageT<CqvColor>* CtxTextureExtractor::TakeImage() {
    CqvImageT<CqvColor>* image = m_image;
    m_image = nullptr;
    return image;
}

// Replaces the current patch, deleting the old one and its image. Passing the patch that is
// already current changes nothing, not even the listed flag. listed says that m_patches owns the
// patch.
void CtxTextureExtractor::SetCurrent(CqvTxUVPatch* patch, bool listed) {
    if (patch == m_current)
        return;
    ReleasePatch();
    m_current = patch;
    m_currentUnlisted = patch != nullptr && !listed;
}

void CtxTextureExtractor::ReleasePatch() {
    if (m_current != nullptr) {
        // The slot is set to null instead of being removed, so the indices of the other patches
        // keep matching the face lists. Loops over m_patches therefore have to expect null.
        for (int i = 0; i < m_patches.GetCount(); ++i)
            if (m_patches[i] == m_current)
                m_patches[i] = nullptr;
        delete m_current;
        m_current = nullptr;
    }
    m_currentUnlisted = false;
    SetImage(nullptr);
}

void CtxTextureExtractor::TakeWorldMatrix(CsgMesh* object) {
    if (object == nullptr)
        return;
    const CqvMatrix4 m = object->GetWorldMatrix();
    double* t = object->GetTopoMesh().worldTransform;
    // The target is stored column by column: row 1 of column 2 goes to t[4 * 2 + 1] = t[9].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[4 * c + r] = m(r, c);
}

void CtxTextureExtractor::CreatePatches(CsgMesh* object,
                                        const CqvCollection<CqvCollection<CqvFace*>>& faceLists) {
    // Patches not yet released go with the old list.
    if (m_currentUnlisted)
        ReleasePatch();
    // A listed current patch is about to be deleted with the list, so the pointer must not outlive
    // the loop below.
    m_current = nullptr;
    for (int i = 0; i < m_patches.GetCount(); ++i)
        delete m_patches[i];
    m_patches.Clear();
    m_object = object;
    if (object == nullptr)
        return;
    for (int i = 0; i < faceLists.GetCount(); ++i) {
        auto* patch = new CqvTxUVPatch(&object->GetTopoMesh());
        // A list that fails the build leaves an empty patch: it gets no texture.
        patch->Build(faceLists[i], m_keepCoordinates);
        // Added even when the build failed, so patch i always belongs to face list i.
        m_patches.Add(patch);
    }
    // Runs once for all the patches, so each shot is prepared a single time however many patches
    // there are.
    ComputeVisibility();
}

// The patch stays out of m_patches and belongs to m_current alone. A null object just releases the
// current patch.
void CtxTextureExtractor::CreateSinglePatch(CsgMesh* object, const CqvCollection<CqvFace*>& faces) {
    m_object = object;
    if (object == nullptr) {
        SetCurrent(nullptr, false);
        return;
    }
    auto* patch = new CqvTxUVPatch(&object->GetTopoMesh());
    patch->Build(faces, m_keepCoordinates);
    SetCurrent(patch, false);
    ComputePatchVisibility();
}

// Returns null for an index out of range and also for a patch already released. It doesn't make
// the patch current; UnfoldPatch does that.
CqvTxUVPatch* CtxTextureExtractor::SelectPatch(int index) {
    if (index < 0 || index >= m_patches.GetCount())
        return nullptr;
    m_patches.Seek(index);
    return m_patches[index];
}

void CtxTextureExtractor::ComputeVisibility() {
    VisibilityPass(m_patches);
}

// Without a current patch the collection is empty, yet the shots are still gone through and
// progress is still published.
void CtxTextureExtractor::ComputePatchVisibility() {
    CqvCollection<CqvTxUVPatch*> one;
    if (m_current != nullptr)
        one.Add(m_current);
    VisibilityPass(one);
}

// One rendering per shot answers every point and face of every patch.
void CtxTextureExtractor::VisibilityPass(const CqvCollection<CqvTxUVPatch*>& patches) {
    std::size_t items = 0;
    for (int k = 0; k < patches.GetCount(); ++k)
        if (patches[k] != nullptr)
            items +=
                static_cast<std::size_t>(patches[k]->Points().GetCount() + patches[k]->Faces().GetCount());
    // Threads are used only if the visibility manager can answer several at once and there is
    // enough to ask: 3000 points and 1000 faces make 4000 items, below 4096, so one worker does
    // it. A positive m_threadCount takes precedence over the default.
    const int workers =
        m_visibility != nullptr && m_visibility->AnswersQuestionsConcurrently() && items >= 4096
            ? (m_threadCount > 0 ? m_threadCount : CqvTextureExtractor::GetDefaultThreadCount())
            : 1;
    for (int s = 0; s < m_shots.GetCount(); ++s) {
        const ShotCamera shot = MakeCamera(m_shots[s]);
        if (shot.shot == nullptr)
            continue;
        // Every question about this shot depends on this call, and ReleaseShot below waits until
        // RunWorkers has returned.
        if (m_visibility != nullptr)
            m_visibility->PrepareShot(shot.shot, shot.shot->GetImageWidth(), shot.shot->GetImageHeight(), 0);
        // Computes two positions for a world point. p, in the distorted image, is stored for
        // reading colours; q, from the undistorted twin, is where the visibility is asked. The z
        // of the result is 1 only for a usable camera, a point in front of it and a yes from the
        // manager. In other cases an entry with z 0 is stored.
        const auto look = [&](const V3& world, auto&& ask) {
            CqvPoint2d p, q;
            // The twin shares the camera's projection matrix.
            const V3 v = ToCamera(shot.camera, world);
            const bool inFront = shot.usable && ToImage(shot.camera, v, p);
            ToImage(shot.twin, v, q);
            const bool visible = inFront && m_visibility != nullptr && ask(PixelOf(q.x), PixelOf(q.y));
            return V3(p.x, p.y, visible ? 1.0 : 0.0);
        };
        // Worker t of n answers its share of every patch's points and
        // faces; each writes only its own points' and faces' projections.
        const auto job = [&](int t, int n) {
            // Cuts count into n runs without gaps or overlap, as the end of one is the start of
            // the next: 10 items for 3 workers give 0-3, 3-6 and 6-10. The product is formed in
            // long long so that it can't overflow an int.
            const auto share = [t, n](int count, int& first, int& last) {
                first = static_cast<int>(static_cast<long long>(count) * t / n);
                last = static_cast<int>(static_cast<long long>(count) * (t + 1) / n);
            };
            for (int k = 0; k < patches.GetCount(); ++k) {
                CqvTxUVPatch* patch = patches[k];
                if (patch == nullptr)
                    continue;
                int first, last;
                share(patch->Points().GetCount(), first, last);
                for (int i = first; i < last; ++i) {
                    CqvTxPoint2D* point = patch->Points()[i];
                    CqvVertex* vertex = point->GetVertex();
                    // The map is set up on the first shot, with room for all of them. Later shots,
                    // and later passes, add or overwrite entries by shot id.
                    if (point->shotProjections.empty()) {
                        point->shotProjections = TxShotMap<V3>(&m_projections);
                        point->shotProjections.reserve(static_cast<std::size_t>(m_shots.GetCount()));
                    }
                    point->shotProjections[shot.id] = look(point->GetWorld(), [&](int x, int y) {
                        return m_visibility->IsVertexVisible(shot.shot, vertex, x, y);
                    });
                }
                share(patch->Faces().GetCount(), first, last);
                for (int i = first; i < last; ++i) {
                    CqvTxFace2D* face = patch->Faces()[i];
                    // Such a face gets no entry, so IsVisibleIn finds none from this pass.
                    if (face->points.GetCount() < 3)
                        continue;
                    // The face is judged by one place only, the mean of its first three points in
                    // world space.
                    const V3 centroid = (face->points[0]->GetWorld() + face->points[1]->GetWorld() +
                                         face->points[2]->GetWorld()) *
                                        (1.0 / 3.0);
                    CqvFace* meshFace = face->GetFace();
                    if (face->shotProjections.empty()) {
                        face->shotProjections = TxShotMap<V3>(&m_projections);
                        face->shotProjections.reserve(static_cast<std::size_t>(m_shots.GetCount()));
                    }
                    face->shotProjections[shot.id] = look(centroid, [&](int x, int y) {
                        return m_visibility->IsFaceVisible(shot.shot, meshFace, x, y);
                    });
                }
            }
        };
        // At least one share, since share divides by this number.
        const int shares = std::max(workers, 1);
        RunWorkers(shares, [&](int t) { job(t, shares); });
        if (m_visibility != nullptr)
            m_visibility->ReleaseShot(shot.shot);
        PublishProgress(kVisibilityShotDone);
    }
}

// Gives each corner of a face the shot that sees it best, or -1 if none does. It reads the
// projections of VisibilityPass, which must have run for this patch. Corners are decided one by
// one, so a face can end up with three different shots.
void CtxTextureExtractor::ChooseCornerShots() {
    if (m_current == nullptr)
        return;
    std::vector<ShotCamera> cameras;
    for (int s = 0; s < m_shots.GetCount(); ++s)
        if (m_shots[s] != nullptr)
            cameras.push_back(MakeCamera(m_shots[s]));
    // Faces choose independently: workers take runs of them.
    const int faceCount = m_current->Faces().GetCount();
    // Threads are used from 1024 faces on. A worker writes only the cornerShots of its own run and
    // just reads the points, which faces share.
    const int workers =
        faceCount >= 1024 ? (m_threadCount > 0 ? m_threadCount : CqvTextureExtractor::GetDefaultThreadCount())
                          : 1;
    const auto job = [&](int t) {
        const int first = static_cast<int>(static_cast<long long>(faceCount) * t / workers);
        const int last = static_cast<int>(static_cast<long long>(faceCount) * (t + 1) / workers);
        for (int f = first; f < last; ++f) {
            CqvTxFace2D* face = m_current->Faces()[f];
            // Lower than any score that can occur, so a corner seen only from the side or from
            // behind, with a score of zero or less, still gets a shot.
            double best[3] = {-1.7e308, -1.7e308, -1.7e308};
            int chosen[3] = {-1, -1, -1};
            const int corners = std::min(3, face->points.GetCount());
            // The same for every shot, and dear: a smooth normal walks the vertex's faces.
            V3 normals[3];
            for (int k = 0; k < corners; ++k)
                normals[k] = face->GetVertexNormal(k);
            for (const ShotCamera& shot : cameras)
                for (int k = 0; k < corners; ++k) {
                    const CqvTxPoint2D* point = face->points[k];
                    if (!IsVisibleIn(point->shotProjections, shot.id))
                        continue;
                    const V3& n = normals[k];
                    const V3 d = shot.centre - point->GetWorld();
                    const double distance = Length(d);
                    // Skips a point in the camera centre, which has no viewing direction, and a
                    // NaN distance, which a plain test for zero would let through.
                    if (!(distance > 0.0))
                        continue;
                    // Cosine of the viewing angle times focal length over distance, a measure of
                    // how many pixels the surface gets. A cosine of 0.8 with focal 1000 at
                    // distance 5 scores 160; 0.6 with 2000 at distance 8 scores 150, so the nearer
                    // shot wins. On a tie the earlier shot in m_shots stays.
                    const double score = n.Dot(d * (1.0 / distance)) * shot.focal / distance;
                    if (score > best[k]) {
                        best[k] = score;
                        chosen[k] = shot.id;
                    }
                }
            for (int k = 0; k < 3; ++k)
                face->cornerShots[k] = chosen[k];
        }
    };
    RunWorkers(workers, job);
}

// Keeps a point's shot if all its neighbours and all faces around it are seen in that shot as
// well. Otherwise it takes another shot that sees the point and all of these. If there is none,
// the weights stay as they are.
void CtxTextureExtractor::ChoosePointShots() {
    if (m_current == nullptr)
        return;
    std::vector<const CqvTxPoint2D*> neighbours;
    for (int i = 0; i < m_current->Points().GetCount(); ++i) {
        CqvTxPoint2D* point = m_current->Points()[i];
        neighbours.clear();
        for (int e = 0; e < point->edges.GetCount(); ++e) {
            // Two points can be joined by more than one edge record; the search below keeps each
            // neighbour once, so it is tested once.
            const CqvTxPoint2D* other = point->edges[e] ? point->edges[e]->GetOther(point) : nullptr;
            if (other != nullptr &&
                std::find(neighbours.begin(), neighbours.end(), other) == neighbours.end())
                neighbours.push_back(other);
        }
        const auto seenAround = [&](int shot) {
            for (const CqvTxPoint2D* q : neighbours)
                if (!IsVisibleIn(q->shotProjections, shot))
                    return false;
            for (int f = 0; f < point->faces.GetCount(); ++f)
                if (!IsVisibleIn(point->faces[f]->shotProjections, shot))
                    return false;
            return true;
        };
        // A point without a shot has no choice to keep.
        if (!point->shotWeights.empty() && seenAround(point->shotWeights.begin()->first))
            continue;
        // Takes the first shot that fits in the order of the map, without comparing quality.
        for (const auto& [shot, projection] : point->shotProjections) {
            if (projection.z == 0.0 || !seenAround(shot))
                continue;
            // The old weights are dropped, so this shot counts alone and in full.
            point->shotWeights.clear();
            point->shotWeights[shot] = 1.0;
            break;
        }
    }
}

// Finds the face and shot that look at each other most squarely and returns, in radians, the angle
// of that face's first edge in the shot's image, with the sign turned. faceIndex is written only
// when a pair is found, so the caller must give it a start value.
double CtxTextureExtractor::ComputeOrientation(int& faceIndex) {
    if (m_current == nullptr)
        return 0.0;
    // The lowest value a cosine can have; the test below is strict, so a face turned exactly away
    // from the shot never wins.
    double best = -1.0;
    const ShotCamera* winnerShot = nullptr;
    const CqvTxFace2D* winnerFace = nullptr;
    std::vector<ShotCamera> cameras;
    for (int s = 0; s < m_shots.GetCount(); ++s)
        if (m_shots[s] != nullptr)
            cameras.push_back(MakeCamera(m_shots[s]));
    // Each face's normal and centroid, the same for every shot.
    struct FaceFrame {
        V3 n, centroid;
        double ln = 0.0;
        bool usable = false;
    };
    const int faceCount = m_current->Faces().GetCount();
    std::vector<FaceFrame> frames(static_cast<std::size_t>(faceCount));
    for (int f = 0; f < faceCount; ++f) {
        const CqvTxFace2D* face = m_current->Faces()[f];
        const CqvFace* meshFace = face->GetFace();
        if (meshFace == nullptr || face->points.GetCount() < 3)
            continue;
        // The triangle's own normal, in the object's space.
        V3 corner[3];
        for (int k = 0; k < 3; ++k) {
            const CqvVertex* v = face->points[k]->GetVertex();
            // A point without a mesh vertex stands in the origin. If the triangle collapses, its
            // normal has length 0 and usable stays false.
            corner[k] = v != nullptr ? V3(v->x, v->y, v->z) : V3(0.0);
        }
        FaceFrame& frame = frames[static_cast<std::size_t>(f)];
        frame.n = (corner[1] - corner[0]).Cross(corner[2] - corner[0]);
        frame.ln = Length(frame.n);
        frame.centroid = meshFace->GetCentroid();
        frame.usable = frame.ln > 0.0;
    }
    for (const ShotCamera& shot : cameras) {
        if (!shot.usable)
            continue;
        // The normals and centroids are in the object's space, so the camera centre is brought
        // there too; mixing the spaces would give wrong angles.
        const V3 centre = m_object != nullptr ? m_object->WorldToLocal(shot.centre) : shot.centre;
        for (int f = 0; f < faceCount; ++f) {
            const FaceFrame& frame = frames[static_cast<std::size_t>(f)];
            if (!frame.usable)
                continue;
            const V3 d = centre - frame.centroid;
            const double ld = Length(d);
            if (!(ld > 0.0))
                continue;
            // Cosine between normal and viewing direction, with both lengths divided out. Normal
            // (0, 0, 2) and d (3, 0, 4) give 8 / (2 * 5) = 0.8.
            const double c = frame.n.Dot(d) / (frame.ln * ld);
            if (c > best) {
                best = c;
                // Points into cameras, which therefore must not grow after this loop has started.
                winnerShot = &shot;
                winnerFace = m_current->Faces()[f];
                faceIndex = f;
            }
        }
    }
    if (winnerShot == nullptr)
        return 0.0;
    CqvPoint2d a, b;
    Project(winnerShot->camera, winnerFace->points[0]->GetWorld(), a);
    Project(winnerShot->camera, winnerFace->points[1]->GetWorld(), b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Both ends on the same image position, or a position that isn't finite, give no direction, so
    // the patch isn't turned.
    if (!(length > 0.0) || !std::isfinite(length))
        return 0.0;
    // Rounding can push the ratio slightly past 1, and acos would then return NaN.
    const double x = std::clamp(dx / length, -1.0, 1.0);
    // acos gives only 0 to pi, so the sign comes from dy. An edge along +x gives 0, one along +y
    // gives -pi/2, and one along -y gives +pi/2.
    return dy / length < 0.0 ? std::acos(x) : -std::acos(x);
}

// Works on the current patch. The outputs are zeroed first, so a caller gets defined values even
// without a patch. Both choices of shots rest on the stored projections and come before the
// layout.
void CtxTextureExtractor::Unfold(const CtxExtractTextureData& data, int& width, int& height, int& status,
                                 int stepInterval) {
    width = 0;
    height = 0;
    status = 0;
    if (m_current == nullptr)
        return;
    ChooseCornerShots();
    ChoosePointShots();
    auto* unfolder = new CqvTxEnergyUnfolderCB(m_current);
    unfolder->stepCounter = 0;
    unfolder->stepInterval = stepInterval;
    // The patch is given the unfolder; nothing in this method deletes it.
    m_current->SetUnfolder(unfolder);
    // Stays 0 if ComputeOrientation finds no pair, so Layout then starts from the first face with
    // an angle of 0.
    int bestFace = 0;
    const double angle = ComputeOrientation(bestFace);
    m_current->Layout(TextureSide(data), width, height, data.useUnfold, data.unfoldTextureUsed, angle,
                      bestFace, status);
}

// Makes the patch at index current and lays it out; it stays owned by m_patches. A bad index makes
// the current patch null, which releases the old one and leaves width, height and status at 0.
void CtxTextureExtractor::UnfoldPatch(CsgMesh* object, const CtxExtractTextureData& data, int index,
                                      int& width, int& height, int& status) {
    m_object = object;
    CqvTxUVPatch* patch = SelectPatch(index);
    SetCurrent(patch, true);
    Unfold(data, width, height, status, 1);
}

// Lays out the patch that CreateSinglePatch made current, so that call has to come first. A
// progress step of zero or less is taken as 1.
void CtxTextureExtractor::UnfoldSinglePatch(CsgMesh* object, const CtxExtractTextureData& data,
                                            const CqvCollection<CqvFace*>&, int& width, int& height,
                                            int& status) {
    m_object = object;
    Unfold(data, width, height, status, data.progressStep > 0 ? data.progressStep : 1);
}

// Uses the object and the settings stored in this extractor, as ExtractFaceSet does for the single
// patch.
void CtxTextureExtractor::ExtractPatch(int index, int& width, int& height, int& status) {
    UnfoldPatch(m_object, m_data, index, width, height, status);
}

void CtxTextureExtractor::ExtractFaceSet(const CqvCollection<CqvFace*>& faces, int& width, int& height,
                                         int& status) {
    UnfoldSinglePatch(m_object, m_data, faces, width, height, status);
}

// Colours m_image for the current patch and returns the core's result, or 0 if either is missing.
// The patch should already be laid out by Unfold.
int CtxTextureExtractor::GatherColours() {
    if (m_current == nullptr || m_image == nullptr)
        return 0;
    CqvTextureExtractorCB core;
    core.stepInterval = m_data.progressStep > 0 ? m_data.progressStep : 1;
    core.stepCounter = 0;
    core.SetImage(m_image);
    // Owns the wrappers for the length of the extraction, while shotList holds plain pointers to
    // them. As each sits behind a unique_ptr, the pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<CtxShot>> shots;
    CqvCollection<CqvTxShot_Itf*> shotList;
    for (int s = 0; s < m_shots.GetCount(); ++s) {
        if (m_shots[s] == nullptr)
            continue;
        shots.push_back(std::make_unique<CtxShot>(m_shots[s]));
        shotList.Add(shots.back().get());
    }
    core.SetShots(shotList);
    CqvCollection<CqvTxFace3D_Itf*> faces;
    for (int f = 0; f < m_current->Faces().GetCount(); ++f)
        faces.Add(m_current->Faces()[f]);
    core.SetFaces(faces);
    core.SetVisibility(m_visibility);
    core.SetShotMode(m_data.shotMode);
    if (m_threadCount > 0)
        core.SetThreadCount(m_threadCount);
    // Mode 2 works texel by texel; all other modes are blended.
    const int result = m_data.shotMode == 2 ? core.ExtractPerTexel() : core.ExtractBlended();
    // The image stays ours; the core only forgets it.
    core.Reset();
    return result;
}

// Derives the side of a square texture from an area in pixels. For an area of 1000000 the high
// size gives 1000 and the low size 500, a quarter of the pixels. A negative area counts as 0, so
// sqrt can't return NaN; an unknown size type gives 0.
int CtxTextureExtractor::TextureSide(const CtxExtractTextureData& data) {
    const double area = data.estimatedArea > 0 ? static_cast<double>(data.estimatedArea) : 0.0;
    switch (data.sizeType) {
    case CtxExtractTextureData::kSizeLow:
        return static_cast<int>(std::sqrt(area) * 0.5);
    case CtxExtractTextureData::kSizeHigh:
        return static_cast<int>(std::sqrt(area));
    case CtxExtractTextureData::kSizeCustom:
        return data.customSize;
    default:
        return 0;
    }
}

// Adds up, over all faces, the largest area in pixels that a face covers in one of the shots.
// Whether other faces hide it isn't considered. A face that no shot shows adds nothing.
double CtxTextureExtractor::EstimateTextureArea(CsgMesh* object, const CqvCollection<CqvShot*>& shots) {
    if (object == nullptr)
        return 0.0;
    std::vector<ShotCamera> cameras;
    for (int s = 0; s < shots.GetCount(); ++s)
        if (shots[s] != nullptr) {
            cameras.push_back(MakeCamera(shots[s]));
            if (!cameras.back().usable)
                cameras.pop_back();
        }
    double total = 0.0;
    CqvEntityList<CqvFace>& faces = object->GetFaces();
    CqvCollection<CqvVertex*> vertices;
    std::vector<CqvPoint2d> projected;
    // The object's world matrix composes its parents': worked out once, and
    // each corner taken to the world once for all the shots.
    const CqvMatrix4 toWorld = object->GetWorldMatrix();
    std::vector<V3> corners;
    for (int f = 0; f < faces.GetCount(); ++f) {
        vertices.Clear();
        faces[f]->GetVertices(vertices);
        const V3 centroid = toWorld.TransformPoint(faces[f]->GetCentroid());
        corners.clear();
        for (int v = 0; v < vertices.GetCount(); ++v)
            corners.push_back(toWorld.TransformPoint(V3(vertices[v]->x, vertices[v]->y, vertices[v]->z)));
        double largest = 0.0;
        for (const ShotCamera& shot : cameras) {
            CqvPoint2d c;
            // A centroid that isn't in front of the camera rules out this shot for the face.
            if (!Project(shot.camera, centroid, c))
                continue;
            const double w = shot.shot->GetImageWidth(), h = shot.shot->GetImageHeight();
            projected.clear();
            bool inside = false;
            for (const V3& corner : corners) {
                CqvPoint2d q;
                Project(shot.camera, corner, q);
                projected.push_back(q);
                // One corner within the image is enough. The face then counts with its whole
                // projected area, including what lies beyond the border.
                inside = inside || (q.x >= 0.0 && q.x <= w && q.y >= 0.0 && q.y <= h);
            }
            if (!inside)
                continue;
            double sum = 0.0;
            for (std::size_t i = 0; i < projected.size(); ++i) {
                const CqvPoint2d& a = projected[i];
                const CqvPoint2d& b = projected[(i + 1) % projected.size()];
                // Shoelace sum, with the modulo joining the last corner to the first. A square
                // with side 10 gives 200, and half of that is 100. The sign depends on the winding
                // in the image, hence the abs below. Fewer than three corners give 0.
                sum += a.x * b.y - b.x * a.y;
            }
            largest = std::max(largest, 0.5 * std::abs(sum));
        }
        total += largest;
    }
    return total;
}
